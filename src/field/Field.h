#pragma once

#include "game/Game.h"

namespace morvidan {

void prepareField(Game& game);
void placeRockRuns(Game& game);

}  // namespace morvidan
