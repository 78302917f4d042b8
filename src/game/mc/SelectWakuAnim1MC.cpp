/*
 * Hands its _dialogMC to _init, which finds the frame's parts.
 */
#include "game/mc/SelectWakuAnim1MC.h"

SelectWakuAnim1MC::SelectWakuAnim1MC() { _init(find<rt::Clip>("_dialogMC")); }
