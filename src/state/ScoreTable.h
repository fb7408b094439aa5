#pragma once

#include <array>
#include <string>

namespace morvidan {

inline constexpr int tableSize = 5;

struct ScoreEntry {
  std::string name;
  float score = 0;
  bool operator==(const ScoreEntry&) const = default;
};

// The winners' table and the high-score step's new entry, which the display
// of the table reads too.
struct ScoreTable {
  std::array<ScoreEntry, tableSize> entries{};  // the five winners, best first
  ScoreEntry checkRecord;                       // the record after the five as read: the check value and its name
  ScoreEntry newEntry;                          // this game's score, named as the check record until sorted in
  int newRank = 0;                              // the new entry's place once sorted in; tableSize + 1 outside
};

}  // namespace morvidan
