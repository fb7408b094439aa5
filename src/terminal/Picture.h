#pragma once

#include <string>

#include "console/Screen.h"

namespace morvidan {

// How one screen cell looks on the terminal: a character in a foreground and
// a background colour, both of the 16 CGA colours (0 black ... 15 bright white).
struct CellLook {
  char32_t character = U' ';
  int foreground = 7;
  int background = 0;
  bool blink = false;

  bool operator==(const CellLook&) const = default;
};

// The graphics palette as CGA colours: black, cyan, magenta, white.
int paletteColour(int pixel);
CellLook lookOf(const Screen& screen, int row, int column);
// The look with what nobody can see taken out: a blank's foreground and
// blinking. Blanks of one background then look alike and can be erased.
CellLook visibleLook(CellLook look);

// The rows of the picture a terminal shows: rows 1 to 24 always, row 25 only
// while something stands there (nothing the game draws ever reaches it; the
// model keeps it, so nothing is lost).
int pictureRows(const Screen& screen);

// Where the picture of `rows` rows and 80 columns stands in a terminal of the
// given size, with the rows under it that the captions take (none without them).
struct Placement {
  bool fits = false;
  int top = 0;   // terminal row of screen row 1, 0-based
  int left = 0;  // terminal column of the picture's first column, 0-based
  int rows = 0;  // screen rows shown (once it fits), from row 1; the rows below follow
};
Placement placementFor(int terminalRows, int terminalColumns, int rows, int rowsBelow = 0);
// Terminal columns one screen cell takes: 1 in the 80-column mode, else 2.
int cellWidth(const Screen& screen);

// The terminal rows needed: the picture's and those below it. Everything that
// sizes or centres the picture, and the message below, go by this one sum.
int rowsNeeded(int rows, int rowsBelow);
// The one line shown while the terminal is too small for the rows needed.
std::string tooSmallMessage(int rows, int rowsBelow = 0);

// A CGA colour as a curses colour number, for a terminal with that many colours;
// with fewer than 16 the bright half folds onto the dark one (then shown bold).
int cursesColour(int cgaColour, int terminalColours);
bool needsBold(int cgaColour, int terminalColours);

}  // namespace morvidan
