/*
 * Gives _init the _dialogMC clip under which the parts lie.
 */
#include "game/mc/SelectWakuAnim3MC.h"

SelectWakuAnim3MC::SelectWakuAnim3MC() { _init(find<rt::Clip>("_dialogMC")); }
