#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "scores/ScoreRig.h"

namespace morvidan::testing {
namespace {

namespace fs = std::filesystem;

const Table oldTable = {{{"STARY", 900}, {"EVA", 800}, {"OTA", 700}, {"IVA", 600}, {"JAN", 400}}};
const Table firstNew = {{{"PRVNI", 1900}, {"EVA", 800}, {"OTA", 700}, {"IVA", 600}, {"JAN", 400}}};
const Table secondNew = {{{"DRUHY", 2900}, {"PRVNI", 1900}, {"EVA", 800}, {"OTA", 700}, {"IVA", 600}}};

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

[[noreturn]] void saveForever(const std::string& directory) {
  DiskRig rig(directory);
  for (bool first = true;; first = !first) {
    putEntries(rig.game.state.scores, first ? firstNew : secondNew);
    storeWinners(rig.game);
  }
}

// A process killed at any moment of a save leaves the file whole: the old
// table or one of the new ones, never a broken file that the next start would
// replace with the defaults.
TEST(ScoreFileKill, KilledSaveLeavesAWholeTable) {
  std::string pattern = (fs::temp_directory_path() / "morvidan-kill-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path directory = pattern;
  const fs::path file = directory / scoreFileName;
  const std::string old = savedBytes(oldTable);
  const std::vector<std::string> whole = {old, savedBytes(firstNew), savedBytes(secondNew)};
  std::ofstream(file, std::ios::binary) << old;

  std::mt19937 random(99);
  std::uniform_int_distribution<int> delay(0, 20000);
  int changed = 0;
  for (int round = 0; round < 40 && !HasFailure(); ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) saveForever(directory.string());
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::string bytes = contentOf(file);
    EXPECT_NE(std::find(whole.begin(), whole.end(), bytes), whole.end()) << "round " << round;
    if (bytes != old) ++changed;
    DiskRig rig(directory.string());
    startScores(rig);
    EXPECT_FALSE(rig.console.trap().handling()) << "round " << round;
    EXPECT_NE(entriesOf(rig.game.state.scores), defaultEntries) << "round " << round;
  }
  EXPECT_GT(changed, 0) << "the saves never got through: the kills came too early";
  fs::remove_all(directory);
}

}  // namespace
}  // namespace morvidan::testing
