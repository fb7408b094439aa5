/*
 * Turns cells to draw into terminal bytes and writes them out. Capabilities are read from terminfo
 * into strings, and those with parameters are expanded on demand into tables. put() passes through
 * moveTo() and use(), which compare the wanted place and pen with the remembered ones and append
 * only the difference to one buffer; take() hands that buffer over for writing. The remembered
 * state runs ahead of the terminal, so it holds only if the taken bytes all arrive in order;
 * otherwise forget() must follow. resize() has to precede the first put(), since with zero rows
 * and columns every cell is refused.
 */
#include "terminal/TerminalWriter.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace morvidan {
namespace {

// terminfo must be loaded before this is called. tigetstr gives null for an absent capability and
// the pointer -1 for a name that is no string capability; both become empty here.
std::string text(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

bool flag(const char* name) { return tigetflag(name) > 0; }

// A colour as it stands after the attributes were switched off: the terminal's own or not.
constexpr int unknownColour = -2;

// Padding ($<5>) is for terminals on slow lines; nothing this game drives needs it.
std::string withoutPadding(const char* sent) {
  std::string result;
  for (const char* at = sent; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      while (*at != '\0' && *at != '>') ++at;
      // An unclosed "$<" drops the rest of the string. Stopping here keeps the loop's ++at from
      // stepping past the terminator.
      if (*at == '\0') break;
      continue;
    }
    result += *at;
  }
  return result;
}

}  // namespace

TerminalStrings TerminalStrings::ofTerminal() {
  TerminalStrings strings;
  strings.cursorAddress = text("cup");
  strings.cursorLeft = text("cub1");
  strings.cursorRight = text("cuf");
  strings.cursorLeftBy = text("cub");
  strings.columnAddress = text("hpa");
  strings.rowAddress = text("vpa");
  strings.clearScreen = text("clear");
  strings.attributesOff = text("sgr0");
  strings.originalColours = text("op");
  strings.foreground = text("setaf");
  strings.background = text("setab");
  strings.bold = text("bold");
  strings.blink = text("blink");
  strings.reverse = text("rev");
  strings.alternateOn = text("smacs");
  strings.alternateOff = text("rmacs");
  strings.erasesWithBackground = flag("bce");
  strings.lastCellScrolls = flag("am") && !flag("xenl");
  return strings;
}

void FormattedStrings::keep(int firsts, int seconds) {
  firsts_ = firsts;
  seconds_ = seconds;
  // Discards what was made before, so references from at() do not outlive a call to keep().
  strings_.assign(static_cast<std::size_t>(firsts) * static_cast<std::size_t>(seconds), std::string());
}

const std::string& FormattedStrings::at(int first, int second) {
  if (capability_.empty()) return capability_;
  const bool kept = first >= 0 && first < firsts_ && second >= 0 && second < seconds_;
  // Row by row: with 80 seconds, (2, 5) is entry 2 * 80 + 5 = 165. Parameters outside the table
  // share one string, which the next such call overwrites.
  std::string& made = kept ? strings_[static_cast<std::size_t>(first) * seconds_ + second] : outside_;
  if (made.empty() || !kept) made = withoutPadding(tiparm(capability_.c_str(), first, second));
  return made;
}

// The colours a terminal may name.
constexpr int mostColours = 256;

TerminalWriter::TerminalWriter(TerminalStrings strings) : strings_(std::move(strings)) {
  foreground_.keep(mostColours);
  background_.keep(mostColours);
}

void TerminalWriter::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  cursorAddress_.keep(rows, columns);
  cursorLeftBy_.keep(columns + 1);
  cursorRight_.keep(columns + 1);
  columnAddress_.keep(columns);
  rowAddress_.keep(rows);
  forget();
}

void TerminalWriter::forget() {
  pen_.reset();
  row_ = -1;
  column_ = -1;
}

void TerminalWriter::clear(const Pen& blank) {
  // The background has to be on before the erase, which fills with it on bce terminals.
  use(blank);
  send(strings_.clearScreen);
  row_ = 0;
  column_ = 0;
}

void TerminalWriter::put(int row, int column, std::string_view bytes, const Pen& pen) {
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return;
  if (strings_.lastCellScrolls && row == rows_ - 1 && column == columns_ - 1) return;
  moveTo(row, column);
  // A blank shows no foreground: the pen already on serves if its background does.
  bool blankServed = bytes == " " && pen_ && pen_->background == pen.background && pen_->reverse == pen.reverse;
  if (!blankServed) use(pen);
  out_.append(bytes);
  // At the right margin terminals differ in where the cursor goes.
  column_ = column + 1 < columns_ ? column + 1 : -1;
  // With both coordinates unknown, the next moveTo() can use neither a relative nor a single-axis
  // move and falls back to the absolute one.
  if (column_ < 0) row_ = -1;
}

