#pragma once

#include <string>

namespace morvidan {

// A line a back end shows outside the game's picture, which stays the
// original: below it in a terminal with room, in a window's title.
class StatusLine {
 public:
  virtual ~StatusLine() = default;
  // Empty takes the line away.
  virtual void showStatus(const std::string& text) = 0;
};

}  // namespace morvidan
