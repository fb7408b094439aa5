#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/Program.h"
#include "scores/ScoreRig.h"

namespace morvidan::testing {
namespace {

// The page asks this before it stores a table loaded by the player: only
// bytes the game would keep as they are may replace the stored table, and of
// those only the table itself, never what follows it in the file.
TEST(TableAccepted, TakesTablesTheGameWritesAloneAndRefusesAnyOtherBytes) {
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
    std::optional<std::string> taken;
  };
  const Case cases[] = {
      {"the default table", defaults, defaults},
      {"a table with a new winner", winner, winner},
      {"followed by a short tail", winner + "tail", winner},
      {"followed by a mebibyte", winner + std::string(1 << 20, 'x'), winner},
      {"followed by a byte 26 and more", winner + "\x1a\"ZZ\",\"", winner},
      {"a score altered", scoreChanged, std::nullopt},
      {"a name altered", nameChanged, std::nullopt},
      {"the table cut short", winner.substr(0, winner.size() / 2), std::nullopt},
      {"nothing", "", std::nullopt},
      {"not a table", "hello\r\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(acceptedTable(c.bytes), c.taken) << c.what;
}

}  // namespace
}  // namespace morvidan::testing
