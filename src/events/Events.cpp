/*
 * Runs one random event between two refreshes of the status lines. The cursor is put on the
 * message line first, because the events print their text wherever it stands.
 */
#include "events/Events.h"

#include <string>

#include "economy/Economy.h"

namespace morvidan {

namespace {

void runEvent(Game& game, int eventNumber) {
  switch (eventNumber) {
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

EndReport selectEvent(Game& game) {
  if (EndReport end = drawGoldPrice(game)) return end;
  const int eventNumber = game.console.randomDraw(5, 1);
  game.console.moveCursor(messageLine::row, messageLine::column);
  runEvent(game, eventNumber);
  // The event may have changed money or gold; a win found here returns with the message still
  // showing.
  if (EndReport end = showStatus(game)) return end;
  game.console.moveCursor(messageLine::row, messageLine::column);
  game.console.putText(std::string(messageLine::width, ' '));
  return std::nullopt;
}

}  // namespace morvidan
