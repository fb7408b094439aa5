/*
 * Checks what the console's screen holds after text, boxes, clears and mode changes, and how it
 * reports those changes. The first group works through the console and reads back cells, pixels
 * and the cursor. The next drives Screen directly: a long run of drawing is compared with a simple
 * pixel buffer, then the version counters are checked, by which a reader learns which rows or
 * cells have moved since it last looked. The keyboard tests at the end join the two, since polling
 * for a key also presents a changed screen.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "console/ConsoleFixture.h"
#include "console/Font.h"

namespace morvidan::testing {
namespace {

using ScreenModes = ConsoleFixture;

const std::string calibrationMessage = "CEKEJ - INICIALIZACE";

// Expects the cell (row, column) of the graphics plane to show the glyph's 8x8 pixels.
void expectGlyphPixels(const Screen& screen, int row, int column, std::uint8_t glyph) {
  // The pattern is eight bytes, one for each pixel line from the top, with the highest bit as the
  // leftmost pixel.
  const std::uint8_t* pattern = glyphRows(glyph);
  for (int line = 0; line < 8; ++line)
    for (int bit = 0; bit < 8; ++bit) {
      std::uint8_t expected = (pattern[line] & (0x80 >> bit)) ? 3 : 0;
      // Rows and columns count from 1 and pixels from 0, so cell (4, 2) starts at pixel (8, 24). A
      // failed assertion leaves only this helper; the calling test goes on.
      ASSERT_EQ(screen.pixel((column - 1) * 8 + bit, (row - 1) * 8 + line), expected)
          << "glyph " << int(glyph) << " line " << line << " bit " << bit;
    }
}

TEST_F(ScreenModes, TheProgramStartsInThe80ColumnMode) {
  EXPECT_EQ(screen().mode(), ScreenMode::startUp);
  EXPECT_EQ(screen().columns(), 80);
  console.moveCursor(25, 80);
  // Column 80 was accepted just before, so this pins the limit to exactly one past the last
  // column.
  expectRaises([&] { console.moveCursor(1, 81); }, ErrorCode::illegalFunctionCall, "moveCursor");
}

TEST_F(ScreenModes, TheCalibrationMessageAtLaunchStandsAtRow12Column30) {
  console.clearScreen();
  console.moveCursor(12, 30);
  console.putLine(calibrationMessage);
  EXPECT_EQ(textAt(12, 30, 20), calibrationMessage);
  // The message fills columns 30 to 49 of 80, so it stays on its row and the line end puts the
  // cursor at the start of row 13.
  EXPECT_EQ(cursor(), std::make_tuple(13, 1, false));
}

TEST_F(ScreenModes, AtARestartTheCalibrationMessageMovesToRow13Column1) {
  console.setTextScreen();
  console.clearScreen();
  console.moveCursor(12, 30);
  console.putLine(calibrationMessage);
  // With 40 columns only 11 positions are left from column 30, too few for the 20 characters. The
  // message moves to the next row as a whole instead of being split, and row 12 stays blank.
  EXPECT_EQ(textAt(13, 1, 20), calibrationMessage);
  EXPECT_EQ(screen().rowText(12), std::string(40, ' '));
  EXPECT_EQ(cursor(), std::make_tuple(14, 1, false));
}

TEST_F(ScreenModes, PositionsOutsideTheScreenAreIllegal) {
  console.setTextScreen();
  // Each limit is passed by one on its own, so a missing check on a single side shows up; the last
  // pair breaks both.
  for (auto position : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 41}, {-1, -1}}) {
    expectRaises([&] { console.moveCursor(position.first, position.second); }, ErrorCode::illegalFunctionCall,
                 "moveCursor");
  }
  console.moveCursor(25, 40);
  EXPECT_EQ(cursor(), std::make_tuple(25, 40, false));
  console.setGraphicsScreen();
  expectRaises([&] { console.moveCursor(1, 41); }, ErrorCode::illegalFunctionCall, "moveCursor");
}

TEST_F(ScreenModes, TextColoursGoUpTo31) {
  console.setTextScreen();
  console.setTextColour(31);
  console.putText("a");
  console.setTextColour(0);
  console.putText("b");
  // The colour is stored with each cell when it is printed, so the later change to 0 must not
  // recolour the first one.
  EXPECT_EQ(screen().cell(1, 1).colour, 31);
  EXPECT_EQ(screen().cell(1, 2).colour, 0);
  for (int colour : {32, 255, -1}) {
    expectRaises([&] { console.setTextColour(colour); }, ErrorCode::illegalFunctionCall, "setTextColour");
  }
  EXPECT_EQ(console.textColour(), 0) << "a refused colour leaves the current one";
}

TEST_F(ScreenModes, SetTextScreenClearsAndStartsInColour7) {
  console.setTextScreen();
  console.setTextColour(14);
  console.moveCursor(25, 3);
  console.putText("kept?");
  console.setTextScreen();
  EXPECT_EQ(console.textColour(), 7);
  EXPECT_EQ(cursor(), std::make_tuple(1, 1, false));
  // Setting the mode again wipes row 25 as well, even though the mode is the same; clearScreen on
  // a text screen leaves that row alone.
  EXPECT_EQ(screen().rowText(25), std::string(40, ' '));
}

TEST_F(ScreenModes, ClearScreenOnATextScreenKeepsRow25) {
  console.setTextScreen();
  console.putText("top");
  console.moveCursor(25, 1);
  console.putText("bottom");
  console.clearScreen();
  EXPECT_EQ(screen().rowText(1), std::string(40, ' '));
  EXPECT_EQ(textAt(25, 1, 6), "bottom");
  EXPECT_EQ(cursor(), std::make_tuple(1, 1, false));
}

TEST_F(ScreenModes, ClearScreenOnTheGraphicsScreenBlanksEveryPixel) {
  console.setGraphicsScreen();
  // Fills the whole plane first, so that a pixel or a boxed mark that the clear misses cannot pass
  // for one that was blank all along.
  console.drawBox(0, 0, 319, 199, 2);
  console.moveCursor(25, 1);
  console.putText("bottom");
  console.clearScreen();
  for (int y = 0; y < Screen::height; ++y)
    for (int x = 0; x < Screen::width; ++x) ASSERT_EQ(screen().pixel(x, y), 0) << x << "," << y;
  // Row 25 is cleared here, unlike on a text screen.
  EXPECT_EQ(screen().rowText(25), std::string(40, ' '));
  EXPECT_FALSE(screen().cell(10, 10).boxed);
  EXPECT_EQ(cursor(), std::make_tuple(1, 1, false));
}

TEST_F(ScreenModes, GraphicsGlyphsAreOpaqueWhiteOnBlack) {
  console.setGraphicsScreen();
  // The coloured ground shows whether a glyph's clear bits are painted too: they must come out 0,
  // not 1.
  console.drawBox(0, 0, 319, 199, 1);
  console.setTextColour(9);
  // Codes such as 8 and 15 have to appear as glyphs in successive columns and not act as control
  // characters.
  console.putText(std::string("\x04\x08\x0f\x10\x11\xdb", 6));
  int column = 1;
  for (std::uint8_t glyph : {4, 8, 15, 16, 17, 219}) {
    expectGlyphPixels(screen(), 1, column, glyph);
    EXPECT_EQ(screen().cell(1, column).glyph, glyph);
    // The text colour 9 set above has no effect in graphics; glyphs are stored and drawn in colour
    // 3.
    EXPECT_EQ(screen().cell(1, column).colour, 3);
    ++column;
  }
}

TEST_F(ScreenModes, ABoxFillsItsRectangleInColour3ForColoursAbove3) {
  console.setGraphicsScreen();
  console.moveCursor(7, 7);
  console.drawBox(15, 24, 303, 175, 7);
  EXPECT_EQ(cursor(), std::make_tuple(7, 7, false)) << "the cursor does not move";
  // Both corners belong to the box, so the points just inside its edges are filled and those one
  // pixel outside, in the next loop, are not.
  for (auto [x, y] : {std::pair{15, 24}, {303, 24}, {15, 175}, {303, 175}, {160, 100}})
    EXPECT_EQ(screen().pixel(x, y), 3) << x << "," << y;
  for (auto [x, y] : {std::pair{14, 24}, {15, 23}, {304, 175}, {303, 176}, {0, 0}})
    EXPECT_EQ(screen().pixel(x, y), 0) << x << "," << y;
  // Column 2 spans x 8 to 15, so the box reaches it with its single pixel column at x = 15. That
  // is enough to mark the cell as boxed.
  EXPECT_TRUE(screen().cell(4, 2).boxed);
  EXPECT_TRUE(screen().cell(22, 38).boxed);
  EXPECT_FALSE(screen().cell(3, 2).boxed);
  EXPECT_FALSE(screen().cell(4, 1).boxed);
  EXPECT_FALSE(screen().cell(23, 38).boxed);
  EXPECT_FALSE(screen().cell(4, 39).boxed);
}

TEST_F(ScreenModes, APrintedGlyphReplacesTheWholeBoxedCell) {
  console.setGraphicsScreen();
  console.drawBox(15, 24, 303, 175, 2);
  console.moveCursor(4, 2);
  console.putText(" ");
  // Even a space repaints all 64 pixels, so printing one erases the part of the box in that cell
  // and takes its boxed mark away.
  expectGlyphPixels(screen(), 4, 2, ' ');
  EXPECT_FALSE(screen().cell(4, 2).boxed);
  EXPECT_EQ(screen().pixel(16, 24), 2) << "the next cell keeps the box";
  EXPECT_TRUE(screen().cell(4, 3).boxed);
}

TEST_F(ScreenModes, BoxCornersComeInEitherOrder) {
  console.setGraphicsScreen();
  console.drawBox(100, 90, 20, 10, 1);
  EXPECT_EQ(screen().pixel(20, 10), 1);
  EXPECT_EQ(screen().pixel(100, 90), 1);
  EXPECT_EQ(screen().pixel(19, 10), 0);
  EXPECT_EQ(screen().pixel(101, 90), 0);
  // Only the x values are swapped this time, so each axis has to be put in order by itself.
  console.drawBox(30, 5, 10, 8, 2);
  EXPECT_EQ(screen().pixel(10, 8), 2);
  EXPECT_EQ(screen().pixel(30, 5), 2);
}

TEST_F(ScreenModes, BoxesAreClippedToThePlane) {
  console.setGraphicsScreen();
  console.drawBox(-50, -50, 3, 2, 1);
  console.drawBox(316, 197, 900, 900, 2);
  console.drawBox(400, 0, 500, 10, 3);
  // This box ends one line above the plane. Were its bottom edge merely moved to 0, it would
  // colour pixel (10, 0), which is checked below.
  console.drawBox(0, -20, 10, -1, 3);
  EXPECT_EQ(screen().pixel(0, 0), 1);
  EXPECT_EQ(screen().pixel(3, 2), 1);
  EXPECT_EQ(screen().pixel(4, 2), 0);
  EXPECT_EQ(screen().pixel(319, 199), 2);
  EXPECT_EQ(screen().pixel(316, 197), 2);
  EXPECT_EQ(screen().pixel(315, 197), 0);
  EXPECT_TRUE(screen().cell(25, 40).boxed);
  EXPECT_FALSE(screen().cell(1, 2).boxed) << "a box entirely off the plane covers nothing";
  EXPECT_EQ(screen().pixel(10, 0), 0);
}

TEST_F(ScreenModes, BoxColours0To3AreDrawnAsGiven) {
  console.setGraphicsScreen();
  // Colour 0 comes last so that it has to overwrite a filled box; on a fresh black plane it would
  // prove nothing.
  for (int colour : {1, 2, 3, 0}) {
    console.drawBox(0, 0, 7, 7, colour);
    EXPECT_EQ(screen().pixel(4, 4), colour);
  }
  console.drawBox(0, 0, 7, 7, 255);
  EXPECT_EQ(screen().pixel(4, 4), 3);
}

TEST_F(ScreenModes, BoxesOnATextScreenOrInANegativeColourAreIllegal) {
  for (auto mode : {ScreenMode::startUp, ScreenMode::text}) {
    // The first pass stays in the mode the program starts in, so the order of the two modes
    // matters.
    if (mode == ScreenMode::text) console.setTextScreen();
    expectRaises([&] { console.drawBox(0, 0, 10, 10, 1); }, ErrorCode::illegalFunctionCall, "drawBox");
  }
  console.setGraphicsScreen();
  expectRaises([&] { console.drawBox(0, 0, 10, 10, -1); }, ErrorCode::illegalFunctionCall, "drawBox");
  EXPECT_EQ(screen().pixel(5, 5), 0);
}

TEST_F(ScreenModes, EndProgramReturnsToTheStartUpMode) {
  console.setGraphicsScreen();
  console.putText("x");
  console.endProgram();
  EXPECT_EQ(screen().mode(), ScreenMode::startUp);
  // The row is 80 blanks wide again, which shows both the return to the wide mode and that the
  // printed x is gone.
  EXPECT_EQ(screen().rowText(1), std::string(80, ' '));
}

TEST_F(ScreenModes, RestartKeepsTheScreenAndTheGenerator) {
  console.setTextScreen();
  console.putText("high scores");
  console.random().setState(123456);
  console.restartProgram();
  EXPECT_EQ(screen().mode(), ScreenMode::text);
  EXPECT_EQ(textAt(1, 1, 11), "high scores");
  EXPECT_EQ(console.random().state(), 123456u);
}

using Keyboard = ConsoleFixture;

// The rows whose version moved since the snapshot.
std::vector<int> changedRows(const Screen& screen, const std::vector<std::uint64_t>& before) {
  // The snapshot holds row 1 at index 0, and the result is in rising order, so it can be compared
  // directly with a list of rows.
  std::vector<int> rows;
  for (int row = 1; row <= Screen::rows; ++row) {
    if (screen.rowVersion(row) != before[row - 1]) rows.push_back(row);
  }
  return rows;
}

// The graphics plane painted as the original paints it, one pixel after the
// other: glyphs and boxes over what was there, scrolls moving the pixels.
struct PaintedPlane {
  // One byte for each pixel, line after line, all 0 at the start as on a fresh graphics screen.
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(Screen::width * Screen::height, 0);

  // Does not check its bounds: box clips before it calls, and glyph relies on rows 1 to 25 and
  // columns 1 to 40.
  std::uint8_t& at(int x, int y) { return pixels[y * Screen::width + x]; }
  void glyph(int row, int column, std::uint8_t code) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        at((column - 1) * 8 + x, (row - 1) * 8 + y) = (glyphRows(code)[y] & (0x80 >> x)) ? 3 : 0;
  }
  // Clips to the plane but expects the corners in order; with left above right or top above bottom
  // it paints nothing.
  void box(int left, int top, int right, int bottom, std::uint8_t colour) {
    for (int y = std::max(top, 0); y <= std::min(bottom, Screen::height - 1); ++y)
      for (int x = std::max(left, 0); x <= std::min(right, Screen::width - 1); ++x) at(x, y) = colour;
  }
  // Moves text rows 2 to 24 up by one and blanks row 24; row 25 is not touched. Copying forwards
  // is right for the overlap because the target lies before the source.
  void scroll() {
    std::copy(pixels.begin() + 8 * Screen::width, pixels.begin() + 24 * 8 * Screen::width, pixels.begin());
    std::fill(pixels.begin() + 23 * 8 * Screen::width, pixels.begin() + 24 * 8 * Screen::width, 0);
  }
};

// Pixels that differ between the screen (each pixel alone, and cell by cell) and the painted plane.
int differingPixels(const Screen& screen, PaintedPlane& painted) {
  int differing = 0;
  for (int row = 1; row <= Screen::rows; ++row)
    for (int column = 1; column <= 40; ++column) {
      CellPixels cell = screen.cellPixels(row, column);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          int px = (column - 1) * 8 + x;
          int py = (row - 1) * 8 + y;
          std::uint8_t expected = painted.at(px, py);
          // A pixel counts twice when both ways of reading it are wrong, so only a result of 0 has
          // a plain meaning.
          differing += (cell[y * 8 + x] != expected) + (screen.pixel(px, py) != expected);
        }
    }
  return differing;
}

// Boxes on cell borders and across them, glyphs over boxes, boxes over
// boxes and scrolls, in an order drawn from a fixed seed.
TEST(GraphicsPixels, TheCellsGiveThePixelsOfEveryGlyphAndBoxInTheOrderDrawn) {
  Screen screen;
  screen.setMode(ScreenMode::graphics);
  PaintedPlane painted;
  std::uint32_t seed = 2024;
  auto draw = [&seed](int n) {
    // The unsigned product wraps modulo 2^32, so the sequence is the same on every platform. The
    // result leaves out the low 8 bits, which repeat with short periods in a generator of this
    // kind.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  for (int step = 1; step <= 600; ++step) {
    // Of the ten kinds, 0 to 4 print a glyph, 5 to 8 fill a box and 9 scrolls.
    int kind = draw(10);
    if (kind < 5) {
      // Separate declarators are evaluated from left to right, which keeps the order of the draws
      // fixed. As two arguments of one call they could come in either order.
      int row = draw(25) + 1, column = draw(40) + 1;
      auto code = static_cast<std::uint8_t>(draw(256));
      screen.putGlyph(row, column, code, 7);
      painted.glyph(row, column, code);
    } else if (kind < 9) {
      // Small boxes mostly, so that cells are covered in part, again and again.
      int x = draw(330) - 5, y = draw(210) - 5;
      // The second corner may lie up to 2 pixels before the first, so reversed boxes occur too.
      // Kind 8 reaches up to 117 by 77 pixels further and so covers whole cells.
      int x2 = x + draw(kind == 8 ? 120 : 12) - 2, y2 = y + draw(kind == 8 ? 80 : 12) - 2;
      auto colour = static_cast<std::uint8_t>(draw(4));
      screen.fillBox(x, y, x2, y2, colour);
      // The screen got the corners as drawn and must order them itself; the painted plane needs
      // them sorted.
      painted.box(std::min(x, x2), std::min(y, y2), std::max(x, x2), std::max(y, y2), colour);
    } else {
      screen.scrollUp(7);
      painted.scroll();
    }
    if (step % 50 == 0) {
      ASSERT_EQ(differingPixels(screen, painted), 0) << "after step " << step;
    }
  }
}

TEST(RowVersions, AChangeMovesTheVersionsOfItsRowsAndNoOthers) {
  struct Case {
    const char* change;
    ScreenMode mode;
    void (*apply)(Screen&);
    std::vector<int> rows;
  };
  const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  // Row 25 is left out, since a scroll does not move it.
  std::vector<int> scrolled(all.begin(), all.end() - 1);
  const Case cases[] = {
      {"a glyph", ScreenMode::text, [](Screen& s) { s.putGlyph(7, 3, 'A', 7); }, {7}},
      {"a glyph in graphics", ScreenMode::graphics, [](Screen& s) { s.putGlyph(25, 40, 4, 3); }, {25}},
      {"blank rows", ScreenMode::text, [](Screen& s) { s.blankRows(3, 5, 7); }, {3, 4, 5}},
      {"a scroll", ScreenMode::text, [](Screen& s) { s.scrollUp(7); }, scrolled},
      {"a box inside a row", ScreenMode::graphics, [](Screen& s) { s.fillBox(10, 17, 30, 22, 2); }, {3}},
      {"a box over rows", ScreenMode::graphics, [](Screen& s) { s.fillBox(0, 15, 319, 24, 1); }, {2, 3, 4}},
      {"a box off the plane", ScreenMode::graphics, [](Screen& s) { s.fillBox(-5, -5, -1, -1, 1); }, {}},
      {"a new mode", ScreenMode::text, [](Screen& s) { s.setMode(ScreenMode::graphics); }, all},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.setMode(c.mode);
    std::vector<std::uint64_t> before;
    // The snapshot follows setMode, because a mode change moves the versions of all rows.
    for (int row = 1; row <= Screen::rows; ++row) before.push_back(screen.rowVersion(row));
    std::uint64_t version = screen.version();
    c.apply(screen);
    EXPECT_EQ(changedRows(screen, before), c.rows) << c.change;
    // A changed row carries the screen's newest version, so a reader that keeps one number can
    // find the rows that are newer.
    for (int row : c.rows) EXPECT_EQ(screen.rowVersion(row), screen.version()) << c.change << ", row " << row;
    EXPECT_EQ(screen.version() != version, !c.rows.empty()) << c.change;
  }
}

// The changes since a version as (row, column) pairs; "unknown" when the screen no longer knows.
std::string changesSince(const Screen& screen, std::uint64_t version) {
  // No list at all means that the changes are no longer known, which differs from an empty list,
  // where nothing has changed.
  auto changes = screen.cellsChangedSince(version);
  if (!changes) return "unknown";
  std::string text;
  for (std::uint16_t place : *changes) {
    // A place is (row - 1) * maxColumns + column - 1, whatever the width of the current mode.
    text += "(" + std::to_string(place / Screen::maxColumns + 1) + "," + std::to_string(place % Screen::maxColumns + 1) + ")";
  }
  return text;
}

TEST(ChangedCells, OneCellChangesAreKeptInOrderAndLargerChangesForgetThem) {
  struct Case {
    const char* change;
    void (*apply)(Screen&);
    std::string since;
  };
  // The list follows the drawing order and keeps repeats. The box at x 17 to 18 stays in column 3,
  // while x 15 to 16 crosses from column 2 to 3 and is enough to lose the list.
  const Case cases[] = {
      {"nothing", [](Screen&) {}, ""},
      {"glyphs, one twice", [](Screen& s) { s.putGlyph(7, 3, 'A', 7); s.putGlyph(1, 40, 'B', 7); s.putGlyph(7, 3, ' ', 7); },
       "(7,3)(1,40)(7,3)"},
      {"a box inside one cell", [](Screen& s) { s.fillBox(17, 9, 18, 15, 2); }, "(2,3)"},
      {"a box over two cells", [](Screen& s) { s.fillBox(15, 9, 16, 9, 2); }, "unknown"},
      {"a glyph after a box over rows", [](Screen& s) { s.fillBox(0, 0, 319, 30, 1); s.putGlyph(9, 9, 'x', 7); },
       "unknown"},
      {"blank rows", [](Screen& s) { s.blankRows(3, 3, 7); }, "unknown"},
      {"a scroll", [](Screen& s) { s.scrollUp(7); }, "unknown"},
      {"more glyphs than are kept", [](Screen& s) { for (int n = 0; n < 300; ++n) s.putGlyph(5, n % 40 + 1, 'x', 7); },
       "unknown"},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.setMode(ScreenMode::graphics);
    std::uint64_t version = screen.version();
    c.apply(screen);
    EXPECT_EQ(changesSince(screen, version), c.since) << c.change;
    // Losing the list is not lasting: a reader that catches up to the current version gets exact
    // answers again.
    EXPECT_EQ(changesSince(screen, screen.version()), "") << c.change << ": nothing since the last version";
  }
}

TEST(ChangedCells, AVersionInTheMiddleGetsTheChangesAfterIt) {
  Screen screen;
  screen.setMode(ScreenMode::graphics);
  screen.putGlyph(2, 2, 'a', 7);
  std::uint64_t middle = screen.version();
  screen.putGlyph(3, 3, 'b', 7);
  screen.fillBox(0, 0, 7, 7, 1);
  EXPECT_EQ(changesSince(screen, middle), "(3,3)(1,1)");
  // One step back is the state before the glyph at (2, 2); two steps back lies before the mode
  // change, which altered more than one cell.
  EXPECT_EQ(changesSince(screen, middle - 2), "unknown") << "before the mode's clearing";
}

TEST_F(Keyboard, PollKeyNeverWaitsAndGivesKeysInOrder) {
  EXPECT_EQ(console.pollKey(), "");
  platform.typeEach({keys::up, "a", keys::escape});
  std::string up = console.pollKey();
  // The size has to be asserted before the two characters are read. An arrow key arrives as a 0
  // followed by its code.
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0], 0);
  EXPECT_EQ(up[1], 72);
  EXPECT_EQ(console.pollKey(), "a");
  EXPECT_EQ(console.pollKey(), "\x1b");
  EXPECT_EQ(console.pollKey(), "");
  EXPECT_EQ(platform.waitedSeconds(), 0);
}

TEST_F(Keyboard, PollKeyPresentsOnlyAChangedScreen) {
  console.pollKey();
  int first = platform.presents();
  EXPECT_EQ(first, 1) << "the first poll shows the screen";
  console.pollKey();
  console.pollKey();
  EXPECT_EQ(platform.presents(), first);
  console.putText("a");
  console.pollKey();
  // Several polls without a change add nothing, and one change adds exactly one present.
  EXPECT_EQ(platform.presents(), first + 1);
}

TEST_F(Keyboard, WaitKeyBlocksOnThePlatformUntilAKeyComes) {
  int idleCalls = 0;
  // Stands in for a player who presses a key only once the program is waiting.
  platform.whenIdle = [&](HeadlessPlatform& idle) {
    ++idleCalls;
    idle.type(keys::left);
  };
  platform.type("q");
  EXPECT_EQ(console.waitKey(), "q");
  EXPECT_EQ(idleCalls, 0) << "a buffered key needs no wait";
  EXPECT_EQ(console.waitKey(), keys::left);
  EXPECT_EQ(idleCalls, 1);
  platform.whenIdle = nullptr;
  // With no key buffered and nothing to supply one, the wait ends in an exception, so a script
  // that is too short fails instead of hanging.
  EXPECT_THROW(console.waitKey(), ScriptEnded);
}

}  // namespace
}  // namespace morvidan::testing
