/*
 * Checks what the console's printing calls do to the cursor, the text rows and the pixels.
 * Printing scrolls rows 1 to 24, while row 25 stays in place. A glyph in column 40 leaves the
 * cursor there in a pending state, and the line end is made only when something more is printed.
 * An item too long for the rest of its row starts on the next one. Most tests place the cursor,
 * print, and compare row, column and pending state, with marked or filled rows to show stray
 * scrolls and blanks.
 */
#include <ostream>
#include <string>
#include <tuple>

#include "console/ConsoleFixture.h"
#include "console/Font.h"

namespace morvidan::testing {
namespace {

using Printing = ConsoleFixture;

// Marks rows 1, 2 and 25 so that a scroll shows in all three.
void markRows(Console& console) {
  console.moveCursor(1, 1);
  console.putText("first");
  console.moveCursor(2, 1);
  console.putText("second");
  console.moveCursor(25, 1);
  console.putText("bottom");
}

TEST_F(Printing, LineEndAboveRow24OnlyMovesTheCursor) {
  console.setTextScreen();
  markRows(console);
  for (int row : {1, 12, 23}) {
    console.moveCursor(row, 7);
    console.putLine();
    EXPECT_EQ(cursor(), std::make_tuple(row + 1, 1, false)) << "from row " << row;
  }
  EXPECT_EQ(textAt(1, 1, 5), "first");
  EXPECT_EQ(textAt(25, 1, 6), "bottom");
}

TEST_F(Printing, LineEndOnRows24And25ScrollsRows1To24AndKeepsRow25) {
  for (int row : {24, 25}) {
    // Set anew in each pass, so the second starts from a fresh screen and not from the scrolled
    // one.
    console.setTextScreen();
    markRows(console);
    console.moveCursor(24, 1);
    console.putText("last");
    console.moveCursor(row, 10);
    console.putLine();
    EXPECT_EQ(cursor(), std::make_tuple(24, 1, false)) << "from row " << row;
    EXPECT_EQ(textAt(1, 1, 6), "second");
    // Row 24 moves up to 23 whether the line end is made on row 24 or 25, and the cursor lands on
    // row 24 in both cases.
    EXPECT_EQ(textAt(23, 1, 4), "last");
    EXPECT_EQ(screen().rowText(24), std::string(40, ' '));
    EXPECT_EQ(textAt(25, 1, 6), "bottom");
  }
}

TEST_F(Printing, ScrollOnTheGraphicsScreenMovesThePixels) {
  console.setGraphicsScreen();
  markRows(console);
  console.moveCursor(24, 1);
  console.putText("Z");
  console.drawBox(0, 199, 319, 199, 2);
  console.putLine("");
  const std::uint8_t* zed = glyphRows('Z');
  for (int line = 0; line < 8; ++line)
    for (int bit = 0; bit < 8; ++bit) {
      std::uint8_t expected = (zed[line] & (0x80 >> bit)) ? 3 : 0;
      EXPECT_EQ(screen().pixel(bit, 22 * 8 + line), expected) << "row 23, line " << line << ", bit " << bit;
      EXPECT_EQ(screen().pixel(bit, 23 * 8 + line), 0) << "row 24 is blank";
    }
  EXPECT_EQ(textAt(1, 1, 6), "second");
  EXPECT_EQ(screen().pixel(100, 199), 2) << "row 25 keeps its pixels";
}

TEST_F(Printing, FortyCharactersFillTheRowAndTheFortyFirstContinuesBelow) {
  console.setTextScreen();
  markRows(console);
  const std::string full(40, 'x');
  console.moveCursor(24, 1);
  console.putText(full);
  // The line end is put off, so a full row 24 can stand without a scroll. The "y" below first
  // makes that line end, which scrolls the full row up to 23, and then lands in column 1.
  EXPECT_EQ(cursor(), std::make_tuple(24, 40, true));
  EXPECT_EQ(textAt(1, 1, 5), "first") << "a full row does not scroll";
  console.putText("y");
  EXPECT_EQ(cursor(), std::make_tuple(24, 2, false));
  EXPECT_EQ(screen().rowText(23), full);
  EXPECT_EQ(textAt(24, 1, 2), "y ");
  EXPECT_EQ(textAt(1, 1, 6), "second");
}

TEST_F(Printing, FortyOneCharactersFromColumnOneContinueWithoutALineEndFirst) {
  console.setTextScreen();
  console.moveCursor(5, 1);
  // An item longer than a row would not fit on the next one either. From column 1 it is printed at
  // once and broken after 40 characters.
  console.putText(std::string(40, 'a') + "b");
  EXPECT_EQ(screen().rowText(5), std::string(40, 'a'));
  EXPECT_EQ(textAt(6, 1, 2), "b ");
  EXPECT_EQ(cursor(), std::make_tuple(6, 2, false));
}

// An item printed from a column of row 5, with the place where its first character must appear.
// Row 6 as the expected row means that the item was moved down whole.
struct FitCase {
  int column;
  std::string item;
  int row;  // where the item's first character lands
  int startColumn;
  friend std::ostream& operator<<(std::ostream& out, const FitCase& fit) {
    return out << fit.item.size() << " characters from column " << fit.column;
  }
};

class FitTest : public ConsoleFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitTest, AnItemThatDoesNotFitStartsOnTheNextRow) {
  const FitCase& fit = GetParam();
  console.setTextScreen();
  console.moveCursor(5, fit.column);
  console.putText(fit.item);
  EXPECT_EQ(textAt(fit.row, fit.startColumn, 1), fit.item.substr(0, 1));
  if (fit.row == 6) {
    // The line end in front of a moved item prints nothing, so no part of the item may be left
    // behind on row 5.
    EXPECT_EQ(screen().rowText(5), std::string(40, ' '));
  }
}

// An item fits if its last character lands in column 40 or before. Seven characters from column 34
// end at 34 + 7 - 1 = 40 and stay; from column 35 they would end at 41 and move. Sixty characters
// fit on no row, but from column 1 they start where they are.
INSTANTIATE_TEST_SUITE_P(Items, FitTest,
                         ::testing::Values(FitCase{34, "1234567", 5, 34}, FitCase{35, "1234567", 6, 1},
                                           FitCase{40, "a", 5, 40}, FitCase{40, "ab", 6, 1},
                                           FitCase{1, std::string(60, 'q'), 5, 1}));

TEST_F(Printing, NumbersCountWithTheirTrailingBlank) {
  console.setTextScreen();
  // The printed item is " 12345 ", seven characters with the sign's blank and the trailing one.
  // From column 35 it would reach column 41, so it moves to row 6. From column 34, further down,
  // it ends in column 40 and leaves the cursor pending.
  console.moveCursor(5, 35);
  console.putNumber(12345);
  EXPECT_EQ(textAt(6, 1, 7), " 12345 ");
  EXPECT_EQ(cursor(), std::make_tuple(6, 8, false));
  console.moveCursor(8, 34);
  console.putNumber(12345);
  EXPECT_EQ(textAt(8, 34, 7), " 12345 ");
  EXPECT_EQ(cursor(), std::make_tuple(8, 40, true));
}

TEST_F(Printing, PutNumberPrintsTheTextAndOneBlank) {
  console.setTextScreen();
  console.putNumber(-1);
  console.putNumberLine(0.5f);
  EXPECT_EQ(textAt(1, 1, 8), "-1  .5  ");
  EXPECT_EQ(cursor(), std::make_tuple(2, 1, false));
}

TEST_F(Printing, ControlCharactersCountInTheFitTest) {
  console.setTextScreen();
  console.moveCursor(5, 39);
  // The bells take no column, yet the fit test counts three characters from column 39, which would
  // reach column 41. So a line end comes first and the cursor rests at the start of row 6.
  console.putText("\a\a\a");
  EXPECT_EQ(platform.beeps(), 3);
  EXPECT_EQ(cursor(), std::make_tuple(6, 1, false));
}

TEST_F(Printing, GlyphCodesDrawAndTheBellOnlyBeeps) {
  console.setTextScreen();
  // The length is passed because the string holds a byte 0, at which it would otherwise end. Of
  // the nine codes only the bell draws nothing, so eight glyphs bring the cursor to column 9.
  console.putText(std::string("\x04\x08\x0f\x10\x11\a\x00\x1b\xff", 9));
  EXPECT_EQ(textAt(1, 1, 8), std::string("\x04\x08\x0f\x10\x11\x00\x1b\xff", 8));
  EXPECT_EQ(platform.beeps(), 1);
  EXPECT_EQ(cursor(), std::make_tuple(1, 9, false));
}

TEST_F(Printing, APendingCursorMakesTheLineEndBeforeTheNextGlyph) {
  console.setTextScreen();
  console.moveCursor(3, 40);
  console.putText("a");
  EXPECT_EQ(cursor(), std::make_tuple(3, 40, true));
  console.putText("b");
  EXPECT_EQ(textAt(4, 1, 1), "b");
  console.moveCursor(3, 40);
  console.putText("c");
  // The cursor already stands at this row and column; the call still matters because it drops the
  // postponed line end.
  console.moveCursor(3, 40);
  EXPECT_FALSE(console.cursorPending()) << "moveCursor clears the pending state";
}

TEST_F(Printing, LineFeedAndCarriageReturnAreLineEnds) {
  console.setTextScreen();
  console.putText("ab\ncd\ref");
  EXPECT_EQ(textAt(1, 1, 3), "ab ");
  EXPECT_EQ(textAt(2, 1, 3), "cd ");
  EXPECT_EQ(textAt(3, 1, 3), "ef ");
}

TEST_F(Printing, HomeAndFormFeed) {
  console.setTextScreen();
  markRows(console);
  console.moveCursor(10, 10);
  console.putText("\x0b");
  // Code 11 moves the cursor to the top left corner and changes no text. Code 12, tried below,
  // also blanks rows 1 to 24, but leaves row 25.
  EXPECT_EQ(cursor(), std::make_tuple(1, 1, false));
  EXPECT_EQ(textAt(1, 1, 5), "first") << "home draws nothing";
  console.moveCursor(10, 10);
  console.putText("\x0c");
  EXPECT_EQ(cursor(), std::make_tuple(1, 1, false));
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(screen().rowText(row), std::string(40, ' ')) << "row " << row;
  EXPECT_EQ(textAt(25, 1, 6), "bottom");
}

TEST_F(Printing, FormFeedOnTheGraphicsScreenBlanksThePixelsOfRows1To24) {
  console.setGraphicsScreen();
  console.drawBox(0, 0, 319, 199, 1);
  console.putText("\x0c");
  EXPECT_EQ(screen().pixel(0, 0), 0);
  EXPECT_EQ(screen().pixel(319, 191), 0);
  EXPECT_EQ(screen().pixel(0, 192), 1);
}

TEST_F(Printing, TabGoesToTheNextStopPrintingAtLeastOneBlank) {
  struct Case {
    int column;
    int row;  // where the cursor ends
    int endColumn;
    bool pending;
  };
  // The stops are columns 1, 9, 17, 25 and 33. From column 8 a tab prints one blank, from column 9
  // eight. Behind column 33 the next stop would be 41, so the blanks run through column 40 and the
  // cursor is left pending there.
  for (Case tab : {Case{1, 5, 9, false}, Case{8, 5, 9, false}, Case{9, 5, 17, false}, Case{30, 5, 33, false},
                   Case{33, 5, 40, true}, Case{40, 5, 40, true}}) {
    console.setTextScreen();
    console.moveCursor(5, 1);
    // The row is filled so that the printed blanks show against the x characters, and one blank
    // too many would erase the x at the stop.
    console.putText(std::string(40, 'x'));
    console.moveCursor(5, tab.column);
    console.putText("\t");
    EXPECT_EQ(cursor(), std::make_tuple(tab.row, tab.endColumn, tab.pending)) << "from column " << tab.column;
    // The last column that was blanked: a pending cursor stands on it, any other cursor stands one
    // column behind it.
    int last = tab.pending ? 40 : tab.endColumn - 1;
    EXPECT_EQ(textAt(5, tab.column, last - tab.column + 1), std::string(last - tab.column + 1, ' '));
    if (!tab.pending) {
      EXPECT_EQ(textAt(5, tab.endColumn, 1), "x") << "from column " << tab.column;
    }
  }
}

TEST_F(Printing, TabFromAPendingCursorStartsTheNextRow) {
  console.setTextScreen();
  console.moveCursor(5, 1);
  console.putText(std::string(40, 'x'));
  console.moveCursor(6, 1);
  console.putText(std::string(40, 'x'));
  console.moveCursor(5, 40);
  console.putText("a");
  console.putText("\t");
  // The postponed line end comes first and leads to column 1 of row 6. The tab then prints eight
  // blanks from there, not from column 40.
  EXPECT_EQ(cursor(), std::make_tuple(6, 9, false));
  EXPECT_EQ(textAt(5, 39, 2), "xa");
  EXPECT_EQ(textAt(6, 1, 9), "        x");
}

struct MoveCase {
  int row;
  int column;
  char code;
  int endRow;
  int endColumn;
  friend std::ostream& operator<<(std::ostream& out, const MoveCase& move) {
    static constexpr const char* names[] = {"right", "left", "up", "down"};
    // The index is valid only for codes 28 to 31, in the order of the names above.
    return out << names[move.code - 28] << " from (" << move.row << ", " << move.column << ")";
  }
};

class CursorCodeTest : public ConsoleFixture, public ::testing::WithParamInterface<MoveCase> {};

// One cursor code is printed and must move the cursor without drawing or scrolling. The rows
// marked beforehand show a scroll, and row 10, where many of the cases start, must stay blank.
TEST_P(CursorCodeTest, MovesInsideRows1To24AndNeverScrolls) {
  const MoveCase& move = GetParam();
  console.setTextScreen();
  markRows(console);
  console.moveCursor(move.row, move.column);
  console.putText(std::string(1, move.code));
  EXPECT_EQ(console.cursorRow(), move.endRow);
  EXPECT_EQ(console.cursorColumn(), move.endColumn);
  EXPECT_EQ(textAt(1, 1, 5), "first");
  EXPECT_EQ(textAt(25, 1, 6), "bottom");
  EXPECT_EQ(screen().rowText(10), std::string(40, ' '));
}

constexpr char right = 28;
constexpr char left = 29;
constexpr char up = 30;
constexpr char down = 31;

// In rows 1 to 24 a sideways step past the edge goes on in the neighbouring row: right from (10,
// 40) leads to (11, 1), left from (10, 1) to (9, 40). At the corners (1, 1) and (24, 40) the
// cursor stays. Row 25 is closed off: up and down do nothing there, and left and right stop at its
// edges.
INSTANTIATE_TEST_SUITE_P(
    Codes, CursorCodeTest,
    ::testing::Values(MoveCase{10, 5, right, 10, 6}, MoveCase{10, 5, left, 10, 4}, MoveCase{10, 5, up, 9, 5},
                      MoveCase{10, 5, down, 11, 5}, MoveCase{10, 40, right, 11, 1}, MoveCase{10, 1, left, 9, 40},
                      MoveCase{1, 1, left, 1, 1}, MoveCase{1, 5, up, 1, 5}, MoveCase{24, 40, right, 24, 40},
                      MoveCase{24, 5, down, 24, 5}, MoveCase{25, 5, up, 25, 5}, MoveCase{25, 5, down, 25, 5},
                      MoveCase{25, 5, right, 25, 6}, MoveCase{25, 5, left, 25, 4}, MoveCase{25, 40, right, 25, 40},
                      MoveCase{25, 1, left, 25, 1}));

struct TabCase {
  int fromColumn;
  int target;
  int row;  // the cursor's row afterwards, from row 5
  int column;
  friend std::ostream& operator<<(std::ostream& out, const TabCase& tab) {
    return out << "tabTo(" << tab.target << ") from column " << tab.fromColumn;
  }
};

class TabToTest : public ConsoleFixture, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabToTest, PrintsBlanksUpToTheColumn) {
  const TabCase& tab = GetParam();
  console.setTextScreen();
  for (int row : {5, 6}) {
    console.moveCursor(row, 1);
    // Both rows are filled because the target may lie on either, and the x characters show exactly
    // which columns were blanked.
    console.putText(std::string(40, 'x'));
  }
  console.moveCursor(5, tab.fromColumn);
  console.tabTo(tab.target);
  EXPECT_EQ(cursor(), std::make_tuple(tab.row, tab.column, false));
  // If a line end was needed, the blanks begin in column 1 of row 6; otherwise they begin at the
  // cursor's old column.
  int firstBlank = tab.row == 5 ? tab.fromColumn : 1;
  EXPECT_EQ(textAt(tab.row, firstBlank, tab.column - firstBlank), std::string(tab.column - firstBlank, ' '));
  EXPECT_EQ(textAt(tab.row, tab.column, 1), "x") << "nothing printed in the target column";
  if (tab.row == 6) {
    EXPECT_EQ(textAt(5, tab.fromColumn, 1), "x") << "the line end prints nothing";
  }
}

// Targets below 1 count as 1, and those beyond 40 wrap around by the width: 45 and 85 both mean
// column 5. A target to the left of the cursor needs a line end first, so tabTo(23) from column 30
// ends in row 6. A target equal to the cursor's column prints nothing.
INSTANTIATE_TEST_SUITE_P(Targets, TabToTest,
                         ::testing::Values(TabCase{30, 23, 6, 23}, TabCase{10, 10, 5, 10}, TabCase{3, 20, 5, 20},
                                           TabCase{5, 0, 6, 1}, TabCase{5, -7, 6, 1}, TabCase{1, 0, 5, 1},
                                           TabCase{1, 41, 5, 1}, TabCase{1, 45, 5, 5}, TabCase{1, 85, 5, 5}));

TEST_F(Printing, TabToFromAPendingCursorMakesALineEnd) {
  console.setTextScreen();
  console.moveCursor(5, 40);
  console.putText("a");
  // The target equals the cursor's column, which would normally print nothing. The row is full,
  // though, so the pending line end is made and 39 blanks lead to column 40 of row 6.
  console.tabTo(40);
  EXPECT_EQ(cursor(), std::make_tuple(6, 40, false));
}

}  // namespace
}  // namespace morvidan::testing
