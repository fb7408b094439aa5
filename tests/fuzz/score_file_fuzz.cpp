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

struct Loaded {
  std::array<ScoreEntry, tableSize> entries;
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
  game.state.tableState = TableState::defaultsNotYetReplaced;
  console.trap().arm([&game] { saveScores(game); });
  try {
    console.trap().guard([&game] { loadScores(game); });
  } catch (const RuntimeError&) {
    require(false);
  }
  require(!console.file().isOpen());
  Loaded loaded;
  loaded.entries = game.state.scores.entries;
  loaded.file = platform.memoryFiles().files.at(scoreFileName);
  return loaded;
}

// The same table written by the game's own end-of-game save.
std::string saved(const std::array<ScoreEntry, tableSize>& entries) {
  HeadlessPlatform platform;
  Console console(platform);
  Game game{console, {}};
  game.state.scores.entries = entries;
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
