#pragma once

#include "console/Console.h"
#include "headless/Headless.h"
#include "state/Game.h"

namespace morvidan::testing {

// A game on the headless platform: virtual clock, scripted keys, files in memory.
struct Rig {
  HeadlessPlatform platform;
  Console console{platform};
  Game game{console, {}};
};

}  // namespace morvidan::testing
