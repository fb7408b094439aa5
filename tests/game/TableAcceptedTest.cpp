#include <gtest/gtest.h>

#include <string>

#include "game/Program.h"
#include "scores/ScoreRig.h"

namespace morvidan::testing {
namespace {

// The page asks this before it stores a table loaded by the player: only
// bytes the game would keep as they are may replace the stored table.
TEST(TableAccepted, TakesTablesTheGameWritesAndRefusesAnyOtherBytes) {
  const std::string defaults = savedBytes(defaultEntries);
  Table withWinner = defaultEntries;
  withWinner[4] = {"JAN", 12000};
  const std::string winner = savedBytes(withWinner);
  std::string scoreChanged = winner;
  scoreChanged[scoreChanged.find("JAN") + 7] ^= 1;  // a byte of the packed score
  std::string nameChanged = winner;
  nameChanged[nameChanged.find("JAN")] = 'I';

  struct Case {
    const char* what;
    std::string bytes;
    bool accepted;
  };
  const Case cases[] = {
      {"the default table", defaults, true},
      {"a table with a new winner", winner, true},
      {"a score altered", scoreChanged, false},
      {"a name altered", nameChanged, false},
      {"the table cut short", winner.substr(0, winner.size() / 2), false},
      {"nothing", "", false},
      {"not a table", "hello\r\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(tableAccepted(c.bytes), c.accepted) << c.what;
}

}  // namespace
}  // namespace morvidan::testing
