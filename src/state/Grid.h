#pragma once

#include <array>

namespace morvidan {

// Cell codes of the grid. The codes 16, 17, 32, 37 and 46 are the character
// codes of their own glyphs, so such a cell is redrawn by printing its code.
namespace cell {
constexpr int earth = 0;
constexpr int borderEven = 16;
constexpr int borderOdd = 17;
constexpr int open = 32;
constexpr int water = 37;
constexpr int deposit = 46;
constexpr int rock = 160;
constexpr int leftWall = 260;
}  // namespace cell

// 42 columns (0 to 41) by 25 rows (0 to 24), indexed (column, row) with the
// screen's own 1-based numbers. All earth (0) before every start-up.
class Grid {
 public:
  static constexpr int columns = 42;
  static constexpr int rows = 25;

  int operator()(int column, int row) const { return codes_.at(column).at(row); }
  int& operator()(int column, int row) { return codes_.at(column).at(row); }

 private:
  std::array<std::array<int, rows>, columns> codes_{};
};

}  // namespace morvidan
