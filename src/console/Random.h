#pragma once

#include <cstdint>

namespace morvidan {

// The 24-bit linear congruential generator. Lives for the whole run of the
// program: a restart does not reset it.
class Random {
 public:
  static constexpr std::uint32_t launchState = 327680;

  // Mixes the seed (as an IEEE double) into bits 8 to 23 of the state.
  void reseed(double seed);
  // The next value, 0 or more and less than 1.
  double unit();
  std::uint32_t state() const { return state_; }
  void setState(std::uint32_t state) { state_ = state & 0xFFFFFF; }

 private:
  std::uint32_t state_ = launchState;
};

}  // namespace morvidan
