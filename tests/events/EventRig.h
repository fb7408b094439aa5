#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "console/Console.h"
#include "events/Events.h"
#include "headless/Headless.h"
#include "miner/Miner.h"
#include "state/Game.h"
#include "state/Grid.h"
#include "support/EventLeft.h"

namespace morvidan::testing {

// What one cell of the screen shows: its glyph, whether a box covered it,
// and its 64 pixels.
struct CellImage {
  std::uint8_t glyph = ' ';
  bool boxed = false;
  std::array<std::uint8_t, 64> pixels{};
  bool operator==(const CellImage&) const = default;
};

inline CellImage imageAt(const Screen& screen, int row, int column) {
  CellImage image;
  image.glyph = screen.cell(row, column).glyph;
  image.boxed = screen.cell(row, column).boxed;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      image.pixels[y * 8 + x] = screen.pixel(column * 8 - 8 + x, row * 8 - 8 + y);
    }
  }
  return image;
}

inline bool solidEarth(const Screen& screen, int row, int column) {
  for (std::uint8_t pixel : imageAt(screen, row, column).pixels) {
    if (pixel != 3) return false;
  }
  return true;
}

// The glyph a cell code is shown with; earth shows no glyph.
inline std::string glyphOf(int code) {
  switch (code) {
    case cell::water:
      return "%";
    case cell::deposit:
      return ".";
    case cell::rock:
      return "#";
    case cell::leftWall:
      return ">";
    case cell::borderEven:
    case cell::borderOdd:
      return std::string(1, static_cast<char>(code));
    default:
      return " ";
  }
}

// A game on the graphics screen with the fixed layout of a fresh field and
// nothing dug yet: surface rows and shaft open, walls, bottom border, earth.
// Earth is left black on the screen so that any painting of it shows.
struct EventRig {
  explicit EventRig(double startSeconds = 36000.0) : platform(startSeconds) {
    console.setGraphicsScreen();
    GameState& state = game.state;
    for (int row = 1; row <= 3; ++row) {
      for (int column = 1; column <= 38; ++column) state.grid(column, row) = cell::open;
    }
    for (int row = 4; row <= 22; ++row) {
      setCell(2, row, cell::leftWall);
      setCell(39, row, cell::rock);
      for (int column = 34; column <= 36; ++column) setCell(column, row, cell::open);
    }
    for (int column = 2; column <= 39; ++column) {
      setCell(column, 23, column % 2 == 0 ? cell::borderEven : cell::borderOdd);
    }
    state.money = 500;
    state.goldPrice = 600;
    state.delayFactor = 1;
    state.digCounter = 35;
    state.cellsLeft = 400;
    state.liftRow = 4;
  }

  // Sets a cell's code and draws it as the game would.
  void setCell(int column, int row, int code) {
    game.state.grid(column, row) = code;
    if (code == cell::earth) return;
    console.moveCursor(row, column);
    console.putText(glyphOf(code));
  }

  // The miner stands on (minerColumn, minerRow), which the move step has just
  // marked open, and aims at a deposit at (targetColumn, targetRow).
  void aimAtDeposit(int minerColumn, int minerRow, int targetColumn, int targetRow) {
    GameState& state = game.state;
    setCell(minerColumn, minerRow, cell::open);
    setCell(targetColumn, targetRow, cell::deposit);
    state.minerCol = minerColumn;
    state.minerRow = minerRow;
    state.targetCol = targetColumn;
    state.targetRow = targetRow;
  }

  // Where the event subroutines start: the cursor at the message line.
  void atMessageLine() { console.moveCursor(3, 2); }

  // The message line's 25 positions.
  std::string messageLine() const { return console.screen().rowText(3).substr(1, 25); }

  HeadlessPlatform platform;
  Console console{platform};
  Game game{console, {}};
};

// Plays one whole turn after the key: the miner's step with what it sets
// off, then the closing draw and pause; how the game ended, when the step
// ended it.
inline EndReport endingTurn(EventRig& rig, const std::string& key) {
  rig.platform.type(key);
  if (EndReport end = readDirection(rig.game)) return end;
  if (EndReport end = moveMiner(rig.game)) return end;
  showMiner(rig.game);
  return std::nullopt;
}

// A whole turn that must leave the game going.
inline void playTurn(EventRig& rig, const std::string& key) {
  EXPECT_EQ(endingTurn(rig, key), std::nullopt) << "the turn ended the game";
}

// The first clock start from which act, on a rig that prepare sets up, draws
// the wanted event. The rigs are deterministic, so a fresh rig with the same
// start and the same preparation draws it again.
inline std::optional<double> clockForEvent(int wanted, const std::function<void(EventRig&)>& prepare,
                                           const std::function<void(EventRig&)>& act =
                                               [](EventRig& rig) { static_cast<void>(selectEvent(rig.game)); }) {
  for (int step = 0; step < 500; ++step) {
    const double start = 36000.0 + step * 0.37;
    EventRig rig(start);
    prepare(rig);
    const float ouncesBefore = rig.game.state.goldOunces;
    act(rig);
    if (eventLeft(rig.game.state, ouncesBefore) == wanted) return start;
  }
  return std::nullopt;
}

}  // namespace morvidan::testing
