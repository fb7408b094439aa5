#pragma once

#include <array>
#include <optional>

#include "state/Grid.h"
#include "state/ScoreTable.h"

namespace morvidan {

enum class Direction { none = 0, right = 7, left = 11, down = 13, up = 14 };

// What a save of the winners' table writes.
enum class TableState {
  storesEntry,             // the game's new entry, merged into the table on disk
  defaultsNotYetReplaced,  // from the start-up to the high-score step: the default table for a missing or damaged file
};

// The whole state of one game, zero or empty before every start-up: a fresh
// game is a fresh value.
struct GameState {
  Grid grid;                                 // the field's cell codes
  int digCounter = 0;                        // deposits still to dig before the next batch is placed
  int cellsLeft = 0;                         // earth cells of the digging area that can still take a deposit
  int minerCol = 0;                          // the miner's cell: its column
  int minerRow = 0;                          // and its row
  int targetCol = 0;                         // the cell the last step went to, which the next turn's draw looks at: its column
  int targetRow = 0;                         // and its row
  Direction direction = Direction::none;     // the last arrow read, in play or in the lift; the dig's charge reads it
  int liftRow = 0;                           // the cage's row
  bool minerInLift = false;                  // the miner rides in the cage
  float money = 0;                           // the account in dollars
  float goldOunces = 0;                      // gold carried and not yet sold
  float goldPrice = 0;                       // dollars per ounce, drawn at every dig
  float delayFactor = 0;                     // loop steps per pause unit, from the calibration
  TableState tableState = TableState::storesEntry;  // what a save of the table writes now
  ScoreTable scores;                         // the winners' table and the high-score step's new entry
  // The table the last save of this game's entry wrote, which a failure after
  // its bytes reached the disk (a table rewritten in place) may have left there.
  std::optional<std::array<ScoreEntry, tableSize>> entrySavedIn;
};

}  // namespace morvidan
