/*
 * Runs _init on its _dialogMC, as the base constructor finds no parts.
 */
#include "game/mc/SelectWakuAnim2MC.h"

SelectWakuAnim2MC::SelectWakuAnim2MC() { _init(find<rt::Clip>("_dialogMC")); }
