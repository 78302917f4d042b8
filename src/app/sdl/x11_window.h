#pragma once
#include <SDL2/SDL.h>

namespace app {

// Whether the window lies on an X server that runs no window manager (none announces itself
// on the root window, as every EWMH one does). There a full-screen request reaches nobody, and
// the window has to be placed by the program itself. False off X.
bool onX11WithoutWindowManager(SDL_Window* window);

// Moves and sizes the window's X window to `area` (screen pixels) and raises it; false off X.
bool placeX11Window(SDL_Window* window, const SDL_Rect& area);

}  // namespace app
