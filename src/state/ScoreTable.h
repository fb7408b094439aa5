#pragma once

#include <array>
#include <string>

namespace morvidan {

inline constexpr int tableSize = 5;
inline constexpr int checkSlot = tableSize + 1;
inline constexpr int swapSlot = tableSize + 2;

// The winners' table: indexes 1 to 5 the entries, best first; 6 the check
// record after loading and the new score during the high-score step; 7 the
// swap slot of the sort. Index 0 and 8 to 10 exist but are unused.
struct ScoreTable {
  std::array<std::string, 11> scoreNames{};
  std::array<std::string, 11> scorePacked{};
  std::array<float, 11> scoreValues{};

  // The high-score step's own values, which the display of the table reads
  // too: where the new score stands and the name typed for it so far.
  int newIndex = 0;
  int newRank = 0;
  int nameLength = 0;
  std::string typedName;
  std::string nameKey;
};

}  // namespace morvidan
