/*
 * Plays whole games from fixed seeds, split into shards that run as separate test parameters, and
 * prints the summed figures of each shard. A shard stops at its first failing seed.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "soak/SoakRun.h"

namespace morvidan::soak {
namespace {

// Each shard plays its own seeds; ctest runs the shards side by side.
constexpr int shards = 10;
constexpr int seedsPerShard = 10;

void report(const std::string& what, const Figures& figures) { std::cout << summary(what, figures) << "\n"; }

class SoakShard : public ::testing::TestWithParam<int> {};

TEST_P(SoakShard, EveryTurnKeepsTheRules) {
  Figures total;
  for (int index = 0; index < seedsPerShard; ++index) {
    // Seeds start at 1 and do not overlap: shard 0 plays 1 to 10, shard 9 plays 91 to 100.
    const auto seed = static_cast<std::uint32_t>(GetParam() * seedsPerShard + index + 1);
    const Outcome outcome = playSeed(seed, gamesPerSeed);
    total += outcome.figures;
    if (!outcome.failure.empty()) {
      report("soak shard " + std::to_string(GetParam()), total);
      FAIL() << outcome.failure << " (the build folder's soak_seed " << seed << " plays it again)";
    }
  }
  report("soak shard " + std::to_string(GetParam()), total);
  EXPECT_EQ(total.games, seedsPerShard * gamesPerSeed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakShard, ::testing::Range(0, shards));

}  // namespace
}  // namespace morvidan::soak
