#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/Files.h"
#include "console/MemoryFiles.h"
#include "game/Program.h"
#include "gloss/Gloss.h"
#include "headless/Headless.h"
#include "recording/Recorder.h"
#include "state/FieldPlaces.h"
#include "state/Game.h"
#include "state/Grid.h"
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
  int failingOperation = 0;    // this file operation (1 the first) fails with failure; 0 none
  ErrorCode failure = ErrorCode::deviceIOError;
  bool goldDigger = false;     // digs the nearest deposit and sells what it finds, as a player out to win
};

// What the run showed, as a player would have seen it.
struct BotSights {
  std::set<std::string> events;  // the events dug: nugget, spring, landslide, sandstone, rock
  bool liftLost = false;         // no cage in the shaft: lost to water or under earth
  bool goldLost = false;     // a landslide took the gold carried
  bool fatalError = false;   // the program ended with a run-time error
};

// A winners' table whose lowest score any game beats, so that every game enters it.
inline std::string tableEveryGameEnters() {
  MemoryFileSystem files;
  SequentialFile file(files);
  file.openForWriting(tableFileName());
  const float scores[] = {5, 4, 3, 2, 1};
  const char* names[] = {"E", "D", "C", "B", "A"};
  float check = 0;
  for (int at = 0; at < 5; ++at) {
    file.writeRecord(names[at], packScore(scores[at]));
    check += scores[at] + static_cast<float>(names[at][0]);
  }
  file.writeRecord("", packScore(check));
  file.closeFile();
  return files.files[tableFileName()];
}

struct BotRun {
  std::string recording;
  std::vector<GameEnd> ends;
  BotSights seen;
  int status = -1;
};

// Goes for the nearest deposit, the cheapest way through the field, and
// takes the gold to the bank once it carries some: the way a player wins.
// No key when it sees no way (the bot then walks at random).
class GoldDigger {
 public:
  std::string key(const GameState& state) {
    const bool selling = state.goldOunces >= 2;
    if (state.minerInLift) return ride(state, selling);
    lastLiftRow_ = -1;
    if (state.minerRow == bank::row) return keys::right;
    if (state.minerRow == surfaceRow) {
      if (state.goldOunces == 0) return keys::right;
      return state.minerCol > bank::column ? keys::left : keys::up;
    }
    return walk(state, selling);
  }

 private:
  static constexpr int unreachable = 1 << 30;
  struct Place {
    int column;
    int row;
  };

  // Rides to the surface with gold, else to the row it came from; where the
  // cage cannot go on, or the way out is barred, it tries the next row.
  std::string ride(const GameState& state, bool selling) {
    const bool stayed = state.liftRow == lastLiftRow_;
    lastLiftRow_ = state.liftRow;
    if (stayed && pressed_ == keys::left) {
      rideRow_ = state.liftRow < diggingArea::lastRow ? state.liftRow + 1 : diggingArea::firstRow;
    }
    const int target = selling || state.goldOunces > 0 ? surfaceRow : rideRow_;
    if (state.liftRow == target || (stayed && pressed_ != keys::left)) return pressed_ = keys::left;
    return pressed_ = state.liftRow > target ? keys::up : keys::down;
  }

  static int costOf(int code) {
    if (code == cell::open) return 1;
    if (code == cell::earth) return 6;
    if (code == cell::deposit) return 1;
    return unreachable;
  }

