#include "events/Events.h"

#include <string>

#include "economy/Economy.h"

namespace morvidan {

namespace {

void runEvent(Game& game) {
  switch (game.state.eventNumber) {
    case 1:
      findNugget(game);
      break;
    case 2:
      springFlood(game);
      break;
    case 3:
      landslide(game);
      break;
    case 4:
      sandstone(game);
      break;
    default:
      hitRock(game);
      break;
  }
}

}  // namespace

void selectEvent(Game& game) {
  drawGoldPrice(game);
  game.state.eventNumber = game.console.randomDraw(5, 1);
  game.console.moveCursor(messageLine::row, messageLine::column);
  runEvent(game);
  showStatus(game);
  game.console.moveCursor(messageLine::row, messageLine::column);
  game.console.putText(std::string(messageLine::width, ' '));
}

}  // namespace morvidan
