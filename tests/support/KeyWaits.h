#pragma once

#include <string_view>

#include "console/Screen.h"

namespace morvidan::testing {

inline bool rowStartsWith(const Screen& screen, int row, std::string_view text) {
  return screen.rowText(row).rfind(text, 0) == 0;
}

inline bool screenHolds(const Screen& screen, std::string_view text) {
  for (int row = 1; row <= Screen::rows; ++row) {
    if (screen.rowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// What the program waits for when it asks for a key, as the screen shows it.
enum class Wait { play, nameEntry, prompt, fatalError, unknown };

inline Wait waitingFor(const Screen& screen) {
  if (screenHolds(screen, "Hit any key to return to system")) return Wait::fatalError;
  if (screen.mode() == ScreenMode::graphics) return Wait::play;
  if (rowStartsWith(screen, 23, "KONEC HRY")) return Wait::prompt;
  if (rowStartsWith(screen, 23, "Gratuluji")) return Wait::nameEntry;
  return Wait::unknown;
}

}  // namespace morvidan::testing
