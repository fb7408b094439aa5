#include <gtest/gtest.h>

#include "game/Flow.h"
#include "support/ProgramRig.h"

namespace morvidan::testing {
namespace {

// The program is ended from outside while the fatal message waits for its
// key: closing the window is no success, a signal keeps its own status.
TEST(FatalEnd, AnEndFromOutsideDuringTheFatalWaitKeepsTheRunAFailure) {
  const struct {
    int statusFromOutside;
    int expected;
  } cases[] = {{0, 1}, {130, 130}, {143, 143}};
  for (const auto& test : cases) {
    ProgramRig rig;
    // The missing file is trapped; creating the default one fails untrapped.
    rig.platform.memoryFiles().failOperation(2, ErrorCode::permissionDenied);
    bool fatalShown = false;
    rig.platform.whenIdle = [&](HeadlessPlatform&) {
      for (int row = 1; row <= 25; ++row) fatalShown = fatalShown || rig.row(row).starts_with("Hit any key to return to system");
      throw ProgramExit{test.statusFromOutside};
    };
    int status = -1;
    try {
      status = runProgram(rig.console);
    } catch (const ProgramExit& exit) {
      status = exit.status;
    }
    EXPECT_EQ(status, test.expected) << "ended from outside with " << test.statusFromOutside;
    EXPECT_TRUE(fatalShown) << "the end came during the wait for a key after the fatal message";
  }
}

}  // namespace
}  // namespace morvidan::testing
