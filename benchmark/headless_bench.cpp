// Turns and games per second of the game itself on the headless platform, on
// one core: random arrows in play (a turn is one key read in play; Esc after
// 4,000), Enter at a name entry, "a" at the prompt. The games counted are
// whole start-ups ended by Esc at the first turn. Prints "name value" lines,
// the best of three runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "console/Console.h"
#include "game/Flow.h"
#include "headless/Headless.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace morvidan;

bool rowStartsWith(const Screen& screen, int row, const std::string& text) {
  return screen.rowText(row).rfind(text, 0) == 0;
}

// Plays until the given number of turns or games, whichever the caller counts.
struct Player {
  std::mt19937 random{12345};
  long turns = 0;
  long games = 0;
  long turnsPerGame = 0;  // Esc after so many turns
  long turnsThisGame = 0;
  long gamesWanted = 0;
  // The time from one key read in play to the next: the turns alone, without
  // the start-ups and endings between games.
  double turnSeconds = 0;
  Clock::time_point lastKey;

  void answer(HeadlessPlatform& platform, const Screen& screen) {
    const auto now = Clock::now();
    if (screen.mode() == ScreenMode::graphics) {
      if (turnsThisGame > 0) turnSeconds += std::chrono::duration<double>(now - lastKey).count();
      lastKey = now;
      if (turnsPerGame > 0 && turnsThisGame >= turnsPerGame) {
        platform.type(keys::escape);
        return;
      }
      static const std::string arrows[] = {keys::up, keys::down, keys::left, keys::right};
      platform.type(arrows[random() % 4]);
      ++turns;
      ++turnsThisGame;
    } else if (rowStartsWith(screen, 23, "KONEC HRY")) {
      ++games;
      turnsThisGame = 0;
      platform.type(games < gamesWanted ? "a" : "n");
    } else {
      platform.type(keys::enter);
    }
  }
};

double run(Player& player) {
  HeadlessPlatform platform;
  Console console(platform);
  platform.whenIdle = [&](HeadlessPlatform& idle) { player.answer(idle, console.screen()); };
  const auto start = Clock::now();
  runProgram(console);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// The best of a few runs: a shared machine only ever makes a run slower.
constexpr int runs = 3;

int main() {
  double turnsPerSecond = 0;
  long turns = 0;
  double gamesPerSecond = 0;
  long games = 0;
  for (int run = 0; run < runs; ++run) {
    Player playing;
    playing.turnsPerGame = 4000;
    playing.gamesWanted = 200;
    ::run(playing);
    const long timedTurns = playing.turns - playing.games;  // the first turn of a game follows its start-up
    turns = playing.turns;
    turnsPerSecond = std::max(turnsPerSecond, timedTurns / playing.turnSeconds);
    Player starting;
    starting.turnsPerGame = 1;
    starting.gamesWanted = 500;
    const double startSeconds = ::run(starting);
    games = starting.games;
    gamesPerSecond = std::max(gamesPerSecond, starting.games / startSeconds);
  }
  std::printf("headless_turns %ld\nheadless_turns_per_s %.0f\n", turns, turnsPerSecond);
  std::printf("headless_games %ld\nheadless_games_per_s %.0f\n", games, gamesPerSecond);
  return 0;
}
