#include "soak/SoakRun.h"

#include <array>
#include <map>
#include <optional>

#include "console/Console.h"
#include "game/Flow.h"
#include "headless/Headless.h"
#include "scores/Scores.h"
#include "soak/TurnChecker.h"
#include "support/KeyWaits.h"

namespace morvidan::soak {

namespace {

using testing::Wait;
using testing::waitingFor;

// A game that has not ended after this many keys of play is ended with Esc.
constexpr int longestGame = 4000;
// A name still being typed after this many keys is finished with Enter.
constexpr int longestNameEntry = 30;

// Every sixteenth run starts just before midnight, so the calibration and the
// first draws see the clock start again from 0.
double startSeconds(std::uint32_t seed) {
  if (seed % 16 == 0) return 86397.0;
  return 3600.0 + static_cast<double>((seed * 2654435761u) % 80000u) + 0.37;
}

std::string describe(const GameState& state) {
  return "the miner at (column " + std::to_string(state.minerCol) + ", row " + std::to_string(state.minerRow) +
         ") on code " + std::to_string(state.grid(state.minerCol, state.minerRow)) +
         (state.minerInLift ? " in the lift" : "") + ", target (column " + std::to_string(state.targetCol) +
         ", row " + std::to_string(state.targetRow) + "), direction " + std::to_string(static_cast<int>(state.direction));
}

// The player: answers every key wait of the program and checks each turn.
class Player {
 public:
  // trapUnused: the run starts with a sound score file, so nothing may reach the error trap.
  Player(std::uint32_t seed, int games, Console& console, bool trapUnused)
      : seed_(seed), games_(games), keys_(seed), console_(console), trapUnused_(trapUnused) {}

  void startGame(const Game& game) {
    game_ = &game;
    ++gameNumber_;
    checker_.startGame();
    playKeys_ = 0;
    playKey_.clear();
    nameKeys_ = 0;
    finished_ = false;
  }

  void answer(HeadlessPlatform& platform) {
    if (!outcome_.failure.empty()) return;
    switch (waitingFor(console_.screen())) {
      case Wait::play:
        ++outcome_.figures.turns;
        if (auto broken = checker_.check(*game_, playKey_)) return fail(*broken + "; " + describe(game_->state));
        count(game_->state);
        playKey_ = ++playKeys_ > longestGame ? keys::escape : keys_.playKey();
        return send(platform, playKey_);
      case Wait::nameEntry:
        return send(platform, ++nameKeys_ > longestNameEntry ? keys::enter : keys_.nameKey());
      case Wait::prompt:
        if (!finished_) {
          finished_ = true;
          ++outcome_.figures.games;
          if (playKey_ != keys::escape) ++outcome_.figures.endedByField;
        }
        return send(platform, keys_.promptKey(outcome_.figures.games < games_));
      case Wait::fatalError:
        return fail("the program ended with a run-time error: " + console_.screen().rowText(Screen::rows - 1));
      case Wait::unknown:
        return fail("the program waits for a key on a screen no player expects");
    }
  }

  void finish(std::optional<int> status) {
    if (!outcome_.failure.empty()) return;
    if (!status) return fail("the program stopped without an end");
    if (*status != 0) return fail("the program's exit status is " + std::to_string(*status));
    if (outcome_.figures.games != games_) return fail("the program ended before every game was played");
    if (trapUnused_ && console_.trap().handling()) return fail("a run-time error reached the error trap");
  }

  Outcome outcome() const { return outcome_; }

 private:
  void send(HeadlessPlatform& platform, const std::string& key) {
    platform.type(key);
    ++outcome_.figures.keys;
  }

  void count(const GameState& state) {
    if (riding(state, console_.screen())) ++outcome_.figures.liftTurns;
    if (state.digCounter != digCounter_ && playKeys_ > 0) ++outcome_.figures.depositsDug;
    digCounter_ = state.digCounter;
  }

  void fail(const std::string& what) {
    outcome_.failure = "seed " + std::to_string(seed_) + ", game " + std::to_string(gameNumber_) + ", turn " +
                       std::to_string(outcome_.figures.turns) + ": " + what;
    outcome_.figures.failures = 1;
  }