void TerminalWriter::reset() {
  if (pen_ && *pen_ == Pen{}) return;
  if (!pen_ || pen_->alternate) send(strings_.alternateOff);
  send(strings_.attributesOff);
  send(strings_.originalColours);
  pen_ = Pen{};
}

void TerminalWriter::take(std::string& into) {
  // The caller's old buffer becomes out_, so it must be emptied first or its bytes would be sent
  // again.
  into.clear();
  into.swap(out_);
}

std::string TerminalWriter::take() {
  std::string bytes;
  take(bytes);
  return bytes;
}

// The cheapest way there the description offers, an absolute move as the fallback.
void TerminalWriter::moveTo(int row, int column) {
  if (row == row_ && column == column_) return;
  const std::string* best = &cursorAddress_.at(row, column);
  auto consider = [&best](const std::string& candidate) {
    if (!candidate.empty() && candidate.size() < best->size()) best = &candidate;
  };
  // Relative moves need a known column in the same row. From column 11 to 10, a one-byte
  // cursorLeft beats a longer absolute address; on equal length the earlier choice stays.
  if (row == row_ && column_ >= 0) {
    if (column == column_ - 1) consider(strings_.cursorLeft);
    if (column < column_ && !strings_.cursorLeftBy.empty()) {
      consider(cursorLeftBy_.at(column_ - column));
    }
    if (column > column_ && !strings_.cursorRight.empty()) consider(cursorRight_.at(column - column_));
    if (!strings_.columnAddress.empty()) consider(columnAddress_.at(column));
  }
  if (column == column_ && row_ >= 0 && !strings_.rowAddress.empty()) consider(rowAddress_.at(row));
  out_ += *best;
  row_ = row;
  column_ = column;
}

void TerminalWriter::use(const Pen& pen) {
  if (pen_ && *pen_ == pen) return;
  // Attributes go off all together, and colours with them on many terminals.
  if (!pen_ || (pen_->bold && !pen.bold) || (pen_->blink && !pen.blink) || (pen_->reverse && !pen.reverse)) {
    if (!pen_ || pen_->alternate) send(strings_.alternateOff);
    send(strings_.attributesOff);
    // -2 equals neither -1 nor a colour number, so both colours count as changed below and are
    // sent anew.
    pen_ = Pen{unknownColour, unknownColour};
  }
  Pen& now = *pen_;
  if ((pen.foreground < 0 && now.foreground != pen.foreground) ||
      (pen.background < 0 && now.background != pen.background)) {
    send(strings_.originalColours);
    // originalColours resets both colours at once. Going from 7 on 1 to 7 on -1 therefore sends it
    // and then foreground 7 again.
    now.foreground = now.background = -1;
  }
  if (pen.bold && !now.bold) send(strings_.bold);
  if (pen.blink && !now.blink) send(strings_.blink);
  if (pen.reverse && !now.reverse) send(strings_.reverse);
  if (pen.foreground >= 0 && pen.foreground != now.foreground) send(foreground_, pen.foreground);
  if (pen.background >= 0 && pen.background != now.background) send(background_, pen.background);
  if (pen.alternate != now.alternate) send(pen.alternate ? strings_.alternateOn : strings_.alternateOff);
  pen_ = pen;
}

void TerminalWriter::send(const std::string& capability) { out_ += withoutPadding(capability.c_str()); }

void TerminalWriter::send(FormattedStrings& capability, int parameter) { out_ += capability.at(parameter); }

bool writeWhole(int descriptor, std::string_view bytes, int wakeUp, const std::function<bool()>& woken) {
  while (!bytes.empty()) {
    ssize_t count = write(descriptor, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    // A zero count is tested first because errno says nothing then. On false, part of the bytes
    // may already be out.
    if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    std::array<pollfd, 2> watched = {{{descriptor, POLLOUT, 0}, {wakeUp, POLLIN, 0}}};
    if (poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR) return false;
    if ((watched[0].revents & (POLLERR | POLLNVAL)) != 0) return false;
    // When woken() returns false the write is tried again, so it should drain wakeUp, or poll
    // would return at once each round.
    if (watched[1].revents != 0 && woken()) return false;
  }
  return true;
}

}  // namespace morvidan
