#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/ErrorTrap.h"
#include "console/Files.h"
#include "console/Platform.h"
#include "console/Random.h"
#include "console/RuntimeError.h"
#include "console/Screen.h"

namespace morvidan {

// The run-time services the game talks to: screen and printing rules,
// keyboard, clock, random generator, the one file and the error trap.
// It lives for the whole run of the program; a restart keeps the screen, the
// generator and the trap's handling flag.
class Console {
 public:
  explicit Console(Platform& platform);

  // Screen (rows 1 to 25; columns 1 to 40, 1 to 80 in the start-up mode).
  void moveCursor(int row, int column);
  void putText(std::string_view text);
  void putLine(std::string_view text = {});
  void putNumber(float value);
  void putNumberLine(float value);
  void tabTo(int column);
  void clearScreen();
  void setGraphicsScreen();
  void setTextScreen();
  void setTextColour(int colour);
  void drawBox(int x1, int y1, int x2, int y2, int colour);
  void beep();

  const Screen& screen() const { return screen_; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorPending() const { return pending_; }
  int textColour() const { return colour_; }

  // Keyboard.
  std::string pollKey();
  // The oldest key as pollKey gives it, waited for on the platform instead of
  // spinning.
  std::string waitKey();

  // Clock and waiting.
  double clockSeconds();
  void wait(double seconds);
  void pump();

  // Random: reseed from the clock, then base + whole part of unit() * n.
  int randomDraw(int n, int base);
  Random& random() { return random_; }

  SequentialFile& file() { return file_; }
  ErrorTrap& trap() { return trap_; }

  // Closes the file and disarms the trap; the caller starts the game afresh.
  void restartProgram();
  // Closes the file and goes back to the start-up mode; the caller exits with 0.
  void endProgram();
  // The end after an untrapped run-time error: the message, the place,
  // "Hit any key to return to system", a key; then the start-up mode.
  // The caller exits with a non-zero status.
  void fatalError(const RuntimeError& error);
  // What the fatal message was about, empty when none was shown: the back
  // ends repeat it on standard error once the display is restored. A file's
  // failure in plain words with its path, else the message itself.
  const std::string& failure() const { return failure_; }
  // A line for standard error once the display is restored, about something
  // the game did on its own (a file it left alone); shown in the order noted.
  void note(std::string line);
  // The notes, a line each; then the failure too.
  std::string notes() const;
  std::string report() const { return notes() + failure_; }

 private:
  void lineEnd();
  void cursorHome();
  void putGlyph(std::uint8_t code);
  void putControl(std::uint8_t code);
  void putTab();
  void moveInside(std::uint8_t code);
  void moveAlongBottomRow(std::uint8_t code);
  void printItem(std::string_view item);
  void closeQuietly();
  void restoreStartUpMode();
  void putAlone(std::string_view text);
  void waitForOtherSave();
  void endOtherSaveWait();

  Platform& platform_;
  Screen screen_;
  Random random_;
  ErrorTrap trap_;
  SequentialFile file_;
  int row_ = 1;
  int column_ = 1;
  bool pending_ = false;
  int colour_ = 7;
  std::optional<std::uint64_t> presentedVersion_;
  std::string failure_;
  std::vector<std::string> notes_;
  std::optional<std::vector<Cell>> hiddenRow_;  // the bottom row under the wait's line
};

}  // namespace morvidan
