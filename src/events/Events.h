#pragma once

#include "game/Game.h"

namespace morvidan {

void selectEvent(Game& game);
void findNugget(Game& game);
void springFlood(Game& game);
void landslide(Game& game);
void sandstone(Game& game);
void hitRock(Game& game);

}  // namespace morvidan
