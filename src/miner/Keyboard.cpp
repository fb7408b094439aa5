#include <string>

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
EndReport readDirection(Game& game) {
  GameState& state = game.state;
  std::string key;
  do {
    key = game.console.waitKey();
  } while (key[0] != escapeCode && !isArrow(key));
  state.direction = Direction::none;
  if (key[0] == escapeCode) return Ending::escape;
  state.direction = directionOf(key[1]);
  return std::nullopt;
}

}  // namespace morvidan