  std::uint32_t seed_;
  int games_;
  KeySource keys_;
  Console& console_;
  bool trapUnused_;
  TurnChecker checker_;
  const Game* game_ = nullptr;
  int gameNumber_ = 0;
  int playKeys_ = 0;
  int digCounter_ = 0;
  std::string playKey_;
  int nameKeys_ = 0;
  bool finished_ = false;
  Outcome outcome_;
};

// The files as the game's own recovery leaves them: the default table.
std::map<std::string, std::string> defaultScoreFiles() {
  static const std::map<std::string, std::string> files = [] {
    HeadlessPlatform platform;
    Console console(platform);
    Game game{console, {}};
    game.state.tableState = TableState::defaultsNotYetReplaced;
    saveScores(game);
    return platform.memoryFiles().files;
  }();
  return files;
}

}  // namespace

Figures& Figures::operator+=(const Figures& other) {
  games += other.games;
  turns += other.turns;
  keys += other.keys;
  depositsDug += other.depositsDug;
  liftTurns += other.liftTurns;
  endedByField += other.endedByField;
  failures += other.failures;
  return *this;
}

std::string summary(const std::string& what, const Figures& figures) {
  return what + ": " + std::to_string(figures.games) + " games, " + std::to_string(figures.turns) + " turns, " +
         std::to_string(figures.keys) + " keys sent, " + std::to_string(figures.failures) + " failures (" +
         std::to_string(figures.depositsDug) + " deposits dug, " + std::to_string(figures.liftTurns) +
         " turns in the lift, " + std::to_string(figures.endedByField) + " games ended by bankruptcy or a win)";
}

std::string KeySource::playKey() {
  const int pick = below(1000);
  if (pick < 1) return keys::escape;
  if (pick < 32) return letter();
  if (pick < 57) return functionKey();
  if (pick < 72) return keys::enter;
  if (pick < 92) return controlCharacter();
  // Runs of one arrow carry the miner along the surface, down the shaft and
  // deep into the field, as a player would.
  static const std::array<std::string, 4> arrows{keys::up, keys::down, keys::left, keys::right};
  if (lastArrow_.empty() || below(10) >= 6) lastArrow_ = arrows[below(4)];
  return lastArrow_;
}

std::string KeySource::nameKey() {
  const int pick = below(100);
  if (pick < 4) return keys::escape;
  if (pick < 12) return keys::enter;
  if (pick < 20) return std::string(1, static_cast<char>(128 + below(128)));
  if (pick < 25) return controlCharacter();
  if (pick < 30) return functionKey();
  return letter();
}

std::string KeySource::promptKey(bool another) {
  if (below(5) == 0) {
    static const std::array<std::string, 5> ignored{"x", "\r", "\x1b", keys::up, "\0;"};
    return ignored[below(5)];
  }
  const bool upper = below(2) == 0;
  if (another) return upper ? "A" : "a";
  return upper ? "N" : "n";
}

std::string KeySource::letter() {
  static const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .-!";
  return std::string(1, letters[below(static_cast<int>(letters.size()))]);
}

// Function keys, the editing keys and F11, F12: the byte 0 and the scan code.
std::string KeySource::functionKey() {
  static const std::string scanCodes = ";<=>?@ABCDGIOQRS\x85\x86";
  return std::string{'\0', scanCodes[below(static_cast<int>(scanCodes.size()))]};
}

// Bytes 1 to 31 but Esc, and DEL.
std::string KeySource::controlCharacter() {
  int code = 1 + below(31);
  if (code == 27) code = 127;
  return std::string(1, static_cast<char>(code));
}

Outcome playSeed(std::uint32_t seed, int games) {
  HeadlessPlatform platform(startSeconds(seed));
  // Most runs find a score file, so the error trap stays unused and any
  // run-time error of play shows; every fourth creates the file first.
  const bool fileGiven = seed % 4 != 0;
  if (fileGiven) platform.memoryFiles().files = defaultScoreFiles();
  Console console(platform);
  Player player(seed, games, console, fileGiven);
  platform.whenIdle = [&player](HeadlessPlatform& idle) { player.answer(idle); };
  std::optional<int> status;
  try {
    status = runProgram(console, [&player](const Game& game) { player.startGame(game); });
  } catch (const ScriptEnded&) {
  }
  player.finish(status);
  return player.outcome();
}

}  // namespace morvidan::soak
