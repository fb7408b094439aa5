#pragma once

#include <string>

#include "state/Grid.h"
#include "state/ScoreTable.h"

namespace morvidan {

enum class Direction { none = 0, right = 7, left = 11, down = 13, up = 14 };
enum class LiftMotion { none = 0, up = 1, down = 2 };

// The whole state of one game, zero or empty before every start-up: a fresh
// game is a fresh value.
struct GameState {
  Grid grid;
  int digCounter = 0;
  int cellsLeft = 0;
  int minerCol = 0;
  int minerRow = 0;
  int targetCol = 0;
  int targetRow = 0;
  Direction direction = Direction::none;
  std::string lastKey;
  bool moveBlocked = false;
  int liftRow = 0;
  LiftMotion liftMotion = LiftMotion::none;
  bool minerInLift = false;
  float money = 0;
  float goldOunces = 0;
  float goldPrice = 0;
  float delayFactor = 0;
  int firstLoad = 0;
  ScoreTable scores;
  std::string answer;
  int eventNumber = 0;
  int nuggetOunces = 0;
  int reachCols = 0;
  int reachRows = 0;
};

}  // namespace morvidan
