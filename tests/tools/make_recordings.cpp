// Writes the corpus of recordings the suite verifies: whole runs of the
// program on the headless platform, played by a digging bot, one for each
// thing a run can show. For each, the first seed whose run shows it is taken.
//
//   make_recordings DIRECTORY
//   make_recordings --run SEED GAMES KEYS FILE [--gold]   one run of that many games and keys a game

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "console/Files.h"
#include "console/MemoryFiles.h"
#include "support/RecordingBot.h"

namespace {

using namespace morvidan;
using namespace morvidan::testing;

// One recording to look for: plan turns a seed into a run to play, shows decides from the finished
// run whether it will do, and name becomes the file's name without its ending.
struct Wanted {
  std::string name;
  std::function<BotPlan(std::uint32_t seed)> plan;
  std::function<bool(const BotRun&)> shows;
};

BotPlan planOf(std::uint32_t seed, int games, int keysPerGame) {
  BotPlan plan;
  plan.seed = seed;
  plan.games = games;
  plan.keysPerGame = keysPerGame;
  // Spreads the starts over the day, from 3600 to 83599 seconds. Seed 1 starts at 3600 + 7919 =
  // 11519, seed 11 at 3600 + 87109 % 80000 = 10709.
  plan.startSeconds = 3600.0 + (seed * 7919) % 80000;
  return plan;
}

// Looks at the first game only, and is false for a run in which no game ended.
bool endsBy(const BotRun& run, const std::string& how) {
  return !run.ends.empty() && run.ends.front().how == how;
}

// The key counts bound how long a game may last, from 40 for a quick escape to 8000 for a win.
// Entries may share a plan: every-event and gold-lost both play one game of 1500 keys, so the same
// seed can serve both.
std::vector<Wanted> wanted() {
  return {
      {"win",
       [](std::uint32_t seed) {
         BotPlan plan = planOf(seed, 1, 8000);
         plan.goldDigger = true;
         return plan;
       },
       [](const BotRun& run) { return endsBy(run, "win"); }},
      {"escape", [](std::uint32_t seed) { return planOf(seed, 1, 40); },
       [](const BotRun& run) { return endsBy(run, "escape"); }},
      {"bankrupt", [](std::uint32_t seed) { return planOf(seed, 1, 4000); },
       [](const BotRun& run) { return endsBy(run, "bankrupt"); }},
      {"every-event", [](std::uint32_t seed) { return planOf(seed, 1, 1500); },
       [](const BotRun& run) { return run.seen.events.size() == 5; }},
      {"lift-lost", [](std::uint32_t seed) { return planOf(seed, 1, 300); },
       [](const BotRun& run) { return run.seen.liftLost && endsBy(run, "escape"); }},
      {"gold-lost", [](std::uint32_t seed) { return planOf(seed, 1, 1500); },
       [](const BotRun& run) { return run.seen.goldLost; }},
      {"name-entry",
       [](std::uint32_t seed) {
         BotPlan plan = planOf(seed, 1, 80);
         plan.table = tableEveryGameEnters();
         // The seed is part of the name, so seed 7 enters Digger-7. The run counts only if its
         // first game really recorded a name.
         plan.name = "Digger-" + std::to_string(seed);
         return plan;
       },
       [](const BotRun& run) { return !run.ends.empty() && !run.ends.front().name.empty(); }},
      {"two-games", [](std::uint32_t seed) { return planOf(seed, 2, 150); },
       [](const BotRun& run) { return run.ends.size() == 2; }},
      {"three-names",
       [](std::uint32_t seed) {
         BotPlan plan = planOf(seed, 3, 60);
         plan.table = tableEveryGameEnters();
         return plan;
       },
       [](const BotRun& run) { return run.ends.size() == 3; }},
      {"midnight",
       [](std::uint32_t seed) {
         BotPlan plan = planOf(seed, 1, 100);
         // Starts 0.8 seconds before the day's 86400 seconds are full, so that the clock turns
         // over during the game.
         plan.startSeconds = 86399.2;
         return plan;
       },
       [](const BotRun& run) { return run.ends.size() == 1; }},
      {"lock-wait",
       [](std::uint32_t seed) {
         BotPlan plan = planOf(seed, 1, 60);
         // Whether the wait came about is read from the recording's own text, not from a field of
         // the run; the damaged table below is recognised the same way. Both searches depend on
         // the exact wording of those lines.
         plan.lockHeldTries = 4;
         return plan;
       },
       [](const BotRun& run) { return run.recording.find("file lock-wait ok") != std::string::npos; }},
      {"damaged-table",
       [](std::uint32_t seed) {
         BotPlan plan = planOf(seed, 1, 60);
         plan.table = "not a table\r\n";
         return plan;
       },
       [](const BotRun& run) { return run.recording.find("file keep-damaged ok") != std::string::npos; }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  // Six arguments are the program, --run and its four values; the seventh is the optional --gold.
  if ((argc == 6 || argc == 7) && std::string(argv[1]) == "--run") {
    BotPlan plan = planOf(static_cast<std::uint32_t>(std::stoul(argv[2])), std::stoi(argv[3]), std::stoi(argv[4]));
    plan.goldDigger = argc == 7 && std::string(argv[6]) == "--gold";
    const BotRun run = recordBotRun(plan);
    // Binary mode keeps the recording's bytes as they are, without any change of line ends.
    std::ofstream(argv[5], std::ios::binary) << run.recording;
    std::cout << run.ends.size() << " games,";
    for (const GameEnd& end : run.ends) std::cout << ' ' << end.how << ' ' << end.money;
    std::cout << ", " << run.recording.size() << " bytes\n";
    return 0;
  }
  if (argc != 2) {
    std::cerr << "usage: make_recordings DIRECTORY | --run SEED GAMES KEYS FILE\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  // Something no seed shows does not stop the search for the rest; it is counted and turns the
  // exit status to 1 at the end.
  int missing = 0;
  for (const Wanted& one : wanted()) {
    bool found = false;
    // Seeds are tried in rising order and the search stops at the first that fits, so the lowest
    // of 1 to 300 is taken. Each try plays a whole run, which makes a rare event slow to find.
    for (std::uint32_t seed = 1; seed <= 300 && !found; ++seed) {
      const BotRun run = recordBotRun(one.plan(seed));
      if (!one.shows(run)) continue;
      found = true;
      // Written only once a run fits, so a failed search leaves a file of that name from an
      // earlier run as it was.
      std::ofstream(folder / (one.name + ".mvr"), std::ios::binary) << run.recording;
      std::cout << one.name << ": seed " << seed << ", " << run.ends.size() << " games,";
      for (const GameEnd& end : run.ends) std::cout << ' ' << end.how << ' ' << end.money;
      std::cout << ", " << run.recording.size() << " bytes\n";
    }
    if (!found) {
      std::cerr << one.name << ": no seed shows it\n";
      ++missing;
    }
  }
  return missing == 0 ? 0 : 1;
}
