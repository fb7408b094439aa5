#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "launch/Recordings.h"

namespace morvidan::testing {
namespace {

namespace fs = std::filesystem;

// The recordings kept in the repository: any change to the game's rules, or
// to how it reads the clock, the keys or its table, shows as one that no
// longer verifies.
TEST(RecordingCorpus, EveryRecordingVerifies) {
  std::set<std::string> ends;
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(MORVIDAN_RECORDINGS)) {
    if (entry.path().extension() != ".mvr") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(refusalOf(entry.path()), "");
    std::ifstream in(entry.path(), std::ios::binary);
    const ReplayReport report = replayRecording(in);
    EXPECT_EQ(report.outcome, ReplayReport::Outcome::verified) << reportText(report);
    EXPECT_FALSE(report.games.empty());
    for (const ReplayReport::Game& game : report.games) ends.insert(game.how);
  }
  EXPECT_GE(files, 12);
  EXPECT_TRUE(ends.contains("win"));
  EXPECT_TRUE(ends.contains("escape"));
  EXPECT_TRUE(ends.contains("bankrupt"));
}

}  // namespace
}  // namespace morvidan::testing
