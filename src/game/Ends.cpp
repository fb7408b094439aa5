/*
 * Shows a bankruptcy or a win on a cleared screen and holds it with a pause; an escape leaves the
 * screen untouched.
 */
#include "game/Flow.h"
#include "state/Timing.h"

namespace morvidan {

void showEnding(Game& game, Ending how) {
  switch (how) {
    case Ending::escape:
      return;
    case Ending::bankrupt:
      announceBankruptcy(game);
      return;
    case Ending::win:
      announceWin(game);
      return;
  }
}

void announceBankruptcy(Game& game) {
  game.console.clearScreen();
  game.console.putLine("ZBANKROTOVAL JSI  !!!");
  pause(game, 800);
}

void announceWin(Game& game) {
  Console& console = game.console;
  console.clearScreen();
  console.putLine();
  console.putLine();
  // Two blank rows, nine repeats and another blank put the closing texts on rows 13 and 14, where
  // Gloss.cpp looks for them.
  for (int line = 0; line < 9; ++line) console.putLine("VYHRAL JSI !!!");
  console.putLine();
  console.putLine("TED MUZES VSE PRODAT");
  console.putLine("VELIKE SPOLECNOSTI");
  pause(game, 800);
}

}  // namespace morvidan
