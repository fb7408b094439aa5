#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvidan {

// How text is drawn: terminal colour numbers (-1: the terminal's own), the
// attributes, and whether it comes from the alternate character set.
struct Pen {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool alternate = false;

  bool operator==(const Pen&) const = default;
};

// The strings of the terminal description the writer sends (terminfo
// syntax, parameters included); empty where the terminal has none.
struct TerminalStrings {
  std::string cursorAddress, cursorLeft, cursorRight, cursorLeftBy, columnAddress, rowAddress;
  std::string clearScreen, attributesOff, originalColours, foreground, background;
  std::string bold, blink, reverse, alternateOn, alternateOff;
  // Erasing takes the current background colour (bce).
  bool erasesWithBackground = false;
  // Writing the bottom-right cell scrolls the screen (am without xenl).
  bool lastCellScrolls = false;

  // The running terminal's, from its description.
  static TerminalStrings ofTerminal();
};

// A capability's strings with their parameters filled in (padding taken
// out), each made at its first use and kept in a flat table by parameters:
// tiparm formats through printf, which costs more than all else a cell
// takes, and the moves and colours of a game come back again and again.
class FormattedStrings {
 public:
  explicit FormattedStrings(const std::string& capability) : capability_(capability) {}

  // Parameters from 0 to below these are kept.
  void keep(int firsts, int seconds = 1);
  const std::string& at(int first, int second = 0);

 private:
  const std::string& capability_;
  int firsts_ = 0;
  int seconds_ = 1;
  std::vector<std::string> strings_;
  std::string outside_;  // the last one made for parameters beyond the table
};

// Gathers what one frame sends to the terminal, knowing where the cursor
// stands and which attributes are on from the frames before: a cell costs
// its text plus the shortest move and the attribute changes it needs, and
// nothing is reset at the end of a frame (reset does that before others
// write again). The frame then goes out in one write.
class TerminalWriter {
 public:
  explicit TerminalWriter(TerminalStrings strings);
  // Its tables refer to its own strings.
  TerminalWriter(const TerminalWriter&) = delete;
  TerminalWriter& operator=(const TerminalWriter&) = delete;

  void resize(int rows, int columns);
  // After others wrote: where the cursor is and what is on are not known.
  void forget();
  // The whole screen blank in the pen's background (where the terminal
  // erases with it; else in its own).
  void clear(const Pen& blank);
  // One column of text (a character's bytes) at the 0-based place.
  void put(int row, int column, std::string_view text, const Pen& pen);
  // Attributes and character set back to normal.
  void reset();
  bool erasesWithBackground() const { return strings_.erasesWithBackground; }
  // The bytes gathered since the last time, into a string whose capacity
  // the writer keeps using, so that frames need no allocation.
  void take(std::string& into);
  std::string take();

 private:
  void moveTo(int row, int column);
  void use(const Pen& pen);
  void send(const std::string& capability);
  void send(FormattedStrings& capability, int parameter);

  TerminalStrings strings_;
  std::string out_;
  FormattedStrings cursorAddress_{strings_.cursorAddress};
  FormattedStrings cursorLeftBy_{strings_.cursorLeftBy};
  FormattedStrings cursorRight_{strings_.cursorRight};
  FormattedStrings columnAddress_{strings_.columnAddress};
  FormattedStrings rowAddress_{strings_.rowAddress};
  FormattedStrings foreground_{strings_.foreground};
  FormattedStrings background_{strings_.background};
  int rows_ = 0;
  int columns_ = 0;
  std::optional<Pen> pen_;  // none while unknown
  int row_ = -1;            // the cursor, -1 while unknown
  int column_ = -1;
};

// Writes the bytes whole to a descriptor that may take them in parts or not
// at all for a while (non-blocking, shared with another program): a short
// write goes on with the rest, and EAGAIN waits until the descriptor takes
// more or the wake-up descriptor becomes readable, when woken() says whether
// to give up. False where the bytes did not all go out.
bool writeWhole(int descriptor, std::string_view bytes, int wakeUp, const std::function<bool()>& woken);

}  // namespace morvidan
