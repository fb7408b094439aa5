#pragma once

#include "state/GameState.h"

namespace morvidan::testing {

// Which event a dig set off, told by what it left at the dug cell: water
// after a spring (2), rock after the rock (5), the deposit's code under the
// miner after a landslide (3), an open cell after a nugget (1: more gold than
// before) or sandstone (4: the same gold); 0 when no event touched the cell.
inline int eventLeft(const GameState& state, float ouncesBefore) {
  const bool minerOnIt = state.minerCol == state.targetCol && state.minerRow == state.targetRow;
  switch (state.grid(state.targetCol, state.targetRow)) {
    case cell::water:
      return 2;
    case cell::rock:
      return 5;
    case cell::deposit:
      return minerOnIt ? 3 : 0;
    case cell::open:
      return state.goldOunces > ouncesBefore ? 1 : 4;
    default:
      return 0;
  }
}

}  // namespace morvidan::testing
