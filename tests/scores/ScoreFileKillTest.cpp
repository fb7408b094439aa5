#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "scores/ScoreRig.h"
#include "support/Disk.h"

namespace morvidan::testing {
namespace {

namespace fs = std::filesystem;

const Table oldTable = {{{"STARY", 900}, {"EVA", 800}, {"OTA", 700}, {"IVA", 600}, {"JAN", 400}}};
constexpr int firstScore = 1000;

// One game's end after another, each with a new best score named after it,
// merged into the table on disk.
[[noreturn]] void saveForever(const std::string& directory) {
  DiskRig rig(directory);
  ScoreTable& scores = rig.game.state.scores;
  for (int score = firstScore;; ++score) {
    putNewEntry(scores, {{{"P" + std::to_string(score), static_cast<float>(score)}}}, 1);
    storeWinners(rig.game);
  }
}

// Best first, each entry an old one or a saved one: what some number of
// whole saves leaves, and nothing else.
bool mergedTable(const Table& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Entry& entry = table[i];
    bool saved = entry.name == "P" + std::to_string(static_cast<int>(entry.score)) && entry.score >= firstScore;
    if (!saved && std::find(oldTable.begin(), oldTable.end(), entry) == oldTable.end()) return false;
    if (i > 0 && !(table[i - 1].score > entry.score)) return false;
  }
  return true;
}

// A process killed at any moment of a save leaves the file whole: the old
// table or one written by a whole save, never a broken file that the next
// start would replace with the defaults.
TEST(ScoreFileKill, KilledSaveLeavesAWholeTable) {
  TemporaryDirectory temporary("morvidan-kill");
  const fs::path& directory = temporary.path();
  const fs::path file = directory / scoreFileName;
  const std::string old = savedBytes(oldTable);

  std::mt19937 random(99);
  std::uniform_int_distribution<int> delay(0, 20000);
  int changed = 0;
  for (int round = 0; round < 40 && !HasFailure(); ++round) {
    put(file, old);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) saveForever(directory.string());
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::string bytes = contentOf(file);
    if (bytes != old) ++changed;
    DiskRig rig(directory.string());
    for (const auto& entry : fs::directory_iterator(directory)) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(std::string(scoreFileName) + ".new-"))
          << "round " << round << ": the next start left " << entry.path();
    }
    startScores(rig);
    const Table loaded = entriesOf(rig.game.state.scores);
    EXPECT_FALSE(rig.console.trap().handling()) << "round " << round;
    EXPECT_TRUE(mergedTable(loaded)) << "round " << round;
    EXPECT_EQ(bytes, savedBytes(loaded)) << "round " << round;
  }
  EXPECT_GT(changed, 0) << "the saves never got through: the kills came too early";
  std::cout << "killed saves: 40 kills, " << changed << " of them after one or more whole saves\n";
}

}  // namespace
}  // namespace morvidan::testing
