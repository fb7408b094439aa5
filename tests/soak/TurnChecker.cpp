/*
 * Checks the game state and the screen against the rules of the field and returns the first broken
 * rule as text, or nullopt when all hold. The first check of a game tests the freshly generated
 * field and keeps it as the baseline. Later checks compare with that baseline and with the money,
 * gold and miner's place remembered from the turn before. So check has to be called once for each
 * key wait of play, in order, with the key that was sent last.
 */
#include "soak/TurnChecker.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "headless/Headless.h"

namespace morvidan::soak {

namespace {

// Bounds of the cells the miner can dig, both ends included. Row 4 is earth as well but lies
// outside them.
constexpr int firstDigColumn = 3;
constexpr int lastDigColumn = 33;
constexpr int firstDigRow = 5;
constexpr int lastDigRow = 22;
constexpr int cellSize = 8;

bool inDiggingArea(int column, int row) {
  return column >= firstDigColumn && column <= lastDigColumn && row >= firstDigRow && row <= lastDigRow;
}

bool inShaft(int column, int row) { return column >= 34 && column <= 36 && row >= 4 && row <= 22; }

std::string cellName(int column, int row) {
  std::ostringstream text;
  text << "(column " << column << ", row " << row << ")";
  return text.str();
}


int countInGrid(const Grid& grid, int code) {
  int count = 0;
  for (int column = 0; column < Grid::columns; ++column) {
    for (int row = 0; row < Grid::rows; ++row) count += grid(column, row) == code ? 1 : 0;
  }
  return count;
}

// The corners and the middle of the cell: a glyph printed over the box since
// would also have cleared the boxed mark.
bool cellFilled(const Screen& screen, int row, int column) {
  // Columns and rows count from 1 and pixels from 0: column 3, row 5 starts at pixel (16, 32).
  const int left = (column - 1) * cellSize;
  const int top = (row - 1) * cellSize;
  const std::uint8_t fill = screen.pixel(left, top);
  // Pixel value 0 is taken as not filled, so a blank cell cannot pass as earth just because its
  // pixels agree.
  if (fill == 0) return false;
  for (const auto& [x, y] : {std::pair{cellSize - 1, 0}, {0, cellSize - 1}, {cellSize - 1, cellSize - 1}, {3, 4}}) {
    if (screen.pixel(left + x, top + y) != fill) return false;
  }
  return true;
}

// Rock looks different in the right wall, column 39; codes without a case of their own are drawn
// as the character of the same number.
char expectedGlyph(int code, int column) {
  switch (code) {
    case cell::rock:
      return column == 39 ? '<' : '#';
    case cell::leftWall:
      return '>';
    default:
      return static_cast<char>(code);
  }
}

// The cage and its top mark cover these cells of the shaft.
bool underCage(const GameState& state, int column, int row) {
  return column >= 34 && column <= 36 && (row == state.liftRow || row == state.liftRow - 1);
}

}  // namespace

// The flag alone is not enough: glyph 4 must also stand in the middle column of the shaft on the
// lift's row. Otherwise the miner is judged as being on foot.
bool riding(const GameState& state, const Screen& screen) {
  return state.minerInLift && screen.cell(state.liftRow, 35).glyph == 4;
}

// On foot the miner may be at column 27 of row 2, on columns 27 to 33 of row 3, or in the digging
// area. Row 4 and the shaft are not allowed.
bool minerPlaceAllowed(const GameState& state) {
  const int column = state.minerCol;
  const int row = state.minerRow;
  if (row == 2 && column == 27) return true;
  if (row == 3 && column >= 27 && column <= 33) return true;
  return inDiggingArea(column, row);
}

// Screen cells are addressed by row then column, grid cells by column then row; swapping them here
// would compare the wrong cells.
bool cellShowsCode(const Screen& screen, int row, int column, int code) {
  const Cell& shown = screen.cell(row, column);
  if (code == cell::earth) return shown.boxed && cellFilled(screen, row, column);
  return !shown.boxed && shown.glyph == static_cast<std::uint8_t>(expectedGlyph(code, column));
}

std::optional<std::string> TurnChecker::check(const Game& game, const std::string& keyBefore) {
  const GameState& state = game.state;
  // minerRow_ still holds the row of the turn before. A key that pushes against the top or bottom
  // edge while the miner is on a deposit counts that deposit once more, though no further deposit
  // leaves the grid.
  const bool againstEdge = (keyBefore == keys::up && minerRow_ == 5) || (keyBefore == keys::down && minerRow_ == 22);
  if (started_ && onDeposit_ && againstEdge) ++depositsDugTwice_;
  if (!started_) {
    if (auto broken = checkFreshGame(state)) return broken;
    generated_ = state.grid;
    money_ = state.money;
    goldOunces_ = state.goldOunces;
    // The trap may have been used before play, as when the score file had to be created; only a
    // change after this point is an error.
    trapUsedBefore_ = game.console.trap().handling();
    depositsDugTwice_ = 0;
    started_ = true;
  }
  if (game.console.trap().handling() != trapUsedBefore_) return "a run-time error reached the error trap during play";
  const bool inCage = riding(state, game.console.screen());
  if (!inCage && !minerPlaceAllowed(state)) return "the miner stands on " + cellName(state.minerCol, state.minerRow);
  if (auto broken = checkFixedCells(state)) return broken;
  if (auto broken = checkCounters(state, inCage)) return broken;
  if (auto broken = checkMoney(state)) return broken;
  if (auto broken = checkScreen(state, game.console.screen(), inCage)) return broken;
  // The remembered values move on only after every check, since checkMoney needs those of the turn
  // before.
  money_ = state.money;
  goldOunces_ = state.goldOunces;
  onDeposit_ = !inCage && state.grid(state.minerCol, state.minerRow) == cell::deposit;
  minerRow_ = state.minerRow;
  return std::nullopt;
}

std::optional<std::string> TurnChecker::checkFreshGame(const GameState& state) const {
  const Grid& grid = state.grid;
  if (state.money != 500 || state.goldOunces != 0) return "a game starts with money or gold already changed";
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 38; ++column) {
      if (grid(column, row) != cell::open) return "the surface is not open at " + cellName(column, row);
    }
  }
  for (int row = 4; row <= 22; ++row) {
    if (grid(2, row) != cell::leftWall || grid(39, row) != cell::rock)
      return "a wall is missing on row " + std::to_string(row);
    for (int column = 37; column <= 38; ++column) {
      if (grid(column, row) != cell::earth) return "the earth beside the shaft is not earth at " + cellName(column, row);
    }
  }
  for (int column = 2; column <= 39; ++column) {
    // The border alternates by column: column 2 is even, column 39 odd.
    const int border = column % 2 == 0 ? cell::borderEven : cell::borderOdd;
    if (grid(column, 23) != border) return "the bottom border is wrong at " + cellName(column, 23);
  }
  for (int column = 3; column <= 33; ++column) {
    if (grid(column, 4) != cell::earth) return "row 4 is not earth at " + cellName(column, 4);
  }
  return std::nullopt;
}

