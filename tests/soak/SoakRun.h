#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace morvidan::soak {

struct Figures {
  long games = 0;
  long turns = 0;  // key waits during play, each one checked
  long keys = 0;
  long depositsDug = 0;   // turns after which a deposit was gone: the events' share of play
  long liftTurns = 0;     // key waits in the cage
  long endedByField = 0;  // games ended by bankruptcy or a win rather than Esc
  long failures = 0;

  Figures& operator+=(const Figures& other);
};

// The figures in one line, after what they are of.
std::string summary(const std::string& what, const Figures& figures);

struct Outcome {
  Figures figures;
  std::string failure;  // empty when every check held
};

// Random keys of the kinds a player might press, from a seeded generator.
class KeySource {
 public:
  explicit KeySource(std::uint32_t seed) : generator_(seed) {}

  // Mostly arrows; sometimes Esc, letters, function keys, Enter, control characters.
  std::string playKey();
  // A name character of any kind, now and then Esc (start again) or Enter (done).
  std::string nameKey();
  // Now and then a key the prompt ignores, else the answer.
  std::string promptKey(bool another);

  int below(int limit) { return static_cast<int>(generator_() % static_cast<std::uint32_t>(limit)); }

 private:
  std::string letter();
  std::string functionKey();
  std::string controlCharacter();

  std::mt19937 generator_;
  std::string lastArrow_;
};

// One run of the whole program on the headless platform: games games in a
// row through the "a" answer, then "n". The seed fixes the keys and the
// clock's start, so the same seed plays the same games.
Outcome playSeed(std::uint32_t seed, int games);
// The games each seed plays in the soak, and so in a replay of one seed.
inline constexpr int gamesPerSeed = 10;

}  // namespace morvidan::soak
