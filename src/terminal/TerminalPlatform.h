#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "console/Platform.h"

namespace morvidan {

class TerminalSession;

// The game in a terminal through ncursesw: the screen model drawn with
// Unicode glyphs, keys translated into pollKey's texts, waits that sleep in
// poll(). The terminal is restored however the program ends; Ctrl+C, SIGTERM,
// SIGHUP and SIGQUIT end it with ProgramExit{128 + signal} from the next wait,
// pump, key or clock reading.
class TerminalPlatform : public Platform {
 public:
  explicit TerminalPlatform(FileSystem& files);
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  void present(const Screen& screen) override;
  std::string takeKey() override;
  void waitForKey(const Screen& screen) override;
  void wait(const Screen& screen, double seconds) override;
  void pump(const Screen& screen) override;
  double clockSeconds() override;
  void beep() override;
  FileSystem& files() override { return files_; }

 private:
  // Ends the program on a caught signal or a lost terminal; after a resize the
  // next present draws the whole screen again.
  void service();
  // Moves every key ncurses has into the buffer; how many it reported, dropped ones included.
  int readInput();
  // Sleeps until input, a signal or the timeout (milliseconds, -1 for none).
  void waitForInput(int milliseconds);
  void resize();
  void draw(const Screen& screen);
  void drawTooSmall();
  void drawCell(int y, int x, char32_t character, int foreground, int background, bool blink);

  FileSystem& files_;
  std::unique_ptr<TerminalSession> session_;
  std::deque<std::string> keys_;
  const Screen* presentedScreen_ = nullptr;
  std::uint64_t presentedVersion_ = 0;
  bool redraw_ = true;
  bool inputLost_ = false;
};

}  // namespace morvidan