// Everything outside the digging area and the shaft keeps its generated code.
std::optional<std::string> TurnChecker::checkFixedCells(const GameState& state) const {
  for (int column = 0; column < Grid::columns; ++column) {
    for (int row = 0; row < Grid::rows; ++row) {
      const int code = state.grid(column, row);
      if (inShaft(column, row)) {
        // The shaft may change during play, but only between open and water.
        if (code != cell::open && code != cell::water)
          return "the shaft holds code " + std::to_string(code) + " at " + cellName(column, row);
      } else if (!inDiggingArea(column, row) && code != generated_(column, row)) {
        return "a fixed cell changed to code " + std::to_string(code) + " at " + cellName(column, row);
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> TurnChecker::checkCounters(const GameState& state, bool riding) const {
  // Only the digging area counts; the earth of row 4 and beside the shaft is not part of
  // cellsLeft.
  int earthCells = 0;
  for (int column = firstDigColumn; column <= lastDigColumn; ++column) {
    for (int row = firstDigRow; row <= lastDigRow; ++row) earthCells += state.grid(column, row) == cell::earth ? 1 : 0;
  }
  const bool onFoot = !riding && inDiggingArea(state.minerCol, state.minerRow);
  // The cell under the miner keeps its code in the grid while the counters already treat it as
  // dug, so it is taken off below. In the cage or on the surface nothing is taken off, which open
  // stands for.
  const int underMiner = onFoot ? state.grid(state.minerCol, state.minerRow) : cell::open;
  const int expectedCellsLeft = earthCells - (underMiner == cell::earth ? 1 : 0);
  if (state.cellsLeft != expectedCellsLeft) {
    return "cellsLeft is " + std::to_string(state.cellsLeft) + " but the digging area holds " +
           std::to_string(expectedCellsLeft) + " undug earth cells";
  }
  const int deposits = countInGrid(state.grid, cell::deposit);
  // With 6 deposits in the grid, the miner on one of them and one dug twice, digCounter must be 6
  // - 1 - 1 = 4.
  const int expectedDigCounter = deposits - (underMiner == cell::deposit ? 1 : 0) - depositsDugTwice_;
  if (state.digCounter != expectedDigCounter) {
    return "digCounter is " + std::to_string(state.digCounter) + " but " + std::to_string(expectedDigCounter) +
           " deposits are hidden";
  }
  return std::nullopt;
}

// One turn changes the money by the digging charge, the sandstone's pay or
// the sale of all the gold carried, or not at all.
std::optional<std::string> TurnChecker::checkMoney(const GameState& state) const {
  // The price must be a whole number from 500 to 800, both included.
  const float price = state.goldPrice;
  if (price < 500 || price > 800 || price != std::floor(price))
    return "the gold price is " + std::to_string(price);
  const float change = state.money - money_;
  // The ounces are those carried before the turn, the price is the present one: 3 ounces at 600
  // must bring exactly 1800 and leave no gold.
  const float sale = goldOunces_ * price;
  const bool allowed = change == 0 || change == -5 || change == 4 || (change == sale && state.goldOunces == 0);
  if (!allowed) {
    std::ostringstream text;
    text << "the money went from " << money_ << " to " << state.money << " with " << goldOunces_
         << " ounces carried at " << price;
    return text.str();
  }
  return std::nullopt;
}

std::optional<std::string> TurnChecker::checkScreen(const GameState& state, const Screen& screen,
                                                    bool riding) const {
  if (screen.mode() != ScreenMode::graphics) return "play goes on without the graphics screen";
  for (int row = 4; row <= 23; ++row) {
    for (int column = 2; column <= 39; ++column) {
      // The miner on foot and the cage hide what lies beneath them, so those cells are skipped;
      // every other cell of rows 4 to 23 must show its code.
      const bool minerThere = !riding && state.minerCol == column && state.minerRow == row;
      if (minerThere || underCage(state, column, row)) continue;
      const int code = state.grid(column, row);
      if (!cellShowsCode(screen, row, column, code)) {
        return "the screen shows glyph " + std::to_string(screen.cell(row, column).glyph) + " for code " +
               std::to_string(code) + " at " + cellName(column, row);
      }
    }
  }
  return std::nullopt;
}

}  // namespace morvidan::soak
