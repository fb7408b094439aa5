#pragma once

#include <vector>

#include "console/Screen.h"

namespace morvidan::testing {

// Screens of the game as the model holds them, made by the game itself on the
// headless platform.

// "CEKEJ - INICIALIZACE" on the 80-column start-up screen.
Screen calibrationScreen();

// The screens at each of the game's first key waits, until the keys run out:
// the fresh field with bank and cage at the first wait, then Esc; with a
// winners' table of small scores the name entry with its blinking invitation
// follows.
enum class Table { standard, smallScores };
std::vector<Screen> screensAtKeyWaits(Table table);

}  // namespace morvidan::testing
