// Plays again the soak's games of one seed, as a failing shard names it, and
// tells what happened: the figures, and the failure with its game and turn.
//
//   soak_seed SEED

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string_view>

#include "soak/SoakRun.h"

int main(int argc, char** argv) {
  using namespace morvidan::soak;
  std::uint32_t seed = 0;
  const std::string_view given = argc == 2 ? argv[1] : "";
  auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), seed);
  if (given.empty() || error != std::errc() || end != given.data() + given.size()) {
    std::cerr << "usage: soak_seed SEED (the seed a failing soak shard names)\n";
    return 2;
  }
  const Outcome outcome = playSeed(seed, gamesPerSeed);
  std::cout << summary("seed " + std::string(given), outcome.figures) << "\n";
  if (outcome.failure.empty()) return 0;
  std::cout << outcome.failure << "\n";
  return 1;
}
