#pragma once

#include <functional>
#include <string>

#include "console/Console.h"
#include "headless/Headless.h"

namespace morvidan::testing {

// A headless platform that also lets a test look at the screen whenever the
// game waits or pumps during a busy loop (the calibration pumps while it
// counts), and counts the pumps.
class ObservedPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  std::function<void(const Screen&)> watch;
  int pumps = 0;

  void pump(const Screen& screen) override {
    ++pumps;
    if (watch) watch(screen);
    HeadlessPlatform::pump(screen);
  }
  void wait(const Screen& screen, double seconds) override {
    if (watch) watch(screen);
    HeadlessPlatform::wait(screen, seconds);
  }
};

// The whole program on the headless platform, as a terminal or window runs it.
struct ProgramRig {
  explicit ProgramRig(double startSeconds = 36000.0) : platform(startSeconds) {}
  ObservedPlatform platform;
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
