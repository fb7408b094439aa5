#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "game/Flow.h"
#include "headless/Headless.h"
#include "posix/PosixFileSystem.h"
#include "scores/Scores.h"
#include "support/Rig.h"

namespace morvidan::testing {

using Entry = ScoreEntry;
using Table = std::array<Entry, tableSize>;

inline const Table defaultEntries = {{{"VOREN", 20000}, {"TALI", 18000}, {"MURO", 15000}, {"ISKA", 13000}, {"PELO", 10000}}};

inline Table entriesOf(const ScoreTable& scores) { return scores.entries; }

inline void putEntries(ScoreTable& scores, const Table& table) { scores.entries = table; }

// What the high-score step leaves for the save: the table with the new entry
// at its rank, which the save merges into the table on disk.
inline void putNewEntry(ScoreTable& scores, const Table& table, int rank) {
  putEntries(scores, table);
  scores.newRank = rank;
}

// What the start-up does with the score file: arm the trap with the recovery,
// then read the table under it.
template <typename AnyRig>
void startScores(AnyRig& rig) {
  rig.game.state.tableState = TableState::defaultsNotYetReplaced;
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

// A real score file under the headless platform.
class DiskPlatform : public HeadlessPlatform {
 public:
  explicit DiskPlatform(const std::filesystem::path& table, const std::filesystem::path& spareFolder = {})
      : disk_(table, spareFolder) {}
  FileSystem& files() override { return disk_; }

 private:
  PosixFileSystem disk_;
};

// The score file of one directory.
struct DiskRig {
  explicit DiskRig(const std::string& directory) : platform(std::filesystem::path(directory) / scoreFileName) {}
  DiskPlatform platform;
  Console console{platform};
  Game game{console, {}};
};

struct ProgramEnd {
  int status = -1;
  std::string fatalScreen;  // the screen at the fatal message's key wait
  std::string failure;      // what the back end would repeat on stderr
};

inline std::string screenText(const Screen& screen) {
  std::string all;
  for (int row = 1; row <= Screen::rows; ++row) all += screen.rowText(row) + "\n";
  return all;
}

// The whole program for one game: Esc at once, the name if the table takes
// it (after atNameEntry, if given), then "n"; any key at a fatal message.
inline ProgramEnd playOnce(HeadlessPlatform& platform, const std::string& name,
                           const std::function<void()>& atNameEntry = {}) {
  Console console(platform);
  ProgramEnd end;
  std::size_t typed = 0;
  platform.whenIdle = [&](HeadlessPlatform& idle) {
    const Screen& screen = console.screen();
    std::string all = screenText(screen);
    if (all.find("Hit any key to return to system") != std::string::npos) {
      end.fatalScreen = all;
      idle.type("x");
    } else if (screen.mode() == ScreenMode::graphics) {
      idle.type(keys::escape);
    } else if (screen.rowText(23).rfind("KONEC HRY", 0) == 0) {
      idle.type("n");
    } else if (screen.rowText(23).rfind("Gratuluji", 0) == 0) {
      if (typed == 0 && atNameEntry) atNameEntry();
      idle.type(typed < name.size() ? std::string(1, name[typed]) : keys::enter);
      ++typed;
    }
  };
  // As the launch does: an end from outside (a signal) with its own status.
  try {
    end.status = runProgram(console);
  } catch (const ProgramExit& exit) {
    end.status = exit.status;
  }
  end.failure = console.report();
  platform.whenIdle = nullptr;
  return end;
}

}  // namespace morvidan::testing
