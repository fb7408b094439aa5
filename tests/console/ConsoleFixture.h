#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "console/Console.h"
#include "headless/Headless.h"

namespace morvidan::testing {

// A console on the headless platform, with short ways to read it back.
struct ConsoleFixture : ::testing::Test {
  HeadlessPlatform platform;
  Console console{platform};

  const Screen& screen() const { return console.screen(); }
  // count glyphs of the row from the column on.
  std::string textAt(int row, int column, int count) const {
    return screen().rowText(row).substr(column - 1, count);
  }
  std::tuple<int, int, bool> cursor() const {
    return {console.cursorRow(), console.cursorColumn(), console.cursorPending()};
  }
};

inline void expectRaises(const std::function<void()>& body, ErrorCode code, const std::string& place) {
  try {
    body();
    ADD_FAILURE() << "expected the run-time error \"" << errorText(code) << "\" in " << place;
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), code);
    EXPECT_EQ(error.place(), place);
    EXPECT_EQ(std::string(error.what()), std::string(errorText(code)));
  }
}

}  // namespace morvidan::testing
