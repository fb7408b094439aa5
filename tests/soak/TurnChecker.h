#pragma once

#include <optional>
#include <string>

#include "console/Screen.h"
#include "state/Game.h"
#include "state/Grid.h"

namespace morvidan::soak {

// The rules every turn of play must keep, checked at each key wait of play
// against the state and the screen. A game's first wait takes the fixed parts
// of the grid as they were generated; every later wait compares with them.
class TurnChecker {
 public:
  void startGame() { started_ = false; }
  // The first rule broken, described, or nothing. keyBefore is the key that
  // answered the previous wait of play.
  std::optional<std::string> check(const Game& game, const std::string& keyBefore);

 private:
  std::optional<std::string> checkFreshGame(const GameState& state) const;
  std::optional<std::string> checkFixedCells(const GameState& state) const;
  std::optional<std::string> checkCounters(const GameState& state, bool riding) const;
  std::optional<std::string> checkMoney(const GameState& state) const;
  std::optional<std::string> checkScreen(const GameState& state, const Screen& screen, bool riding) const;

  bool started_ = false;
  bool trapUsedBefore_ = false;
  // A deposit that a landslide left under the miner is dug again, and counted
  // off digCounter again, by a step against the floor or the ceiling; each
  // such dig leaves one more deposit hidden than digCounter says.
  int depositsDugTwice_ = 0;
  bool onDeposit_ = false;
  int minerRow_ = 0;
  Grid generated_;
  float money_ = 0;
  float goldOunces_ = 0;
};

// The miner rides while the cage shows him; minerInLift alone stays set
// after he steps out until his next step.
bool riding(const GameState& state, const Screen& screen);
// Where the miner may stand on foot: the digging area, the surface row from
// the lift door to below the bank, or the bank cell.
bool minerPlaceAllowed(const GameState& state);
// A field cell as the screen shows it agrees with its code.
bool cellShowsCode(const Screen& screen, int row, int column, int code);

}  // namespace morvidan::soak
