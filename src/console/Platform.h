#pragma once

#include <string>

#include "console/Files.h"
#include "console/Screen.h"

namespace morvidan {

// Everything the game needs of the machine. Back ends (terminal, window,
// headless) implement it; they only present the screen model and translate keys.
class Platform {
 public:
  virtual ~Platform() = default;

  // Shows the screen; cheap when its version has not changed since last time.
  virtual void present(const Screen& screen) = 0;
  // The oldest buffered key as pollKey gives it: "" when none, one byte, or
  // the byte 0 followed by the key's scan code. Never waits.
  virtual std::string takeKey() = 0;
  // Returns once a key is buffered, without spending CPU meanwhile; the
  // screen stays presented (and a window responsive) while it waits.
  virtual void waitForKey(const Screen& screen) = 0;
  // The same wait, given up after about `seconds` (late rather than early
  // does no harm): whether a key is buffered. A back end that cannot end such
  // a wait early says false at once, so that what waits for the player to
  // pause does it now.
  virtual bool waitForKeyWithin(const Screen& screen, double seconds) {
    (void)screen;
    (void)seconds;
    return false;
  }
  // A timed wait; keys arriving meanwhile stay buffered in order.
  virtual void wait(const Screen& screen, double seconds) = 0;
  // Handles pending input and window events during a busy loop.
  virtual void pump(const Screen& screen) = 0;
  // Seconds since midnight, with hundredths.
  virtual double clockSeconds() = 0;
  virtual void beep() = 0;
  virtual FileSystem& files() = 0;
};

// Thrown by a back end to leave the program at once (the window closed,
// Ctrl+C, SIGTERM, SIGHUP), with the process's exit status.
struct ProgramExit {
  int status = 0;
};

}  // namespace morvidan
