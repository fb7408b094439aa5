#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "headless/Headless.h"
#include "scores/Scores.h"
#include "support/Rig.h"
#include "system/PosixFileSystem.h"

namespace morvidan::testing {

struct Entry {
  std::string name;
  float score = 0;
  bool operator==(const Entry&) const = default;
};
using Table = std::array<Entry, tableSize>;

inline const Table defaultEntries = {{{"VOREN", 20000}, {"TALI", 18000}, {"MURO", 15000}, {"ISKA", 13000}, {"PELO", 10000}}};

inline Table entriesOf(const ScoreTable& scores) {
  Table table;
  for (int i = 1; i <= tableSize; ++i) table[i - 1] = {scores.scoreNames[i], scores.scoreValues[i]};
  return table;
}

inline void putEntries(ScoreTable& scores, const Table& table) {
  for (int i = 1; i <= tableSize; ++i) {
    scores.scoreNames[i] = table[i - 1].name;
    scores.scoreValues[i] = table[i - 1].score;
  }
}

// What the high-score step leaves for the save: the table with the new entry
// at its rank, which the save merges into the table on disk.
inline void putNewEntry(ScoreTable& scores, const Table& table, int rank) {
  putEntries(scores, table);
  scores.newRank = rank;
  scores.newIndex = rank;
}

// What the start-up does with the score file: arm the trap with the recovery,
// then read the table under it.
template <typename AnyRig>
void startScores(AnyRig& rig) {
  rig.game.state.firstLoad = 1;
  rig.console.trap().arm([&rig] { saveScores(rig.game); });
  rig.console.trap().guard([&rig] { loadScores(rig.game); });
}

// The file the game writes for this table.
inline std::string savedBytes(const Table& table) {
  Rig rig;
  putEntries(rig.game.state.scores, table);
  storeWinners(rig.game);
  return rig.platform.memoryFiles().files.at(scoreFileName);
}

// The real score file of one directory under the headless platform.
class DiskPlatform : public HeadlessPlatform {
 public:
  explicit DiskPlatform(const std::string& directory) : disk_(std::filesystem::path(directory) / scoreFileName) {}
  FileSystem& files() override { return disk_; }

 private:
  PosixFileSystem disk_;
};

struct DiskRig {
  explicit DiskRig(const std::string& directory) : platform(directory) {}
  DiskPlatform platform;
  Console console{platform};
  Game game{console, {}};
};

}  // namespace morvidan::testing
