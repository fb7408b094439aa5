#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "console/Platform.h"
#include "gloss/Gloss.h"
#include "picture/Picture.h"
#include "web/BrowserFiles.h"

namespace morvidan {

// Thrown by the page's platform when the player starts the program again
// (the button after its end, or a winners' table loaded into the page).
struct PageRestart {};

// Thrown by the page's platform when a recording opened in the page has
// been checked and waits to be replayed in the canvas: the running program
// gives way to the replay's (a program of its own, loaded when needed).
struct ReplayWaiting {};

// The game in a web page: the window's picture in a canvas, the page's keys
// and touch buttons as the original keyboard buffer, the bell through Web
// Audio and the score file in the page's storage. Every wait gives the page
// back to the browser until an event or its time comes. The screen's English
// captions go to the page whether it shows them or not: its screen reader
// hears the messages. With reduced motion asked for, what blinks or flashes
// stays in its lit half.
class WebPlatform : public Platform {
 public:
  explicit WebPlatform(BrowserFiles& files);

  void present(const Screen& screen) override;
  std::string takeKey() override;
  void waitForKey(const Screen& screen) override;
  void wait(const Screen& screen, double seconds) override;
  void pump(const Screen& screen) override;
  double clockSeconds() override;
  void beep() override;
  FileSystem& files() override { return files_; }

  // Shows that the program, or the replay of a recording, has ended (with
  // what it ended by, if anything) and waits until the player starts a
  // game: throws PageRestart then.
  [[noreturn]] void waitForRestart(const std::string& failure, bool replayed = false);
  // Gives the canvas to the replay waiting for it; returns once the replay
  // has ended and a game is to start.
  static void giveWayToReplay();

 private:
  // Takes the page's keys into the buffer and acts on its other events.
  void takeEvents();
  void takeLoadedTable();
  // Blocks for at most the given milliseconds (-1: until the page has an event).
  void waitForEvent(int milliseconds);
  // How long an idle wait may block before the blink needs a frame.
  int idleMilliseconds() const;
  void show(const Screen& screen);
  void draw(const Screen& screen, BlinkPhase phase);
  void tellCaption(const Screen& screen);

  BrowserFiles& files_;
  std::deque<std::string> keys_;
  // What is on show: which screen at which version and blink phase.
  const Screen* shownScreen_ = nullptr;
  std::uint64_t shownVersion_ = 0;
  BlinkPhase shownPhase_ = BlinkPhase::visible;
  bool shownBlinking_ = false;
  // The canvas changed its size since the last frame.
  bool stale_ = true;
  // When a busy loop last gave the page back to the browser (ms).
  double lastYield_ = 0;
  Captioner captioner_;
  Caption toldCaption_;
  std::vector<std::uint8_t> rgba_;
  std::string glyphs_;
};

}  // namespace morvidan
