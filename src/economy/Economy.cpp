#include "economy/Economy.h"

#include "state/FieldPlaces.h"
#include "state/Timing.h"

namespace morvidan {

namespace {

constexpr float digCost = 5;

// Pressing against the floor or the ceiling of the field digs nothing: the
// target is then the miner's own cell.
bool charged(const GameState& state) {
  if (state.minerRow == diggingArea::lastRow) return state.direction != Direction::down;
  if (state.minerRow == diggingArea::firstRow) return state.direction != Direction::up;
  return true;
}

}  // namespace

EndReport drawGoldPrice(Game& game) {
  game.state.goldPrice = static_cast<float>(game.console.randomDraw(301, 500));
  return showStatus(game);
}

// Leaving the bank sells all the gold at once, at the price of the last dig.
EndReport sellGold(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  if (state.goldOunces == 0) return std::nullopt;
  state.money = state.money + state.goldOunces * state.goldPrice;
  state.goldOunces = 0;
  for (int flash = 0; flash < 14; ++flash) {
    console.moveCursor(2, 10);
    console.putText("$$$$$$$$");
    pause(game, 20);
    console.moveCursor(2, 10);
    console.putText("         ");
    pause(game, 20);
  }
  return showStatus(game);
}

// The blank after the money covers the last digit of a longer old figure.
EndReport showStatus(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  console.moveCursor(2, 1);
  console.putText("GM $");
  console.putNumber(state.goldPrice);
  console.moveCursor(1, 1);
  console.putText("ZLATO: ");
  console.putNumber(state.goldOunces);
  console.putText(" OZS.");
  console.moveCursor(1, 20);
  console.putText("PENIZE  $");
  console.putNumber(state.money);
  console.putText(" ");
  if (state.money < winningMoney) return std::nullopt;
  flashAccount(game);
  return Ending::win;
}

// Only the label blinks: the eight blanks leave the figure standing.
void flashAccount(Game& game) {
  Console& console = game.console;
  for (int flash = 0; flash < 10; ++flash) {
    console.moveCursor(1, 20);
    console.putText("KONTO  $");
    console.putNumber(game.state.money);
    pause(game, 100);
    console.moveCursor(1, 20);
    console.putText("        ");
    pause(game, 100);
  }
}

EndReport chargeDig(Game& game) {
  GameState& state = game.state;
  if (state.money >= winningMoney) return Ending::win;
  if (charged(state)) {
    state.money = state.money - digCost;
    --state.cellsLeft;
    if (EndReport end = showStatus(game)) return end;
  }
  if (state.money > 0) return std::nullopt;
  return Ending::bankrupt;
}

}  // namespace morvidan
