#pragma once

#include <string>

#include "console/Console.h"
#include "headless/Headless.h"

namespace morvidan::testing {

// The whole program on the headless platform, as a terminal or window runs it.
struct ProgramRig {
  explicit ProgramRig(double startSeconds = 36000.0) : platform(startSeconds) {}
  HeadlessPlatform platform;
  Console console{platform};

  std::string row(int number) const { return console.screen().rowText(number); }
  bool rowStartsWith(int number, const std::string& text) const { return row(number).rfind(text, 0) == 0; }
  int countGlyph(char glyph, int firstRow, int lastRow, int firstColumn, int lastColumn) const {
    int count = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
      for (int c = firstColumn; c <= lastColumn; ++c) count += console.screen().cell(r, c).glyph == glyph ? 1 : 0;
    }
    return count;
  }
};

}  // namespace morvidan::testing
