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

// Where the 80x25 picture stands in a terminal of the given size, with the
// rows under it that the captions take (none without them).
struct Placement {
  bool fits = false;
  int top = 0;   // terminal row of screen row 1, 0-based
  int left = 0;  // terminal column of the picture's first column, 0-based
};
Placement placementFor(int terminalRows, int terminalColumns, int rowsBelow = 0);
// Terminal columns one screen cell takes: 1 in the 80-column mode, else 2.
int cellWidth(const Screen& screen);

// The one line shown while the terminal is too small for the picture and
// the rows below it.
std::string tooSmallMessage(int rowsBelow = 0);

// A CGA colour as a curses colour number, for a terminal with that many colours;
// with fewer than 16 the bright half folds onto the dark one (then shown bold).
int cursesColour(int cgaColour, int terminalColours);
bool needsBold(int cgaColour, int terminalColours);

}  // namespace morvidan
