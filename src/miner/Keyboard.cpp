#include "console/KeyCodes.h"
#include "miner/Miner.h"

namespace morvidan {

namespace {

constexpr char escapeCode = 27;

// An arrow is its own first character followed by the arrow's scan code.
bool isArrow(const std::string& key) {
  if (key.size() != 2) return false;
  switch (static_cast<unsigned char>(key[1])) {
    case scanCode::up:
    case scanCode::down:
    case scanCode::left:
    case scanCode::right:
      return true;
    default:
      return false;
  }
}

Direction directionOf(char code) {
  switch (static_cast<unsigned char>(code)) {
    case scanCode::up:
      return Direction::up;
    case scanCode::down:
      return Direction::down;
    case scanCode::left:
      return Direction::left;
    default:
      return Direction::right;
  }
}

}  // namespace

// Every other key is read and dropped; the keys typed meanwhile stay
// buffered for the turns that follow.
void readDirection(Game& game) {
  GameState& state = game.state;
  for (;;) {
    state.lastKey = game.console.waitKey();
    if (state.lastKey[0] == escapeCode || isArrow(state.lastKey)) break;
  }
  state.direction = Direction::none;
  if (state.lastKey[0] == escapeCode) gameOver(game);
  state.direction = directionOf(state.lastKey[1]);
}

}  // namespace morvidan