  // The first step of the cheapest way from the miner to a goal: a deposit,
  // or the lift's door when selling.
  std::string walk(const GameState& state, bool selling) {
    using namespace diggingArea;
    std::vector<int> cost((lastColumn + 2) * (lastRow + 2), unreachable);
    std::vector<Place> from(cost.size(), Place{0, 0});
    auto at = [](int column, int row) { return static_cast<std::size_t>(row * (lastColumn + 2) + column); };
    std::vector<Place> queue{{state.minerCol, state.minerRow}};
    cost[at(state.minerCol, state.minerRow)] = 0;
    // Few cells: a plain relaxation until nothing changes.
    for (bool changed = true; changed;) {
      changed = false;
      for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
          const int here = cost[at(column, row)];
          if (here == unreachable) continue;
          if (state.grid(column, row) == cell::deposit && !(column == state.minerCol && row == state.minerRow)) continue;
          const Place next[] = {{column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
          for (const Place& to : next) {
            if (to.column < firstColumn || to.column > lastColumn || to.row < firstRow || to.row > lastRow) continue;
            const int step = costOf(state.grid(to.column, to.row));
            if (step == unreachable || here + step >= cost[at(to.column, to.row)]) continue;
            cost[at(to.column, to.row)] = here + step;
            from[at(to.column, to.row)] = {column, row};
            changed = true;
          }
        }
      }
    }
    Place goal{0, 0};
    int best = unreachable;
    for (int row = firstRow; row <= lastRow; ++row) {
      for (int column = firstColumn; column <= lastColumn; ++column) {
        const bool wanted = selling ? (column == lastColumn && row == state.liftRow)
                                    : state.grid(column, row) == cell::deposit;
        if (wanted && cost[at(column, row)] < best) {
          best = cost[at(column, row)];
          goal = {column, row};
        }
      }
    }
    if (best == unreachable) return {};
    if (goal.column == state.minerCol && goal.row == state.minerRow) {
      rideRow_ = state.minerRow;
      return keys::right;  // into the lift's door
    }
    Place step = goal;
    while (!(from[at(step.column, step.row)].column == state.minerCol &&
             from[at(step.column, step.row)].row == state.minerRow)) {
      step = from[at(step.column, step.row)];
    }
    if (step.column < state.minerCol) return keys::left;
    if (step.column > state.minerCol) return keys::right;
    return step.row < state.minerRow ? keys::up : keys::down;
  }

  int rideRow_ = diggingArea::firstRow + 6;
  int lastLiftRow_ = 0;
  std::string pressed_;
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
      case Wait::play:
        look(screen, game_->state);
        return platform.type(playKey());
      case Wait::nameEntry: return platform.type(nameKey());
      case Wait::prompt: return platform.type(++gamesPlayed_ < plan_.games ? "a" : "n");
      case Wait::fatalError:
        seen.fatalError = true;
        return platform.type(keys::enter);
      case Wait::unknown: return platform.type(keys::enter);
    }
  }

  // Every screen the game stands on while it waits.
  void watch(const Screen& screen) {
    static const std::pair<const char*, const char*> texts[] = {
        {"ZLATY VALOUN", "nugget"}, {"SESUV", "landslide"}, {"PISKOVEC", "sandstone"}, {"SKALA", "rock"}};
    for (const auto& [text, event] : texts) {
      if (screenHolds(screen, text)) seen.events.insert(event);
    }
    if (screenHolds(screen, "ZTRATIL JSI SVOJE ZLATO")) seen.goldLost = true;
  }

  BotSights seen;

 private:
  // A spring's text goes at once: its water tells it.
  void look(const Screen& screen, const GameState& state) {
    watch(screen);
    for (int column = diggingArea::firstColumn; column <= shaft::firstColumn; ++column) {
      for (int row = diggingArea::firstRow; row <= diggingArea::lastRow; ++row) {
        if (state.grid(column, row) == cell::water) seen.events.insert("spring");
      }
    }
    if (describe(screen).status.find("Lift lost") != std::string::npos) seen.liftLost = true;
  }

  int below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

  std::string playKey() {
    if (++keys_ > plan_.keysPerGame) return keys::escape;
    const GameState& state = game_->state;
    if (plan_.goldDigger) {
      std::string key = digger_.key(state);
      if (!key.empty()) return key;
    }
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
  GoldDigger digger_;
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
  if (plan.failingOperation > 0) platform.memoryFiles().failOperation(plan.failingOperation, plan.failure);
  std::ostringstream out;
  BotRun run;
  {
    recording::Writer writer(out, "morvidan-bot");
    const double start = platform.now();
    recording::RecordingPlatform recorder(platform, writer, [&platform, start] { return platform.now() - start; });
    Console console(recorder);
    DiggingBot bot(plan);
    platform.whenIdle = [&bot, &console](HeadlessPlatform& idle) { bot.answer(idle, console.screen()); };
    platform.watch = [&bot](const Screen& screen) { bot.watch(screen); };
    run.status = runProgram(
        console, [&bot](const Game& game) { bot.startGame(game); },
        [&run, &recorder](const GameEnd& end) {
          recorder.gameEnded(end.how, end.money);
          run.ends.push_back(end);
        });
    run.seen = bot.seen;
  }
  run.recording = out.str();
  return run;
}

}  // namespace morvidan::testing
