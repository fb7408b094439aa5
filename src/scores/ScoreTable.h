#pragma once

#include <array>
#include <string>

namespace morvidan {

// The winners' table: indexes 1 to 5 the entries, best first; 6 the check
// record after loading and the new score during the high-score step; 7 the
// swap slot of the sort. Index 0 and 8 to 10 exist but are unused.
struct ScoreTable {
  std::array<std::string, 11> scoreNames{};
  std::array<std::string, 11> scorePacked{};
  std::array<float, 11> scoreValues{};
};

}  // namespace morvidan
