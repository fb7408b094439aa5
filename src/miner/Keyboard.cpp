#include <string_view>

#include "miner/Miner.h"

namespace morvidan {

namespace {

constexpr char escapeCode = 27;

// An arrow is its own first character followed by the scan code's letter.
bool isArrow(const std::string& key) {
  return key.size() == 2 && std::string_view("HPKM").find(key[1]) != std::string_view::npos;
}

Direction directionOf(char scanLetter) {
  switch (scanLetter) {
    case 'H':
      return Direction::up;
    case 'P':
      return Direction::down;
    case 'K':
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
