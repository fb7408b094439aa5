/*
 * Makes reference screens without a window, by drawing on a headless console or by running the
 * whole game there and copying its screen at each key wait.
 */
#include "window/ModelScreens.h"

#include <string>

#include "console/Console.h"
#include "game/Flow.h"
#include "headless/Headless.h"
#include "scores/Scores.h"

namespace morvidan::testing {

namespace {

// The bytes of a score file whose five entries are 100 to 500, written by the game.
std::string smallScoreFile() {
  HeadlessPlatform platform;
  Console console(platform);
  Game game{console, {}};
  for (int i = 1; i <= 5; ++i) {
    // The best comes first: A gets 600 - 100 = 500, and E gets 600 - 500 = 100.
    game.state.scores.entries[i - 1] = {std::string(1, static_cast<char>('A' + i - 1)), static_cast<float>(600 - 100 * i)};
  }
  saveScores(game);
  return platform.memoryFiles().files.at(scoreFileName);
}

}  // namespace

Screen calibrationScreen() {
  HeadlessPlatform platform;
  Console console(platform);
  console.clearScreen();
  console.moveCursor(12, 30);
  console.putLine("CEKEJ - INICIALIZACE");
  return console.screen();
}

std::vector<Screen> screensAtKeyWaits(Table table) {
  HeadlessPlatform platform;
  // The file has to be in place before runProgram starts.
  if (table == Table::smallScores) platform.memoryFiles().files[scoreFileName] = smallScoreFile();
  Console console(platform);
  std::vector<Screen> screens;
  platform.whenIdle = [&](HeadlessPlatform& idle) {
    screens.push_back(console.screen());
    // Only the first wait is given a key. A later wait finds none, and the run ends with
    // ScriptEnded, caught below as the normal end.
    if (screens.size() == 1) idle.type(keys::escape);
  };
  try {
    runProgram(console);
  } catch (const ScriptEnded&) {
  }
  return screens;
}

}  // namespace morvidan::testing
