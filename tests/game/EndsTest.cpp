/*
 * Runs showEnding for a bankruptcy, a win and an escape, and checks the screen each leaves and the
 * virtual time it waits: four seconds for the first two, none for the escape.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/FieldRig.h"

namespace morvidan::testing {
namespace {

// Pads to the full 40 columns that rowText is compared with. The text may have at most 40
// characters, because the subtraction is unsigned.
std::string line(const std::string& text) { return text + std::string(40 - text.size(), ' '); }

TEST(ShowEnding, BankruptcyShowsItsMessageForFourSeconds) {
  FieldRig rig;
  showEnding(rig.game, Ending::bankrupt);
  EXPECT_EQ(rig.console.screen().rowText(1), line("ZBANKROTOVAL JSI  !!!"));
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(rig.console.screen().rowText(row), line("")) << row;
  EXPECT_NEAR(rig.platform.waitedSeconds(), 4.0, 1e-6);
}

TEST(ShowEnding, WinFillsACleanScreenAndHoldsIt) {
  FieldRig rig;
  showEnding(rig.game, Ending::win);
  const Screen& screen = rig.console.screen();
  for (int row : {1, 2, 12, 15, 23}) EXPECT_EQ(screen.rowText(row), line("")) << row;
  for (int row = 3; row <= 11; ++row) EXPECT_EQ(screen.rowText(row), line("VYHRAL JSI !!!")) << row;
  EXPECT_EQ(screen.rowText(13), line("TED MUZES VSE PRODAT"));
  EXPECT_EQ(screen.rowText(14), line("VELIKE SPOLECNOSTI"));
  EXPECT_FALSE(screen.cell(10, 20).boxed) << "the field is gone";
  EXPECT_NEAR(rig.platform.waitedSeconds(), 4.0, 1e-6);
}

TEST(ShowEnding, EscapeLeavesTheFieldAsItIs) {
  FieldRig rig;
  // Taken before the call, so that an equal version afterwards shows the screen was left alone.
  const auto version = rig.console.screen().version();
  showEnding(rig.game, Ending::escape);
  EXPECT_EQ(rig.console.screen().version(), version);
  EXPECT_EQ(rig.platform.waitedSeconds(), 0);
}

}  // namespace
}  // namespace morvidan::testing
