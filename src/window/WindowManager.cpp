/*
 * Answers two needs of a window under X11: whether a running window manager can make it full
 * screen, and how to survive errors about windows that are gone. The first is read from properties
 * of the root window, each fetched through one reader that hands the items to a callback. The
 * second swaps Xlib's process-wide error handler, for a moment during a check or for good.
 */
#include "window/WindowManager.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xproto.h>

#include <optional>

namespace morvidan {

namespace {

// The property of the window, of the type, as 32-bit items (longs in Xlib).
template <typename Visit>
void readProperty(Display* display, ::Window window, const char* name, Atom type, Visit visit) {
  // With True no atom is created: a name the server has not heard of gives None, and then no
  // window can carry the property.
  Atom property = XInternAtom(display, name, True);
  if (property == None) return;
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  int got = XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count,
                               &after, &data);
  // A window without the property reports type None and is not visited.
  if (got == Success && actualType == type && format == 32) visit(reinterpret_cast<const unsigned long*>(data), count);
  if (data != nullptr) XFree(data);
}

// The window that a running EWMH window manager names as its own, on itself as on the root.
std::optional<::Window> managerWindow(Display* display) {
  std::optional<::Window> named;
  auto first = [&named](const unsigned long* items, unsigned long count) {
    if (count > 0) named = items[0];
  };
  readProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, first);
  if (!named) return std::nullopt;
  std::optional<::Window> itself;
  auto own = [&itself](const unsigned long* items, unsigned long count) {
    if (count > 0) itself = items[0];
  };
  // A manager that has gone leaves the root's property naming a window that is gone too.
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  readProperty(display, *named, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, own);
  // Waits until the server has answered everything, so that a late error still meets the ignoring
  // handler.
  XSync(display, False);
  XSetErrorHandler(previous);
  // For a manager that has gone, itself stays empty and so differs from named.
  if (itself != named) return std::nullopt;
  return named;
}

bool supportsFullScreen(Display* display) {
  Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (fullScreen == None) return false;
  bool found = false;
  auto look = [&](const unsigned long* items, unsigned long count) {
    for (unsigned long k = 0; k < count; ++k) found = found || items[k] == fullScreen;
  };
  readProperty(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM, look);
  return found;
}

XErrorHandler xlibHandler = nullptr;

int forgivingHandler(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return xlibHandler != nullptr ? xlibHandler(display, error) : 0;
}

}  // namespace

bool windowManagerFillsScreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  return managerWindow(display).has_value() && supportsFullScreen(display);
}

void forgiveMessagesToGoneWindows() {
  XErrorHandler previous = XSetErrorHandler(forgivingHandler);
  // On a second call the handler found is this one; keeping it as xlibHandler would make it call
  // itself without end.
  if (previous != forgivingHandler) xlibHandler = previous;
}

}  // namespace morvidan
