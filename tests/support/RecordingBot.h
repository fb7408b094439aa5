#pragma once

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/Console.h"
#include "game/Program.h"
#include "headless/Headless.h"
#include "recording/Recorder.h"
#include "state/Game.h"
#include "support/KeyWaits.h"

namespace morvidan::testing {

// A run of the whole program on the headless platform, recorded as a player's
// run is: a bot answers every key wait.
struct BotPlan {
  std::uint32_t seed = 1;
  int games = 1;
  int keysPerGame = 400;       // then Esc
  std::string table;           // the winners' table's bytes at the start; empty: no table
  double startSeconds = 36000;
  std::string name = "BOT";    // typed at a name entry
  int lockHeldTries = 0;       // another game holds the table's lock for the first save's tries
};

struct BotRun {
  std::string recording;
  std::vector<GameEnd> ends;
  int status = -1;
};

// Digs: rides the lift down a random number of rows, steps out and walks
// the field mostly sideways and down, as a player after gold does.
class DiggingBot {
 public:
  explicit DiggingBot(const BotPlan& plan) : plan_(plan), random_(plan.seed) {}

  void startGame(const Game& game) {
    game_ = &game;
    keys_ = 0;
    ride_ = below(18) + 1;
  }

  void answer(HeadlessPlatform& platform, const Screen& screen) {
    switch (waitingFor(screen)) {
      case Wait::play: return platform.type(playKey());
      case Wait::nameEntry: return platform.type(nameKey());
      case Wait::prompt: return platform.type(++gamesPlayed_ < plan_.games ? "a" : "n");
      case Wait::fatalError:
      case Wait::unknown: return platform.type(keys::enter);
    }
  }

 private:
  int below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

  std::string playKey() {
    if (++keys_ > plan_.keysPerGame) return keys::escape;
    const GameState& state = game_->state;
    if (state.minerInLift) return ride_-- > 0 ? keys::down : keys::left;
    if (state.minerRow <= 3) return keys::right;  // to the lift from the bank
    const int pick = below(10);
    if (pick < 4) return keys::left;
    if (pick < 6) return keys::down;
    if (pick < 9) return keys::right;
    return keys::up;
  }

  std::string nameKey() {
    if (typed_ < plan_.name.size()) return std::string(1, plan_.name[typed_++]);
    typed_ = 0;
    return keys::enter;
  }

  BotPlan plan_;
  std::mt19937 random_;
  const Game* game_ = nullptr;
  int keys_ = 0;
  int ride_ = 0;
  int gamesPlayed_ = 0;
  std::size_t typed_ = 0;
};

inline BotRun recordBotRun(const BotPlan& plan) {
  HeadlessPlatform platform(plan.startSeconds);
  if (!plan.table.empty()) platform.memoryFiles().files[tableFileName()] = plan.table;
  platform.memoryFiles().heldElsewhere = plan.lockHeldTries;
  std::ostringstream out;
  BotRun run;
  {
    recording::Writer writer(out, "morvidan-bot");
    const double start = platform.now();
    recording::RecordingPlatform recorder(platform, writer, [&platform, start] { return platform.now() - start; });
    Console console(recorder);
    DiggingBot bot(plan);
    platform.whenIdle = [&bot, &console](HeadlessPlatform& idle) { bot.answer(idle, console.screen()); };
    run.status = runProgram(
        console, [&bot](const Game& game) { bot.startGame(game); },
        [&run, &recorder](const GameEnd& end) {
          recorder.gameEnded(end.how, end.money);
          run.ends.push_back(end);
        });
  }
  run.recording = out.str();
  return run;
}

}  // namespace morvidan::testing
