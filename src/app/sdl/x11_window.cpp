// Kept apart: Xlib's headers define names (None, Status, Bool...) that clash with other code.
#include "app/sdl/x11_window.h"

#include <SDL2/SDL_syswm.h>

namespace app {

namespace {

bool x11Of(SDL_Window* window, Display*& display, Window& xwindow) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL fills the struct only for the version written here, so this comes before the call.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return display != nullptr;
#else
  (void)window;
  (void)display;
  (void)xwindow;
  return false;
#endif
}

}  // namespace

bool onX11WithoutWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (!x11Of(window, display, xwindow)) return false;
  // A window manager names its check window on the root window (and on the check window).
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  // None here means no client has created the name on this server, so no window manager can have
  // announced itself.
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                              &count, &after, &data);
  // Success is also returned for a missing property or one of another type, so the reply must
  // prove to be exactly one window id.
  bool announced = rc == Success && type == XA_WINDOW && format == 32 && count == 1 && data;
  if (data) XFree(data);
  return !announced;
#else
  (void)window;
  return false;
#endif
}

bool placeX11Window(SDL_Window* window, const SDL_Rect& area) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  // X rejects a window of zero width or height with an error, so empty areas are turned away
  // first.
  if (area.w <= 0 || area.h <= 0 || !x11Of(window, display, xwindow)) return false;
  XMoveResizeWindow(display, xwindow, area.x, area.y, unsigned(area.w), unsigned(area.h));
  XRaiseWindow(display, xwindow);
  // Requests sit in Xlib's buffer until flushed; this sends them now.
  XFlush(display);
  return true;
#else
  (void)window;
  (void)area;
  return false;
#endif
}

}  // namespace app
