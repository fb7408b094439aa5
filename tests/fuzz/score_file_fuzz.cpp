// Any bytes as the score file at start-up: the table read must be the one the
// bytes hold, or the default table written in their place; never a crash, a
// hang or a run-time error that would end the program.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/Console.h"
#include "headless/Headless.h"
#include "scores/Scores.h"
#include "state/Game.h"

namespace {

using namespace morvidan;

struct Entry {
  std::string name;
  float score = 0;
  bool operator==(const Entry&) const = default;
};

struct Loaded {
  std::array<Entry, tableSize> entries;
  std::string file;
};

void require(bool holds) {
  if (!holds) __builtin_trap();
}

// Loads as the start-up does: the trap armed with the recovery, the load under it.
Loaded load(const std::string& bytes) {
  HeadlessPlatform platform;
  platform.memoryFiles().files[scoreFileName] = bytes;
  Console console(platform);
  Game game{console, {}};
  game.state.firstLoad = 1;
  console.trap().arm([&game] { saveScores(game); });
  try {
    console.trap().guard([&game] { loadScores(game); });
  } catch (const RuntimeError&) {
    require(false);
  }
  require(!console.file().isOpen());
  Loaded loaded;
  const ScoreTable& table = game.state.scores;
  for (int i = 1; i <= tableSize; ++i) {
    require(table.scorePacked[i].size() >= 4);
    require(table.scoreValues[i] == unpackScore(table.scorePacked[i]));
    loaded.entries[i - 1] = {table.scoreNames[i], table.scoreValues[i]};
  }
  loaded.file = platform.memoryFiles().files.at(scoreFileName);
  return loaded;
}

// The same table written by the game's own end-of-game save.
std::string saved(const std::array<Entry, tableSize>& entries) {
  HeadlessPlatform platform;
  Console console(platform);
  Game game{console, {}};
  for (int i = 1; i <= tableSize; ++i) {
    game.state.scores.scoreNames[i] = entries[i - 1].name;
    game.state.scores.scoreValues[i] = entries[i - 1].score;
  }
  storeWinners(game);
  return platform.memoryFiles().files.at(scoreFileName);
}

const Loaded& defaults() {
  static const Loaded table = load("");
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Loaded loaded = load(bytes);
  if (loaded.file != bytes) {
    // Replaced: by the default table, and read back as that table.
    require(loaded.file == defaults().file);
    require(loaded.entries == defaults().entries);
    return 0;
  }
  // Kept: the table it holds passed its check, so the game writes it back
  // and reads it again unchanged.
  const Loaded again = load(saved(loaded.entries));
  require(again.entries == loaded.entries);
  return 0;
}
