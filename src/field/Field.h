/*
 * Lays out the field; prepareField goes first, as its earth box would cover the rock.
 */
#pragma once

#include "state/Game.h"

namespace morvidan {

void prepareField(Game& game);
void placeRockRuns(Game& game);

}  // namespace morvidan
