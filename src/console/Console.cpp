#include "console/Console.h"

#include <algorithm>
#include <cmath>

#include "console/NumberFormat.h"
#include "console/Text.h"

namespace morvidan {

namespace {

constexpr int scrollRows = 24;
constexpr int tabWidth = 8;
constexpr int highestTextColour = 31;
constexpr int highestBoxColour = 3;
constexpr double fatalKeyDelay = 0.5;
constexpr std::string_view fatalKeyText = "Hit any key to return to system";
// While another game saves the table: shown on the bottom row in English, as the
// runtime's own messages are (the game has no text for it), looked at again this often.
constexpr std::string_view lockWaitText = "Waiting while another game saves";
constexpr double lockWaitSeconds = 0.1;

enum Control : std::uint8_t {
  bell = 7,
  tab = 9,
  lineFeed = 10,
  home = 11,
  formFeed = 12,
  carriageReturn = 13,
  cursorRight = 28,
  cursorLeft = 29,
  cursorUp = 30,
  cursorDown = 31,
};

bool isControl(std::uint8_t code) {
  return code == bell || (code >= tab && code <= carriageReturn) || (code >= cursorRight && code <= cursorDown);
}

}  // namespace

Console::Console(Platform& platform) : platform_(platform), file_(platform.files()) {
  file_.showLockWait([this] { waitForOtherSave(); }, [this] { endOtherSaveWait(); });
}

// The bottom row as it stood comes back when the wait is over.
void Console::waitForOtherSave() {
  if (!hiddenRow_ && screen_.mode() != ScreenMode::graphics) {
    hiddenRow_.emplace();
    for (int column = 1; column <= screen_.columns(); ++column) {
      const Cell& cell = screen_.cell(Screen::rows, column);
      hiddenRow_->push_back(cell);
      auto glyph = static_cast<std::size_t>(column - 1) < lockWaitText.size() ? lockWaitText[column - 1] : ' ';
      screen_.putGlyph(Screen::rows, column, static_cast<std::uint8_t>(glyph), 7);
    }
  }
  wait(lockWaitSeconds);
}

void Console::endOtherSaveWait() {
  if (!hiddenRow_) return;
  for (int column = 1; column <= static_cast<int>(hiddenRow_->size()); ++column) {
    const Cell& cell = (*hiddenRow_)[column - 1];
    screen_.putGlyph(Screen::rows, column, cell.glyph, cell.colour);
  }
  hiddenRow_.reset();
}

void Console::moveCursor(int row, int column) {
  if (row < 1 || row > Screen::rows || column < 1 || column > screen_.columns())
    raise(ErrorCode::illegalFunctionCall, "moveCursor");
  row_ = row;
  column_ = column;
  pending_ = false;
}

void Console::putText(std::string_view text) { printItem(text); }

void Console::putLine(std::string_view text) {
  printItem(text);
  lineEnd();
}

void Console::putNumber(float value) { printItem(numberText(value) + " "); }

void Console::putNumberLine(float value) {
  putNumber(value);
  lineEnd();
}

void Console::tabTo(int column) {
  int target = std::max(column - 1, 0) % screen_.columns() + 1;
  if (pending_ || column_ > target) lineEnd();
  while (column_ < target) putGlyph(' ');
}

void Console::clearScreen() {
  if (screen_.mode() == ScreenMode::graphics)
    screen_.clearAll();
  else
    screen_.blankRows(1, scrollRows, static_cast<std::uint8_t>(colour_));
  cursorHome();
}

void Console::setGraphicsScreen() {
  screen_.setMode(ScreenMode::graphics);
  cursorHome();
}

void Console::setTextScreen() {
  screen_.setMode(ScreenMode::text);
  colour_ = 7;
  cursorHome();
}

void Console::setTextColour(int colour) {
  if (colour < 0 || colour > highestTextColour) raise(ErrorCode::illegalFunctionCall, "setTextColour");
  colour_ = colour;
}

void Console::drawBox(int x1, int y1, int x2, int y2, int colour) {
  if (screen_.mode() != ScreenMode::graphics || colour < 0) raise(ErrorCode::illegalFunctionCall, "drawBox");
  screen_.fillBox(x1, y1, x2, y2, static_cast<std::uint8_t>(std::min(colour, highestBoxColour)));
}

void Console::beep() { platform_.beep(); }

std::string Console::pollKey() {
  if (presentedVersion_ != screen_.version()) {
    platform_.present(screen_);
    presentedVersion_ = screen_.version();
  }
  return platform_.takeKey();
}

// The platform's wait looks for keys itself, so that a key already typed
// costs no look at the input before it.
std::string Console::waitKey() {
  for (;;) {
    platform_.waitForKey(screen_);
    presentedVersion_ = screen_.version();
    std::string key = platform_.takeKey();
    if (!key.empty()) return key;
  }
}

double Console::clockSeconds() { return platform_.clockSeconds(); }

void Console::wait(double seconds) { platform_.wait(screen_, seconds); }

void Console::pump() { platform_.pump(screen_); }

int Console::randomDraw(int n, int base) {
  random_.reseed(clockSeconds());
  // Single precision, as every number of the game: a product just below a
  // whole number rounds up to it.
  const float product = static_cast<float>(random_.unit()) * static_cast<float>(n);
  return base + static_cast<int>(std::floor(product));
}

void Console::restartProgram() {
  closeQuietly();
  trap_.disarm();
}

void Console::endProgram() {
  closeQuietly();
  restoreStartUpMode();
}

void Console::fatalError(const RuntimeError& error) {
  std::string message = std::string(errorText(error.code())) + " in " + error.place();
  failure_ = error.detail().empty() ? message : error.detail();
  lineEnd();
  putAlone(message);
  lineEnd();
  closeQuietly();
  putAlone(fatalKeyText);
  wait(fatalKeyDelay);
  while (!platform_.takeKey().empty()) {
  }
  waitKey();
  restoreStartUpMode();
}

// The fatal texts stand on rows of their own: what the screen showed there
// (a table's row, say) is blanked, not left around them. The cursor stands
// at the start of a row.
void Console::putAlone(std::string_view text) {
  int last = std::min(row_ + static_cast<int>(text.size() - 1) / screen_.columns(), Screen::rows);
  screen_.blankRows(row_, last, static_cast<std::uint8_t>(colour_));
  putText(text);
}

void Console::note(std::string line) {
  if (std::find(notes_.begin(), notes_.end(), line) == notes_.end()) notes_.push_back(std::move(line));
}

std::string Console::notes() const {
  std::string lines;
  for (const std::string& line : notes_) lines += line + "\n";
  return lines;
}

void Console::restoreStartUpMode() {
  screen_.setMode(ScreenMode::startUp);
  colour_ = 7;
  cursorHome();
}

// On the way out a file that fails to close has nothing left to report to.
void Console::closeQuietly() {
  if (!file_.isOpen()) return;
  try {
    file_.closeFile();
  } catch (const RuntimeError&) {
  }
}

void Console::cursorHome() {
  row_ = 1;
  column_ = 1;
  pending_ = false;
}

void Console::lineEnd() {
  pending_ = false;
  column_ = 1;
  if (row_ >= scrollRows) {
    screen_.scrollUp(static_cast<std::uint8_t>(colour_));
    row_ = scrollRows;
  } else {
    ++row_;
  }
}

void Console::putGlyph(std::uint8_t code) {
  if (pending_) lineEnd();
  screen_.putGlyph(row_, column_, code, static_cast<std::uint8_t>(colour_));
  if (column_ == screen_.columns())
    pending_ = true;
  else
    ++column_;
}

void Console::putTab() {
  do {
    putGlyph(' ');
  } while (!pending_ && (column_ - 1) % tabWidth != 0);
}

void Console::putControl(std::uint8_t code) {
  switch (code) {
    case bell: beep(); break;
    case tab: putTab(); break;
    case lineFeed:
    case carriageReturn: lineEnd(); break;
    case home: cursorHome(); break;
    case formFeed:
      screen_.blankRows(1, scrollRows, static_cast<std::uint8_t>(colour_));
      cursorHome();
      break;
    default: moveInside(code); break;
  }
}

// The cursor codes move inside rows 1 to 24, wrapping between rows but never
// scrolling.
void Console::moveInside(std::uint8_t code) {
  if (row_ > scrollRows) {
    moveAlongBottomRow(code);
    return;
  }
  int last = screen_.columns();
  int row = row_;
  int column = column_;
  switch (code) {
    case cursorRight:
      if (column == last) ++row;
      column = column == last ? 1 : column + 1;
      break;
    case cursorLeft:
      if (column == 1) --row;
      column = column == 1 ? last : column - 1;
      break;
    case cursorUp: --row; break;
    default: ++row; break;
  }
  if (row < 1 || row > scrollRows) return;
  row_ = row;
  column_ = column;
  pending_ = false;
}

// Row 25 lies outside the scroll area: only left and right move, and never off the row.
void Console::moveAlongBottomRow(std::uint8_t code) {
  int step = code == cursorRight ? 1 : code == cursorLeft ? -1 : 0;
  int column = column_ + step;
  if (step == 0 || column < 1 || column > screen_.columns()) return;
  column_ = column;
  pending_ = false;
}

void Console::printItem(std::string_view item) {
  int left = screen_.columns() + 1 - column_;
  if (static_cast<int>(item.size()) > left && column_ != 1) lineEnd();
  for (char byte : item) {
    auto code = static_cast<std::uint8_t>(byte);
    if (isControl(code))
      putControl(code);
    else
      putGlyph(code);
  }
}

}  // namespace morvidan
