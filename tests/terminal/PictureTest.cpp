/*
 * Checks how the emulated screen is turned into terminal cells and where the picture goes. lookOf
 * reduces one screen cell to a character, two colours and a blink flag, and visibleLook then makes
 * blanks that look the same compare equal. pictureRows decides whether 24 or 25 rows are shown;
 * placementFor takes such a count and centres the picture, or reports that it does not fit. The
 * last test covers the step from CGA colour numbers to curses ones.
 */
#include "terminal/Picture.h"

#include <gtest/gtest.h>

#include <string>

#include "console/Screen.h"

namespace morvidan {
namespace {

// The graphics screen with the field's earth box, as the game draws it first.
class GraphicsPicture : public ::testing::Test {
 protected:
  // Cells are 8 x 8 pixels and numbered from 1, so row 4 covers y 24 to 31 and column 3 covers x
  // 16 to 23. The box therefore fills rows 4 to 22 and columns 3 to 38 completely, and its pixel
  // column x = 15 spills into column 2.
  void SetUp() override {
    screen.setMode(ScreenMode::graphics);
    screen.clearAll();
    screen.fillBox(15, 24, 303, 175, 3);
  }
  Screen screen;
};

TEST_F(GraphicsPicture, BoxedCellsAreSolidBlocksOfTheirCentreColour) {
  // A solid block is a space whose background carries the colour; box colour 3 appears as 15.
  const CellLook white{U' ', 15, 15, false};
  EXPECT_EQ(lookOf(screen, 4, 3), white);    // top-left corner of the earth
  EXPECT_EQ(lookOf(screen, 22, 38), white);  // bottom-right corner
  EXPECT_EQ(lookOf(screen, 12, 20), white);
}

TEST_F(GraphicsPicture, CellsTheBoxOnlyGrazesShowTheirGlyph) {
  // Column 2 holds only the box's leftmost pixel column, away from its centre.
  const CellLook blank{U' ', 15, 0, false};
  // Column 2 covers x 8 to 15, so one of its eight pixel columns is coloured and the cell still
  // counts as blank.
  EXPECT_EQ(lookOf(screen, 10, 2), blank);
  EXPECT_EQ(lookOf(screen, 3, 10), blank);   // above the box
  EXPECT_EQ(lookOf(screen, 23, 10), blank);  // below it
  EXPECT_EQ(lookOf(screen, 10, 39), blank);  // right of it
}

TEST_F(GraphicsPicture, APrintedGlyphReplacesTheBlock) {
  screen.putGlyph(10, 5, 4, 3);
  // The background falls back to 0: the glyph's cell no longer shows the earth that was there,
  // while the next cell keeps its block.
  EXPECT_EQ(lookOf(screen, 10, 5), (CellLook{U'\u2666', 15, 0, false}));
  EXPECT_EQ(lookOf(screen, 10, 6), (CellLook{U' ', 15, 15, false}));
}

TEST_F(GraphicsPicture, BoxColoursFollowThePalette) {
  // Each box covers exactly one cell of row 1. Colours 1 and 2 become 11 and 13, and a box of
  // colour 0 looks just like an empty cell.
  screen.fillBox(0, 0, 7, 7, 1);
  screen.fillBox(8, 0, 15, 7, 2);
  screen.fillBox(16, 0, 23, 7, 0);
  EXPECT_EQ(lookOf(screen, 1, 1), (CellLook{U' ', 11, 11, false}));
  EXPECT_EQ(lookOf(screen, 1, 2), (CellLook{U' ', 13, 13, false}));
  EXPECT_EQ(lookOf(screen, 1, 3), (CellLook{U' ', 15, 0, false}));
}

TEST(TextPicture, ColoursAndBlinkingComeFromTheCell) {
  Screen screen;
  screen.setMode(ScreenMode::text);
  struct Case {
    int colour;
    int foreground;
    bool blink;
  };
  // Adding 16 to a colour makes it blink: 23 is 16 + 7, so it shows foreground 7 with the blink
  // flag set.
  const Case cases[] = {{0, 0, false}, {7, 7, false}, {9, 9, false}, {15, 15, false},
                        {16, 0, true}, {23, 7, true}, {31, 15, true}};
  int column = 1;
  for (const Case& c : cases) {
    screen.putGlyph(5, column, 'A', static_cast<std::uint8_t>(c.colour));
    EXPECT_EQ(lookOf(screen, 5, column), (CellLook{U'A', c.foreground, 0, c.blink})) << c.colour;
    ++column;
  }
}

TEST(TextPicture, ControlBytesInTextShowAsGlyphs) {
  Screen screen;
  screen.setMode(ScreenMode::text);
  // A terminal that received these first four bytes raw would clear its screen. Here each byte is
  // put into a cell of its own, so ESC becomes an arrow in column 1, BEL a bullet in column 5 and
  // CR a note in column 6.
  const char name[] = "\x1b[2J\x07\x0d";
  for (int index = 0; name[index] != '\0'; ++index) {
    screen.putGlyph(1, index + 1, static_cast<std::uint8_t>(name[index]), 7);
  }
  EXPECT_EQ(lookOf(screen, 1, 1).character, U'\u2190');
  EXPECT_EQ(lookOf(screen, 1, 2).character, U'[');
  EXPECT_EQ(lookOf(screen, 1, 5).character, U'\u2022');
  EXPECT_EQ(lookOf(screen, 1, 6).character, U'\u266A');
}

TEST(VisibleLook, BlanksOfOneBackgroundLookAlike) {
  // A space shows no ink, so its foreground is set to 7 and its blinking is dropped, while the
  // background stays because it can be seen.
  EXPECT_EQ(visibleLook({U' ', 15, 0, false}), (CellLook{U' ', 7, 0, false}));
  EXPECT_EQ(visibleLook({U' ', 3, 0, true}), (CellLook{U' ', 7, 0, false}));
  EXPECT_EQ(visibleLook({U' ', 11, 11, false}), (CellLook{U' ', 7, 11, false}));
  EXPECT_EQ(visibleLook({U'A', 15, 0, true}), (CellLook{U'A', 15, 0, true}));
  // The no-break space is a different character and passes through unchanged.
  EXPECT_EQ(visibleLook({U'\u00A0', 15, 0, false}), (CellLook{U'\u00A0', 15, 0, false}));
}

TEST(Placement, PictureAtTopLeftCentredOrTooSmall) {
  struct Case {
    int rows, columns, pictureRows;
    Placement expected;
  };
  // The margins are half the spare room, rounded down, for a picture 80 columns wide. For 50 x 200
  // and 24 rows that is (50 - 24) / 2 = 13 and (200 - 80) / 2 = 60. If either direction is too
  // small, both margins are 0 and the row count is still reported.
  const Case cases[] = {
      {24, 80, 24, {true, 0, 0, 24}},    {25, 80, 24, {true, 0, 0, 24}},  {26, 81, 24, {true, 1, 0, 24}},
      {50, 200, 24, {true, 13, 60, 24}}, {23, 80, 24, {false, 0, 0, 24}}, {24, 79, 24, {false, 0, 0, 24}},
      {25, 80, 25, {true, 0, 0, 25}},    {27, 82, 25, {true, 1, 1, 25}},  {50, 200, 25, {true, 12, 60, 25}},
      {24, 80, 25, {false, 0, 0, 25}},   {25, 79, 25, {false, 0, 0, 25}}, {0, 0, 24, {false, 0, 0, 24}},
  };
  for (const Case& c : cases) {
    Placement place = placementFor(c.rows, c.columns, c.pictureRows);
    const std::string where = std::to_string(c.rows) + "x" + std::to_string(c.columns) + " for " +
                              std::to_string(c.pictureRows) + " rows";
    EXPECT_EQ(place.fits, c.expected.fits) << where;
    EXPECT_EQ(place.top, c.expected.top) << where;
    EXPECT_EQ(place.left, c.expected.left) << where;
    EXPECT_EQ(place.rows, c.expected.rows) << where;
  }
}

// The captions' rows go under the picture's shown rows, and the picture with them is centred.
TEST(Placement, RowsBelowThePictureTakeTheirRoom) {
  struct Case {
    int rows, columns, pictureRows, below;
    Placement expected;
    const char* message;
  };
  // The rows below count towards the height needed but not towards Placement::rows. With 31 rows,
  // a picture of 25 and 2 below leave 4 spare, so top is 2. The message names the same total, 25 +
  // 2 = 27.
  const Case cases[] = {
      {26, 80, 24, 2, {true, 0, 0, 24}, "Please enlarge the terminal to 80x26"},
      {25, 80, 24, 2, {false, 0, 0, 24}, "Please enlarge the terminal to 80x26"},
      {27, 80, 25, 2, {true, 0, 0, 25}, "Please enlarge the terminal to 80x27"},
      {26, 80, 25, 2, {false, 0, 0, 25}, "Please enlarge the terminal to 80x27"},
      {31, 100, 25, 2, {true, 2, 10, 25}, "Please enlarge the terminal to 80x27"},
      {31, 100, 24, 2, {true, 2, 10, 24}, "Please enlarge the terminal to 80x26"},
      {25, 80, 25, 0, {true, 0, 0, 25}, "Please enlarge the terminal to 80x25"},
      {24, 80, 24, 0, {true, 0, 0, 24}, "Please enlarge the terminal to 80x24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns) + " for " + std::to_string(c.pictureRows) +
                 " with " + std::to_string(c.below));
    Placement place = placementFor(c.rows, c.columns, c.pictureRows, c.below);
    EXPECT_EQ(place.fits, c.expected.fits);
    EXPECT_EQ(place.top, c.expected.top);
    EXPECT_EQ(place.left, c.expected.left);
    EXPECT_EQ(place.rows, c.expected.rows);
    EXPECT_EQ(tooSmallMessage(c.pictureRows, c.below), c.message);
  }
}

TEST(Placement, TheLastRowIsShownOnlyWhileSomethingStandsThere) {
  struct Case {
    const char* what;
    ScreenMode mode;
    int glyph, colour;  // put on row 25, column 7; glyph 0 for nothing
    int box;            // colour of a box over row 25's pixels; -1 for none
    int rows;
  };
  // What counts is what can be seen, not what was written: blanks in another ink and a black box
  // leave the row hidden.
  const Case cases[] = {
      {"an empty start-up screen", ScreenMode::startUp, 0, 7, -1, 24},
      {"a letter on the start-up screen", ScreenMode::startUp, 'A', 7, -1, 25},
      {"a blank in another ink", ScreenMode::text, ' ', 14, -1, 24},
      {"an invisible blinking blank", ScreenMode::text, ' ', 23, -1, 24},
      {"a letter on the text screen", ScreenMode::text, 'K', 15, -1, 25},
      {"a glyph on the graphics screen", ScreenMode::graphics, 4, 3, -1, 25},
      {"a box on the graphics screen", ScreenMode::graphics, 0, 3, 2, 25},
      {"a black box on the graphics screen", ScreenMode::graphics, 0, 3, 0, 24},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.setMode(c.mode);
    screen.clearAll();
    // The rows above never count.
    screen.putGlyph(24, 7, 'X', 3);
    if (c.glyph != 0) screen.putGlyph(25, 7, static_cast<std::uint8_t>(c.glyph), static_cast<std::uint8_t>(c.colour));
    // y 192 to 199 is row 25 and x 40 to 47 is column 6, so the box fills one whole cell there.
    if (c.box >= 0) screen.fillBox(40, 192, 47, 199, static_cast<std::uint8_t>(c.box));
    EXPECT_EQ(pictureRows(screen), c.rows) << c.what;
  }
}

TEST(Placement, FortyColumnCellsAreTwoTerminalColumnsWide) {
  Screen screen;
  // A freshly built Screen has cells one column wide. In the modes below, 40 cells of width 2 fill
  // the same 80 columns.
  EXPECT_EQ(cellWidth(screen), 1);
  screen.setMode(ScreenMode::text);
  EXPECT_EQ(cellWidth(screen), 2);
  screen.setMode(ScreenMode::graphics);
  EXPECT_EQ(cellWidth(screen), 2);
}

TEST(CursesColours, CgaOrderBecomesCursesOrder) {
  struct Case {
    int cga, colours, curses;
    bool bold;
  };
  // CGA keeps blue in bit 0 and red in bit 2, curses the other way round, so these bits swap: 3
  // (011) becomes 6 (110). Bit 3 means bright and stays when there are 16 colours or more, so 9
  // becomes 12. With 8 colours it is taken off and asked for as bold: 11 becomes 6 with bold.
  const Case cases[] = {
      {0, 256, 0, false},  {1, 256, 4, false},  {3, 256, 6, false}, {4, 256, 1, false},
      {6, 256, 3, false},  {7, 256, 7, false},  {9, 256, 12, false}, {11, 16, 14, false},
      {15, 16, 15, false}, {11, 8, 6, true},    {15, 8, 7, true},   {7, 8, 7, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cursesColour(c.cga, c.colours), c.curses) << c.cga << " of " << c.colours;
    EXPECT_EQ(needsBold(c.cga, c.colours), c.bold) << c.cga << " of " << c.colours;
  }
}

}  // namespace
}  // namespace morvidan
