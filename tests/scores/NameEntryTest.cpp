/*
 * Plays the end of a game through highScoreStep with scripted keys and files in memory, then
 * checks the screen, the beeps, the table in memory and the table a new start reads back.
 * FinishedGame starts over a sound score file and sets the money; Watched adds looks at the screen
 * between keys. When the queued keys run out, the platform calls whenIdle, where a test can look,
 * type more or throw. The last two tests make a file operation fail, first with the error trap
 * unused, then with it spent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "scores/ScoreRig.h"

namespace morvidan::testing {
namespace {

using namespace std::string_literals;

std::string textAt(const Console& console, int row, int first, std::size_t length) {
  return console.screen().rowText(row).substr(static_cast<std::size_t>(first - 1), length);
}

// A game that has just ended with the given money, over a sound score file.
struct FinishedGame {
  explicit FinishedGame(float money, const Table& table = defaultEntries) {
    // Must be in place before startScores: a start without a file already uses the trap, and a
    // failed store could then not be retried.
    files()[scoreFileName] = savedBytes(table);
    startScores(rig);
    rig.game.state.money = money;
  }
  std::map<std::string, std::string>& files() { return rig.platform.memoryFiles().files; }
  // The table the next start reads from the file.
  Table stored() {
    // A second rig loads a copy of the files by the normal start, so the result shows what was
    // written, not what the game still holds in memory.
    Rig next;
    next.platform.memoryFiles().files = files();
    startScores(next);
    EXPECT_FALSE(next.console.trap().handling()) << "the stored file is sound";
    return entriesOf(next.game.state.scores);
  }
  Rig rig;
};

struct QualifyCase {
  const char* what;
  float money;
  Table table;
  int rank;  // 0: does not enter
};

TEST(NameEntry, WhoEntersAndAtWhichRank) {
  const Table negativeFifth = {{{"A", 50}, {"B", 40}, {"C", 30}, {"D", -10}, {"E", -200}}};
  const std::vector<QualifyCase> cases = {
      {"0 never enters, even above a negative fifth", 0, negativeFifth, 0},
      {"equal to the fifth", 10000, defaultEntries, 0},
      {"below the fifth", 500, defaultEntries, 0},
      {"one more than the fifth", 10001, defaultEntries, 5},
      {"equal to the second, above the third", 18000, defaultEntries, 3},
      {"between the first and the second", 19000, defaultEntries, 2},
      {"above the first", 20001, defaultEntries, 1},
      {"a negative score above a negative fifth", -100, negativeFifth, 5},
  };
  for (const auto& c : cases) {
    FinishedGame ending(c.money, c.table);
    std::string before = ending.files()[scoreFileName];
    // Queued even where no name should be asked for: an Enter left over proves that the entry took
    // no key.
    ending.rig.platform.type(keys::enter);
    highScoreStep(ending.rig.game);
    const Console& console = ending.rig.console;
    EXPECT_EQ(console.screen().mode(), ScreenMode::text) << c.what;
    EXPECT_EQ(textAt(console, 6, 11, 14), "TABULKA VITEZU") << c.what;
    if (c.rank == 0) {
      EXPECT_EQ(ending.rig.platform.keysLeft(), 1u) << c.what << ": no name is asked for";
      EXPECT_EQ(ending.files()[scoreFileName], before) << c.what << ": nothing is stored";
      EXPECT_EQ(entriesOf(ending.rig.game.state.scores), c.table) << c.what;
      EXPECT_EQ(ending.rig.game.state.scores.newEntry.score, c.money) << c.what;
      continue;
    }
    // Entries from the new rank on move down one and the fifth drops out. For 18000 at rank 3 the
    // first two stay, the new entry comes third with an empty name, as only Enter was typed, and
    // the old third and fourth become fourth and fifth.
    Table expected;
    std::size_t at = static_cast<std::size_t>(c.rank - 1);
    std::copy(c.table.begin(), c.table.begin() + c.rank - 1, expected.begin());
    expected[at] = {"", c.money};
    std::copy(c.table.begin() + c.rank - 1, c.table.end() - 1, expected.begin() + c.rank);
    EXPECT_EQ(ending.rig.game.state.scores.newRank, c.rank) << c.what;
    EXPECT_EQ(entriesOf(ending.rig.game.state.scores), expected) << c.what;
    EXPECT_EQ(ending.stored(), expected) << c.what;
  }
}

TEST(NameEntry, PlayerOutsideTheTableSeesHisScoreAboveTheTable) {
  FinishedGame ending(500);
  highScoreStep(ending.rig.game);
  EXPECT_EQ(textAt(ending.rig.console, 1, 1, 13), "Skore : 500  ");
  // Rank r stands on row 8 + 2r, so the fifth is on row 18; the name starts at column 11 and the
  // score ends at column 28.
  EXPECT_EQ(textAt(ending.rig.console, 18, 11, 18), "PELO" + std::string(9, ' ') + "10000");
  EXPECT_EQ(ending.rig.platform.beeps(), 0);
}

struct TypingCase {
  const char* what;
  std::vector<std::string> keys;  // Enter follows
  std::string stored;
  int beeps;
};

TEST(NameEntry, TypedNamesAreStoredInCapitals) {
  // The limit is nine keys, not nine bytes, and each refused key beeps: twelve letters give three
  // beeps. The arrow key adds two bytes but counts once, so eight letters still fit and the ninth
  // beeps, with ten bytes stored. Esc starts the count again. The s suffix keeps the leading zero
  // byte, at which a plain literal would end.
  const std::vector<TypingCase> cases = {
      {"three letters", {"a", "b", "c"}, "ABC", 0},
      {"ten letters keep nine", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, "ABCDEFGHI", 1},
      {"twelve letters", {"q", "w", "e", "r", "t", "z", "u", "i", "o", "p", "a", "s"}, "QWERTZUIO", 3},
      {"Esc starts again", {"x", "y", keys::escape, "a"}, "A", 0},
      {"Esc then nine more", {"x", keys::escape, "1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}, "123456789", 1},
      {"Enter at once", {}, "", 0},
      {"an arrow key counts once and adds both bytes",
       {keys::up, "a", "b", "c", "d", "e", "f", "g", "h", "i"},
       "\0HABCDEFGH"s,
       1},
      {"Backspace and Tab are name characters", {"a", "\b", "\t", "b"}, "A\b\tB", 0},
      {"quotes and commas", {"\"", ",", "\"", "\x1a"}, "\",\"\x1a", 0},
  };
  for (const auto& c : cases) {
    // 19000 comes between the first and second default scores, so the new entry is entries[1].
    FinishedGame ending(19000);
    for (const auto& key : c.keys) ending.rig.platform.type(key);
    ending.rig.platform.type(keys::enter);
    highScoreStep(ending.rig.game);
    EXPECT_EQ(ending.rig.platform.keysLeft(), 0u) << c.what;
    EXPECT_EQ(ending.rig.platform.beeps(), c.beeps) << c.what;
    EXPECT_EQ(ending.rig.game.state.scores.entries[1].name, c.stored) << c.what;
    EXPECT_EQ(ending.stored()[1], (Entry{c.stored, 19000})) << c.what;
  }
}

// A hang-up, Ctrl+C or SIGTERM while the name is typed (the platform ends the
// wait for the next key): the name typed so far is saved as Enter would
// save it, then the program ends with the signal's status.
TEST(NameEntry, ASignalAtTheNameEntrySavesTheNameTypedSoFar) {
  struct Case {
    int status;
    std::vector<std::string> keys;
    std::string stored;
  };
  // Each status is 128 plus the signal number: 1 for a hang-up, 2 for Ctrl+C, 15 for SIGTERM.
  const std::vector<Case> cases = {
      {129, {"a", "b"}, "AB"},
      {130, {}, ""},
      {143, {"x", keys::escape, "z", "\"", "\0"s}, "Z\"\0"s},
      {143, {"q", "w", "e", "r", "t", "z", "u", "i", "o", "p"}, "QWERTZUIO"},
  };
  for (const auto& c : cases) {
    FinishedGame ending(19000);
    for (const auto& key : c.keys) ending.rig.platform.type(key);
    // No Enter is queued, so the throw comes from inside the wait for a key, and highScoreStep has
    // to save the name before the exception leaves it.
    ending.rig.platform.whenIdle = [&c](HeadlessPlatform&) { throw ProgramExit{c.status}; };
    int status = 0;
    try {
      highScoreStep(ending.rig.game);
    } catch (const ProgramExit& exit) {
      status = exit.status;
    }
    ending.rig.platform.whenIdle = nullptr;
    EXPECT_EQ(status, c.status) << c.stored;
    EXPECT_EQ(ending.rig.platform.keysLeft(), 0u);
    EXPECT_EQ(ending.stored()[1], (Entry{c.stored, 19000})) << c.status;
    EXPECT_EQ(textAt(ending.rig.console, 12, 11, c.stored.size()), c.stored) << "the entry shown as it is stored";
  }
}

// Whenever the entry waits for a key: the next look at the screen, then the
// keys that follow it.
using Look = std::function<void(const Console&)>;
struct Step {
  Look look;
  std::vector<std::string> keys;
};

struct Watched : FinishedGame {
  using FinishedGame::FinishedGame;
  void script(std::vector<Step> steps) {
    steps_ = std::move(steps);
    // Captures this, so the object must stay where it is once scripted. The keys typed here are
    // used up before the next call, so each look sees what the step before led to.
    rig.platform.whenIdle = [this](HeadlessPlatform& platform) {
      if (next_ >= steps_.size()) return;
      steps_[next_].look(rig.console);
      for (const auto& key : steps_[next_].keys) platform.type(key);
      ++next_;
    };
  }
  // Lets the test compare with the number of steps, as a look that never ran would otherwise go
  // unnoticed.
  std::size_t done() const { return next_; }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

TEST(NameEntry, ScreenWhileTyping) {
  Watched ending(19000);
  const int row = 12;
  ending.script({
      {[&](const Console& console) {
         EXPECT_EQ(textAt(console, 23, 1, 31), "Gratuluji ! - Napis sve jmeno. ");
         // 31 is bright white, 15, plus 16 for blinking.
         EXPECT_EQ(console.screen().cell(23, 1).colour, 31) << "the invitation blinks";
         EXPECT_EQ(textAt(console, row, 6, 5), " 2 . ");
         EXPECT_EQ(console.screen().cell(row, 7).colour, 15) << "the rank in bright white";
         EXPECT_EQ(textAt(console, row, 22, 8), "  19000 ");
         EXPECT_EQ(console.screen().cell(row, 28).colour, 15) << "the score in bright white";
         EXPECT_EQ(textAt(console, row, 11, 10), std::string(10, ' '));
         EXPECT_EQ(textAt(console, row + 2, 11, 4), "TALI") << "the others moved down";
         EXPECT_EQ(console.textColour(), 15);
       },
       {"a", "b"}},
      {[&](const Console& console) {
         // Letters show as typed; the capitals appear only when the entry is finished.
         EXPECT_EQ(textAt(console, row, 11, 3), "ab ");
         EXPECT_EQ(console.screen().cell(row, 11).colour, 15) << "typed in bright white";
       },
       {"c", "d", "e", "f", "g", "h", "i", "j"}},
      {[&](const Console& console) {
         // After a and b, the j is the tenth key: columns 11 to 19 hold the nine kept, and column
         // 20 must be blank again.
         EXPECT_EQ(textAt(console, row, 11, 10), "abcdefghi ") << "the refused tenth key is wiped";
       },
       {keys::escape}},
      {[&](const Console& console) {
         EXPECT_EQ(textAt(console, row, 11, 10), std::string(10, ' ')) << "Esc clears the field";
       },
       {"x"}},
      {[&](const Console& console) { EXPECT_EQ(textAt(console, row, 11, 2), "x "); }, {keys::enter}},
  });
  highScoreStep(ending.rig.game);
  EXPECT_EQ(ending.done(), 5u);
  const Console& console = ending.rig.console;
  EXPECT_EQ(textAt(console, row, 6, 23), " 2 . X" + std::string(12, ' ') + "19000");
  EXPECT_EQ(console.screen().cell(row, 11).colour, 7) << "the finished entry in light grey";
  EXPECT_EQ(console.screen().cell(row, 28).colour, 7);
  EXPECT_EQ(console.screen().cell(row, 7).colour, 7);
  EXPECT_EQ(console.textColour(), 7);
  EXPECT_EQ(ending.stored()[1], (Entry{"X", 19000}));
}

TEST(NameEntry, FailedStoreIsRetriedThroughTheTrap) {
  for (int k = 1; k <= 10; ++k) {
    FinishedGame ending(19000);
    ending.rig.platform.typeEach({"a", keys::enter});
    // Counts from this call, so the k-th file operation of the step fails, once. The trap must
    // have been used for each k, so the step has to make at least ten operations.
    ending.rig.platform.memoryFiles().failOperation(k, ErrorCode::diskFull);
    highScoreStep(ending.rig.game);
    EXPECT_TRUE(ending.rig.console.trap().handling()) << k;
    EXPECT_EQ(ending.stored()[1], (Entry{"A", 19000})) << k;
  }
}

TEST(NameEntry, FailedStoreAfterTheTrapWasUsedEndsTheProgram) {
  Rig rig;
  // No score file was put in, so this start spends the trap; the next error finds no handler and
  // comes out as RuntimeError.
  startScores(rig);
  ASSERT_TRUE(rig.console.trap().handling()) << "the first launch used the trap";
  std::string before = rig.platform.memoryFiles().files[scoreFileName];
  rig.game.state.money = 19000;
  rig.platform.typeEach({"a", keys::enter});
  rig.platform.memoryFiles().failOperation(3, ErrorCode::diskFull);
  EXPECT_THROW(highScoreStep(rig.game), RuntimeError);
  EXPECT_EQ(rig.platform.memoryFiles().files[scoreFileName], before);
}

}  // namespace
}  // namespace morvidan::testing
