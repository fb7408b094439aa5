#include "console/Random.h"

#include <cstring>

namespace morvidan {

namespace {

constexpr std::uint32_t stateMask = 0xFFFFFF;
constexpr std::uint64_t multiplier = 16598013;
constexpr std::uint64_t increment = 12820163;
constexpr double stateRange = 16777216.0;

}  // namespace

void Random::reseed(double seed) {
  // The seed's bit pattern; memcpy rather than std::bit_cast, which not every
  // standard library we build with has.
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof seed);
  std::memcpy(&bits, &seed, sizeof bits);
  auto mixed = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
  state_ = (mixed << 8) | (state_ & 0xFF);
}

double Random::unit() {
  state_ = static_cast<std::uint32_t>((state_ * multiplier + increment) & stateMask);
  return state_ / stateRange;
}

}  // namespace morvidan
