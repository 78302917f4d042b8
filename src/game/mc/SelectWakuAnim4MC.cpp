/*
 * Sets up the shared frame parts by passing _dialogMC to _init.
 */
#include "game/mc/SelectWakuAnim4MC.h"

SelectWakuAnim4MC::SelectWakuAnim4MC() { _init(find<rt::Clip>("_dialogMC")); }
