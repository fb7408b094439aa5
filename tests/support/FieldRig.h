#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/Console.h"
#include "economy/Economy.h"
#include "field/Field.h"
#include "game/Flow.h"
#include "headless/Headless.h"
#include "miner/Miner.h"
#include "state/FieldPlaces.h"
#include "state/Game.h"

namespace morvidan::testing {

// A game as the start-up leaves it but without any random draw: the fixed
// field (walls, border, shaft, all earth), the bank, the status lines at a
// gold price of 600 and the cage on row 3; no rock runs and no deposits.
// Tests set cells by hand and play turns with scripted keys.
struct FieldRig {
  explicit FieldRig(double startSeconds = 36000.0) : platform(startSeconds) {
    GameState& state = game.state;
    state.delayFactor = 1000;
    setCounters(state);
    console.setGraphicsScreen();
    setStartValues(state);
    prepareField(game);
    drawBank(game);
    state.goldPrice = 600;
    // 500 dollars win nothing.
    static_cast<void>(showStatus(game));
    stepLift(game, LiftMotion::none);
  }

  // Sets a cell's code and draws it the way the game shows that code.
  void setCell(int column, int row, int code) {
    game.state.grid(column, row) = code;
    console.moveCursor(row, column);
    if (code == cell::earth) {
      console.drawBox(column * 8 - 8, row * 8 - 8, column * 8 - 1, row * 8 - 1, 7);
    } else if (code == cell::rock) {
      console.putText("#");
    } else if (code == cell::leftWall) {
      console.putText(">");
    } else {
      console.putText(std::string(1, static_cast<char>(code)));
    }
  }

  // Puts the miner on a cell as if he had walked there: the cell keeps its code.
  void placeMiner(int column, int row) {
    console.moveCursor(game.state.minerRow, game.state.minerCol);
    console.putText(" ");
    game.state.minerCol = column;
    game.state.minerRow = row;
    console.moveCursor(row, column);
    console.putText(minerGlyph);
  }

  // Moves the empty cage to a row, drawn as the lift draws it.
  void parkLift(int row) {
    GameState& state = game.state;
    while (state.liftRow != row) {
      const int before = state.liftRow;
      stepLift(game, state.liftRow < row ? LiftMotion::down : LiftMotion::up);
      if (state.liftRow == before) break;
    }
  }

  // One turn after the key: the miner's step, then the closing draw and
  // pause; how the game ended, when the step ended it.
  EndReport endingTurn(const std::string& key) {
    platform.type(key);
    if (EndReport end = readDirection(game)) return end;
    if (EndReport end = moveMiner(game)) return end;
    showMiner(game);
    return std::nullopt;
  }
  // A turn that must leave the game going.
  void turn(const std::string& key) { EXPECT_EQ(endingTurn(key), std::nullopt) << "the turn after " << key.size() << " bytes ended the game"; }

  // Types the keys and plays turns, from the closing draw of a turn, until
  // the keys run out. A check given runs where the game first waits for a
  // key with none left (in a lift ride, say); the rest of the keys follow it.
  void play(const std::vector<std::string>& first, const std::function<void()>& check = {},
            const std::vector<std::string>& rest = {}) {
    for (const auto& key : first) platform.type(key);
    bool checked = false;
    platform.whenIdle = [&](HeadlessPlatform& idle) {
      if (checked || !check) return;
      checked = true;
      check();
      for (const auto& key : rest) idle.type(key);
    };
    try {
      ADD_FAILURE() << "the game ended, as " << static_cast<int>(mainLoop(game));
    } catch (const ScriptEnded&) {
    }
    platform.whenIdle = nullptr;
  }

  const Cell& at(int row, int column) const { return console.screen().cell(row, column); }
  std::uint8_t glyph(int row, int column) const { return at(row, column).glyph; }
  std::string text(int row, int column, int length) const {
    return console.screen().rowText(row).substr(column - 1, length);
  }

  int countCode(int code, int firstColumn, int lastColumn, int firstRow, int lastRow) const {
    int count = 0;
    for (int column = firstColumn; column <= lastColumn; ++column) {
      for (int row = firstRow; row <= lastRow; ++row) count += game.state.grid(column, row) == code ? 1 : 0;
    }
    return count;
  }
  int inDiggingArea(int code) const {
    return countCode(code, diggingArea::firstColumn, diggingArea::lastColumn, diggingArea::firstRow, diggingArea::lastRow);
  }

  HeadlessPlatform platform;
  Console console{platform};
  Game game{console, {}};
};

}  // namespace morvidan::testing
