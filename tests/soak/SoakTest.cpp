#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "soak/SoakRun.h"

namespace morvidan::soak {
namespace {

// Each shard plays its own seeds; ctest runs the shards side by side.
constexpr int shards = 10;
constexpr int seedsPerShard = 10;
constexpr int gamesPerSeed = 10;

void report(const std::string& what, const Figures& figures) {
  std::cout << what << ": " << figures.games << " games, " << figures.turns << " turns, " << figures.keys
            << " keys sent, " << figures.failures << " failures (" << figures.depositsDug << " deposits dug, "
            << figures.liftTurns << " turns in the lift, " << figures.endedByField
            << " games ended by bankruptcy or a win)\n";
}

class SoakShard : public ::testing::TestWithParam<int> {};

TEST_P(SoakShard, EveryTurnKeepsTheRules) {
  Figures total;
  for (int index = 0; index < seedsPerShard; ++index) {
    const auto seed = static_cast<std::uint32_t>(GetParam() * seedsPerShard + index + 1);
    const Outcome outcome = playSeed(seed, gamesPerSeed);
    total += outcome.figures;
    if (!outcome.failure.empty()) {
      report("soak shard " + std::to_string(GetParam()), total);
      FAIL() << outcome.failure;
    }
  }
  report("soak shard " + std::to_string(GetParam()), total);
  EXPECT_EQ(total.games, seedsPerShard * gamesPerSeed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakShard, ::testing::Range(0, shards));

// MORVIDAN_SOAK_SEED=n replays the games of one seed that a shard reported.
TEST(Soak, ReplaysOneSeed) {
  const char* seed = std::getenv("MORVIDAN_SOAK_SEED");
  if (seed == nullptr) GTEST_SKIP() << "set MORVIDAN_SOAK_SEED to replay one seed";
  const Outcome outcome = playSeed(static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)), gamesPerSeed);
  report("seed " + std::string(seed), outcome.figures);
  EXPECT_EQ(outcome.failure, "");
}

}  // namespace
}  // namespace morvidan::soak
