#pragma once

#include <string>

#include "state/Grid.h"
#include "state/ScoreTable.h"

namespace morvidan {

enum class Direction { none = 0, right = 7, left = 11, down = 13, up = 14 };
enum class LiftMotion { none = 0, up = 1, down = 2 };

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
  int minerCol = 0;                          // the miner's cell
  int minerRow = 0;
  int targetCol = 0;                         // the cell the current step goes to
  int targetRow = 0;
  Direction direction = Direction::none;     // the arrow of the current step
  std::string lastKey;                       // the last key the keyboard command read
  bool moveBlocked = false;                  // the current step was refused: the miner stays
  int liftRow = 0;                           // the cage's row
  LiftMotion liftMotion = LiftMotion::none;  // the way the cage moves this step
  bool minerInLift = false;                  // the miner rides in the cage
  float money = 0;                           // the account in dollars
  float goldOunces = 0;                      // gold carried and not yet sold
  float goldPrice = 0;                       // dollars per ounce, drawn at every dig
  float delayFactor = 0;                     // loop steps per pause unit, from the calibration
  TableState tableState = TableState::storesEntry;  // what a save of the table writes now
  ScoreTable scores;                         // the winners' table and the high-score step's values
  std::string answer;                        // the key answered at the play-again prompt
  int eventNumber = 0;                       // the event drawn for the current dig, 1 to 5
  int nuggetOunces = 0;                      // the ounces of the last nugget found
  int reachCols = 0;                         // a landslide's reach either side of its cell, in columns
  int reachRows = 0;                         // and in rows
};

}  // namespace morvidan
