// Presses a window's close button as a window manager does: sends it the
// WM_PROTOCOLS client message WM_DELETE_WINDOW. Xlib is loaded at run time,
// as SDL itself loads it, so that the tool needs no link to it.
//
//   close_window WINDOW_ID   (on $DISPLAY)

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>
#include <iostream>

namespace {

struct Xlib {
  decltype(&XOpenDisplay) openDisplay = nullptr;
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XSendEvent) sendEvent = nullptr;
  decltype(&XFlush) flush = nullptr;
  decltype(&XCloseDisplay) closeDisplay = nullptr;
};

template <typename Function>
bool find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

bool load(Xlib& xlib) {
  void* library = dlopen("libX11.so.6", RTLD_NOW);
  if (library == nullptr) return false;
  return find(library, "XOpenDisplay", xlib.openDisplay) && find(library, "XInternAtom", xlib.internAtom) &&
         find(library, "XSendEvent", xlib.sendEvent) && find(library, "XFlush", xlib.flush) &&
         find(library, "XCloseDisplay", xlib.closeDisplay);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: close_window WINDOW_ID\n";
    return 2;
  }
  Xlib xlib;
  if (!load(xlib)) {
    std::cerr << "close_window: cannot load libX11: " << dlerror() << '\n';
    return 1;
  }
  Display* display = xlib.openDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "close_window: cannot open the display\n";
    return 1;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  event.xclient.message_type = xlib.internAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(xlib.internAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  bool sent = xlib.sendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
  xlib.flush(display);
  xlib.closeDisplay(display);
  if (!sent) {
    std::cerr << "close_window: the message was not sent\n";
    return 1;
  }
  return 0;
}
