#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/KeyCodes.h"
#include "console/MemoryFiles.h"
#include "console/Platform.h"

namespace morvidan {

// Key texts as pollKey gives them.
namespace keys {
inline const std::string up = extendedKey(scanCode::up);
inline const std::string down = extendedKey(scanCode::down);
inline const std::string left = extendedKey(scanCode::left);
inline const std::string right = extendedKey(scanCode::right);
inline const std::string escape{"\x1b"};
inline const std::string enter{"\r"};
}  // namespace keys

// Thrown when the game waits for a key and the script has none left.
struct ScriptEnded {};

// The test platform: a virtual clock, scripted keys, files in memory.
class HeadlessPlatform : public Platform {
 public:
  // Starts the virtual clock at the given seconds since midnight.
  explicit HeadlessPlatform(double startSeconds = 36000.0);

  // Keys typed ahead, taken in order.
  void type(std::string_view keyText);
  void typeEach(std::initializer_list<std::string> keyTexts);
  // Called when the game waits for a key and none is buffered; it may type
  // more. If it types none, the wait throws ScriptEnded.
  std::function<void(HeadlessPlatform&)> whenIdle;
  // Called with the screen whenever the game waits or pumps during a busy
  // loop: what a player sees while a message, a star or a flash stands.
  std::function<void(const Screen&)> watch;

  double now() const { return now_; }
  void setNow(double seconds) { now_ = seconds; }
  // Virtual seconds each clock reading costs (so busy loops that read the clock end).
  double readCost = 0.001;
  int beeps() const { return beeps_; }
  int presents() const { return presents_; }
  int pumps() const { return pumps_; }
  double waitedSeconds() const { return waited_; }
  std::size_t keysLeft() const { return keys_.size(); }
  MemoryFileSystem& memoryFiles() { return files_; }

  void present(const Screen& screen) override;
  std::string takeKey() override;
  void waitForKey(const Screen& screen) override;
  // Keys typed ahead come within any wait; whenIdle's only after a pause.
  bool waitForKeyWithin(const Screen& screen, double seconds) override;
  void wait(const Screen& screen, double seconds) override;
  void pump(const Screen& screen) override;
  double clockSeconds() override;
  void beep() override;
  FileSystem& files() override { return files_; }

 private:
  double now_;
  double waited_ = 0;
  int beeps_ = 0;
  int presents_ = 0;
  int pumps_ = 0;
  std::deque<std::string> keys_;
  MemoryFileSystem files_;
};

}  // namespace morvidan
