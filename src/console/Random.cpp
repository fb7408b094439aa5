#include "console/Random.h"

#include <bit>

namespace morvidan {

namespace {

constexpr std::uint32_t stateMask = 0xFFFFFF;
constexpr std::uint64_t multiplier = 16598013;
constexpr std::uint64_t increment = 12820163;
constexpr double stateRange = 16777216.0;

}  // namespace

void Random::reseed(double seed) {
  auto bits = std::bit_cast<std::uint64_t>(seed);
  auto mixed = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
  state_ = (mixed << 8) | (state_ & 0xFF);
}

double Random::unit() {
  state_ = static_cast<std::uint32_t>((state_ * multiplier + increment) & stateMask);
  return state_ / stateRange;
}

}  // namespace morvidan
