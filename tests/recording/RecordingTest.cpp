/*
 * Checks recordings from single lines up to whole replayed games. The lowest tests turn events
 * into text and back and feed the reader broken input. The middle ones wrap a file system or a
 * display in its recording counterpart and look at what passes through. The upper ones let a bot
 * play, then replay the text it recorded and compare the report with the ends that run returned.
 * They pick their runs from plans() by position, so its order matters, and they alter the text to
 * see that a replay notices. Tests share no state: each builds its own streams, displays and runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/Files.h"
#include "console/MemoryFiles.h"
#include "console/KeyCodes.h"
#include "headless/Headless.h"
#include "launch/Recordings.h"
#include "recording/Format.h"
#include "recording/Reader.h"
#include "recording/Recorder.h"
#include "support/RecordingBot.h"

namespace morvidan::testing {
namespace {

using recording::Event;
using Kind = recording::Event::Kind;
using Outcome = ReplayReport::Outcome;

// Fills the fields of any kind of event, so a caller passes neutral values for those its kind does
// not use. An error left out means the operation succeeded; one given without a detail, as in the
// commit case below, must survive the round trip too.
Event eventOf(Kind kind, double value, std::uint64_t count, std::string text, std::optional<int> error = {},
              std::string detail = {}, long long money = 0) {
  Event event;
  event.kind = kind;
  event.value = value;
  event.count = count;
  event.text = std::move(text);
  event.error = error;
  event.detail = std::move(detail);
  event.money = money;
  return event;
}

std::string allBytes() {
  std::string bytes;
  // The counter is an int because a char cannot reach 256 and the loop would never end.
  for (int code = 0; code < 256; ++code) bytes += static_cast<char>(code);
  return bytes;
}

TEST(RecordingFormat, EveryEventReadsBackAsItWasWritten) {
  const std::vector<Event> events{
      eventOf(Kind::clock, 43210.5703125, 1, ""),
      eventOf(Kind::clock, 0, 250000, ""),
      eventOf(Kind::clock, 86399.99, 3, ""),
      eventOf(Kind::key, 12.345, 1, keys::right),
      eventOf(Kind::key, 123456.789, 1, keys::up),
      eventOf(Kind::key, 0, 1, "#"),
      eventOf(Kind::key, 1, 1, "%"),
      eventOf(Kind::key, 2, 1, std::string(1, '\xe9')),
      eventOf(Kind::key, 3, 1, functionKey(12)),
      eventOf(Kind::key, 4, 1, std::string(1, '\0')),
      eventOf(Kind::key, 5, 1, " "),
      eventOf(Kind::none, 0, 1, ""),
      eventOf(Kind::none, 0, 7, ""),
      eventOf(Kind::read, 0, 1, allBytes()),
      eventOf(Kind::read, 0, 1, ""),
      eventOf(Kind::read, 0, 1, "", 1, "cannot read /home/j n/M%.SCR: No such file"),
      eventOf(Kind::file, 0, 1, "keep-damaged"),
      eventOf(Kind::file, 0, 1, "write", 4, "cannot write x: No space left on device"),
      eventOf(Kind::file, 0, 1, "commit", 7),
      eventOf(Kind::end, 0, 1, "win", {}, {}, 10240),
      eventOf(Kind::end, 0, 1, "bankrupt", {}, {}, -15),
  };
  // Values are compared exactly, not within a tolerance: a clock reading must come back as the
  // same double, even 86399.99, which has no exact binary form. Key times pass because the ones
  // listed are whole milliseconds, all that a key line keeps.
  for (const Event& event : events) {
    const std::string line = recording::formatEvent(event);
    SCOPED_TRACE(line);
    // Bytes above 0x7f must be escaped as well as control bytes. Where char is signed they are
    // negative and fail the first half of this test, elsewhere the second.
    for (char character : line) EXPECT_TRUE(character >= ' ' && character <= '~');
    recording::LineError error;
    std::optional<Event> read = recording::parseEvent(line, error);
    ASSERT_TRUE(read) << error.reason;
    EXPECT_EQ(read->kind, event.kind);
    EXPECT_EQ(read->value, event.value);
    EXPECT_EQ(read->count, event.count);
    EXPECT_EQ(read->text, event.text);
    EXPECT_EQ(read->error, event.error);
    EXPECT_EQ(read->detail, event.detail);
    EXPECT_EQ(read->money, event.money);
  }
}

TEST(RecordingFormat, KeysAreNamedInOneWord) {
  // Each pair is checked in both directions. Keys without a name of their own are written as # and
  // hex digits, two for a single byte and four for a function key, so 0x7f becomes #7f.
  const std::vector<std::pair<std::string, std::string>> cases{
      {keys::up, "up"},       {keys::left, "left"}, {keys::escape, "esc"}, {keys::enter, "enter"},
      {"a", "a"},             {"N", "N"},           {"#", "#"},            {" ", "space"},
      {"\b", "backspace"},    {"\x7f", "#7f"},      {"\x01", "#01"},       {functionKey(1), "#003b"},
  };
  for (const auto& [key, word] : cases) {
    EXPECT_EQ(recording::keyWord(key), word);
    EXPECT_EQ(recording::keyOfWord(word), key) << word;
  }
  // A lone # is exempt in the condition because it is the word for the # key itself, as the table
  // above has it. The others fail on length, digits, case or prefix: #003b is a key, #0101 and
  // #4b4b are not.
  for (const char* word : {"", "ab", "#", "#0", "#0g", "#0101", "#000000", "Up", "#4b4b"}) {
    EXPECT_FALSE(recording::keyOfWord(word).has_value() && std::string(word) != "#") << word;
  }
}

// Each reason is only a fragment of the message, so the wording around it may change. The numbers
// sit at the edges: 86400 is refused though 86399.99 reads back above, a count of 10000001 is one
// more than the largest taken, and 1e400 is too large for a double.
TEST(RecordingFormat, LinesThatHoldNoEventSayWhy) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"tick 5", "no event of this kind"},
      {"clock", "clock READING [COUNT]"},
      {"clock 1 2 3", "clock READING [COUNT]"},
      {"clock 86400", "from 0 to 86400"},
      {"clock -1", "from 0 to 86400"},
      {"clock 0x10", "from 0 to 86400"},
      {"clock inf", "from 0 to 86400"},
      {"clock 1e400", "from 0 to 86400"},
      {"clock nan", "from 0 to 86400"},
      {"clock 5 0", "a count from 1"},
      {"clock 5 10000001", "a count from 1"},
      {"clock 5 x", "a count from 1"},
      {"none -3", "a count from 1"},
      {"key 1.5", "key SECONDS KEY"},
      {"key -1 up", "seconds from 0"},
      {"key 1 sideways", "a key named"},
      {"read ok 0", "pairs of hex digits"},
      {"read ok zz", "pairs of hex digits"},
      {"read fail 99", "an error number from 0"},
      {"read maybe", "ok, or fail"},
      {"file rename ok", "unknown file operation"},
      {"file write fail 1 a%2", "% not followed"},
      {"end draw 5", "win, bankrupt or escape"},
      {"end win 5.5", "money as a whole number"},
      {"end win 99999999999999999999", "money as a whole number"},
      {"end win", "end HOW MONEY"},
  };
  for (const auto& [line, reason] : cases) {
    recording::LineError error;
    EXPECT_FALSE(recording::parseEvent(line, error).has_value()) << line;
    EXPECT_NE(error.reason.find(reason), std::string::npos) << line << ": " << error.reason;
  }
}

// One input that must be refused. A line of 0 stands for a fault of the whole text, such as having
// no game in it, rather than of one line; otherwise lines count from 1 with the header as the
// first.
struct Refusal {
  std::string name;
  std::string bytes;
  long line;
  std::string reason;
};

TEST(RecordingReader, RefusesWhatIsNoRecordingNamingTheLine) {
  const std::string header = "morvidan-recording 1 morvidan 1.0.0\n";
  std::string random;
  // A fixed seed gives the same 4096 bytes on every run and platform, since the standard fixes
  // this generator's sequence. A failure can therefore be repeated.
  std::mt19937 generator(7);
  for (int at = 0; at < 4096; ++at) random += static_cast<char>(generator() & 0xff);
  const std::vector<Refusal> cases{
      {"empty", "", 0, "an empty file"},
      {"random bytes", random, 1, ""},
      {"another program's text", "hello\nworld\n", 1, "not a morvidan recording"},
      {"an unknown version", "morvidan-recording 2\nkey 1 up\n", 1, "format version 2"},
      {"no version", "morvidan-recording\n", 1, "not a morvidan recording"},
      {"a version that is no number", "morvidan-recording one\n", 1, "no format version"},
      {"the header alone", header, 0, "no game in it"},
      {"clock readings alone", header + "clock 5\nclock 6 100\n", 0, "no game in it"},
      {"a NUL byte", header + "clock 5\nkey 1 u" + std::string(1, '\0') + "p\n", 3, "NUL"},
      {"a control byte", header + "key 1 up\x01\n", 2, "not plain text"},
      {"a long line", header + "clock 5\n" + std::string(recording::longestLine + 1, 'x') + "\n", 3, "longer than"},
      {"a line of no kind", header + "key 1 up\nfrobnicate\n", 3, "no event of this kind"},
      {"too many readings", header + "clock 1 10000000\nclock 2 10000000\nclock 3 10000000\nclock 4 2000001\nkey 1 up\n",
       5, "more clock readings"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.bytes);
    try {
      recording::checkRecording(in);
      // Reached only if nothing was thrown. It does not end the test, so the remaining cases still
      // run.
      ADD_FAILURE() << "taken as a recording";
    } catch (const recording::Unusable& unusable) {
      EXPECT_EQ(unusable.line, c.line) << unusable.reason;
      EXPECT_NE(unusable.reason.find(c.reason), std::string::npos) << unusable.reason;
    }
  }
}

// Comments and blank lines hold no event but still count as lines, which keeps the numbers in a
// refusal true to the file: the header, the comment, two blank lines and three events make 7.
TEST(RecordingReader, TakesCommentsBlankLinesAndLineEndsOfEitherKind) {
  std::istringstream in("morvidan-recording 1\r\n# a comment\n\nclock 5 3\r\n  \nkey 1.000 up\nend escape 500\n");
  const recording::Contents contents = recording::checkRecording(in);
  EXPECT_EQ(contents.games, 1);
  EXPECT_EQ(contents.keys, 1);
  EXPECT_EQ(contents.lines, 7);
}

// A killed program leaves its last line half written: it is not read.
TEST(RecordingReader, ALastLineWithoutItsEndIsNotRead) {
  // Two of these would parse if they were read: "end escape 5" may be the start of 500, and "clock
  // 12" of a longer reading. Without the line end nobody can tell, so they are dropped like the
  // broken ones, without a refusal. The key before them is enough to make the text a recording.
  for (const char* last : {"end escape 5", "end esc", "frobnicate", "clock 12"}) {
    std::istringstream in(std::string("morvidan-recording 1\nkey 1 up\n") + last);
    const recording::Contents contents = recording::checkRecording(in);
    EXPECT_EQ(contents.games, 0) << last;
    EXPECT_EQ(contents.keys, 1) << last;
  }
}

// Bytes in memory read as the same events as a stream of them, whatever
// block the source hands over.
TEST(RecordingReader, BytesInMemoryReadAsTheirStream) {
  std::string bytes = recordBotRun(BotPlan{}).recording;
  // Comments after the header: more than one block of the reader's.
  const std::string comment = "# " + std::string(500, 'x') + "\n";
  // Each comment goes in right after the header line, which has to stay first. A copy is 503
  // bytes, so 150 of them add 75450.
  for (int copy = 0; copy < 150; ++copy) bytes.insert(bytes.find('\n') + 1, comment);
  std::istringstream in(bytes);
  recording::Reader fromStream(in);
  recording::TextSource source(bytes);
  recording::Reader fromMemory(source);
  long events = 0;
  // Both readers advance together and must end at the same step. Comparing formatted lines covers
  // the fields that a line holds in one check.
  for (;;) {
    const std::optional<Event> streamed = fromStream.next();
    const std::optional<Event> kept = fromMemory.next();
    ASSERT_EQ(streamed.has_value(), kept.has_value());
    if (!streamed) break;
    EXPECT_EQ(recording::formatEvent(*streamed), recording::formatEvent(*kept));
    ++events;
  }
  // Guards against two readers that agree only because both stopped early.
  EXPECT_GT(events, 400);
  EXPECT_EQ(fromStream.line(), fromMemory.line());
}

// A key's time in whole milliseconds, rounded to the nearest, as a reader keeps it.
TEST(RecordingFormat, AKeysSecondsAreWholeMilliseconds) {
  // 9.9996 shows the carry into the next second, and -1 is written as 0 because the parser takes
  // no negative time. 8.005 and 61.07 have no exact binary form, so cutting off instead of
  // rounding could lose a millisecond.
  const struct {
    double seconds;
    const char* line;
  } cases[] = {{0, "key 0.000 up"},          {0.0004, "key 0.000 up"},     {0.0006, "key 0.001 up"},
               {8.005, "key 8.005 up"},      {9.9996, "key 10.000 up"},    {61.07, "key 61.070 up"},
               {123456.789, "key 123456.789 up"}, {-1, "key 0.000 up"}};
  for (const auto& c : cases) {
    const std::string line = recording::formatEvent(eventOf(Kind::key, c.seconds, 1, extendedKey(scanCode::up)));
    EXPECT_EQ(line, c.line) << c.seconds;
  }
}

// A recording's lines into a sink of the caller's, the header first.
TEST(RecordingWriter, PutsItsLinesIntoAnySink) {
  // The smallest sink that works: it gathers the text, counts the flushes and reports itself good
  // at all times, so the writer sees no failure.
  struct Lines : recording::Sink {
    std::string text;
    int flushes = 0;
    void write(std::string_view more) override { text += more; }
    void flush() override { ++flushes; }
    bool good() const override { return true; }
  } sink;
  {
    // The inner block ends the writer's life before the checks, so they see what it writes and
    // flushes up to and including its destruction. The two equal readings come out as the single
    // line "clock 5 2", which can be written only once something else follows the run or the
    // writer ends.
    recording::Writer writer(sink, "test 1");
    writer.add(eventOf(Kind::clock, 5, 1, {}));
    writer.add(eventOf(Kind::clock, 5, 1, {}));
    writer.add(eventOf(Kind::key, 1, 1, "a"));
  }
  EXPECT_EQ(sink.text, "morvidan-recording 1 test 1\nclock 5 2\nkey 1.000 a\n");
  EXPECT_EQ(sink.flushes, 1);
}

// Replays from the text alone, through a stream of its own, so nothing of the recorded run can
// leak into the result. Without a pace nothing is shown or waited for; a pace passed in stays the
// caller's.
ReplayReport replayOf(const std::string& recording, recording::Pace* pace = nullptr) {
  std::istringstream in(recording);
  return replayRecording(in, pace);
}

BotPlan planOf(std::uint32_t seed, int games, int keysPerGame) {
  BotPlan plan;
  plan.seed = seed;
  plan.games = games;
  plan.keysPerGame = keysPerGame;
  return plan;
}

// Other tests pick from this list by position: [1] for altered recordings, [3] for the entered
// name, back() for the lock waits. Add new plans before the last one but after [3], or adjust
// those tests.
std::vector<BotPlan> plans() {
  std::vector<BotPlan> all;
  all.push_back(BotPlan{});
  all.push_back(planOf(2, 2, 250));
  all.push_back(planOf(3, 1, 3000));
  all.push_back(planOf(4, 2, 200));
  all.back().table = tableEveryGameEnters();
  all.back().name = "ZED";
  all.push_back(planOf(5, 1, 300));
  // 1.5 seconds before 86400, the value a clock reading must stay below, so this run starts at the
  // very end of the day.
  all.back().startSeconds = 86398.5;
  all.push_back(planOf(6, 1, 100));
  all.back().lockHeldTries = 3;
  return all;
}

TEST(RecordedRun, ReplaysToTheEndsTheGameSaw) {
  for (const BotPlan& plan : plans()) {
    SCOPED_TRACE("seed " + std::to_string(plan.seed));
    const BotRun run = recordBotRun(plan);
    ASSERT_EQ(run.status, 0);
    // The replay must then report as many games, or the loop below would index past the end of one
    // of the two lists.
    ASSERT_EQ(run.ends.size(), static_cast<std::size_t>(plan.games));
    const ReplayReport report = replayOf(run.recording);
    EXPECT_EQ(report.outcome, Outcome::verified) << reportText(report);
    ASSERT_EQ(report.games.size(), run.ends.size());
    for (std::size_t at = 0; at < run.ends.size(); ++at) {
      EXPECT_EQ(report.games[at].how, run.ends[at].how);
      EXPECT_EQ(report.games[at].money, run.ends[at].money);
      EXPECT_GT(report.games[at].turns, 0);
    }
    EXPECT_EQ(reportStatus(report), 0);
    // The last 9 characters are "verified" and its line end, so the verdict must close the report
    // whatever is said about the games before it.
    EXPECT_EQ(reportText(report).substr(reportText(report).size() - 9), "verified\n");
  }
}

// A recorded run keeps the winners its saves could not store, as any run does.
TEST(RecordedRun, TheJournalOfUnsavedWinnersIsTheBackEndsOwn) {
  MemoryFileSystem memory;
  std::ostringstream out;
  recording::Writer writer(out, "test");
  // The wrapper sits in front of the memory file system. Writes are looked for in memory.files and
  // not through the wrapper, which proves that they reached the back end under the same name.
  recording::RecordingFiles files(memory, writer);
  EXPECT_EQ(files.appendJournal("MORVIDAN.SCR", "500 5a5a\n"), std::nullopt);
  EXPECT_EQ(memory.files.at("MORVIDAN.SCR.journal"), "500 5a5a\n");
  std::string lines;
  EXPECT_EQ(files.readJournal("MORVIDAN.SCR", lines), std::nullopt);
  EXPECT_EQ(lines, "500 5a5a\n");
  EXPECT_EQ(files.journalName("MORVIDAN.SCR"), "MORVIDAN.SCR.journal");
  files.removeJournal("MORVIDAN.SCR");
  // The entry itself must be gone; a journal merely emptied would still be counted.
  EXPECT_EQ(memory.files.count("MORVIDAN.SCR.journal"), 0U);
}

// A file's bytes as far as its stream was flushed.
class FlushedText : public std::stringbuf {
 public:
  // The reference follows later flushes. Whoever needs the state of one moment must copy it, as
  // the idle callback below does.
  const std::string& flushed() const { return flushed_; }

 protected:
  // Flushing an ostream ends up here. Text written since then is in the buffer but not in
  // flushed_, and that gap is what the pause test measures. Returning 0 reports success; -1 would
  // set the stream's bad bit.
  int sync() override {
    flushed_ = str();
    return 0;
  }

 private:
  std::string flushed_;
};

// A back end that cannot end a wait early, as the base class has it.
class UntimedHeadless : public HeadlessPlatform {
 public:
  bool waitForKeyWithin(const Screen& screen, double seconds) override {
    // The qualified name calls the base class's version directly and so passes over the one in
    // HeadlessPlatform.
    return Platform::waitForKeyWithin(screen, seconds);
  }
};

// Keys typed ahead come within a pause; the one whenIdle types comes after
// the player paused, when everything played so far must be in the file. A
// back end that cannot tell a pause has the file flushed at every wait.
TEST(RecordedRun, WhatWasPlayedIsInTheFileOnceThePlayerPauses) {
  const std::string header = "morvidan-recording 1 test\n";
  const std::string walk = "key 1.500 right\nkey 1.500 left\n";
  struct Case {
    std::string name;
    std::unique_ptr<HeadlessPlatform> display;
    std::string flushedDuringTheWalk;
  };
  // A plain array, because a vector built from a braced list would have to copy its elements and a
  // unique_ptr cannot be copied.
  Case cases[] = {
      {"a back end that tells a pause", std::make_unique<HeadlessPlatform>(), ""},
      {"one that cannot", std::make_unique<UntimedHeadless>(), header + "key 1.500 right\n"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlushedText file;
    std::ostream out(&file);
    recording::Writer writer(out, "test");
    // The recorder's clock always says 1.5, which is why each key line expected here reads 1.500.
    recording::RecordingPlatform recorder(*c.display, writer, [] { return 1.5; });
    const Screen screen;
    c.display->typeEach({keys::right, keys::left});
    for (int step = 0; step < 2; ++step) {
      recorder.waitForKey(screen);
      EXPECT_FALSE(recorder.takeKey().empty());
    }
    // For the back end that cannot tell a pause, the first wait comes before any key and the
    // second flushes "right". "left" is taken after that second wait, so it is written but not yet
    // flushed.
    EXPECT_EQ(file.flushed(), c.flushedDuringTheWalk);
    std::string flushedWhenIdle;
    // Runs inside the wait below, when no typed key is left. It copies the flushed text first and
    // only then types a key, which lets the wait end. It holds references to locals of this pass,
    // so the display must not wait again after the pass is over.
    c.display->whenIdle = [&](HeadlessPlatform& display) {
      flushedWhenIdle = file.flushed();
      display.type(keys::up);
    };
    recorder.waitForKey(screen);
    // The up key is missing here because it is taken only after the wait returns.
    EXPECT_EQ(flushedWhenIdle, header + walk);
    EXPECT_EQ(recorder.takeKey(), keys::up);
  }
}

TEST(RecordedRun, WaitsForAnotherGamesLockAreRecorded) {
  const BotRun run = recordBotRun(plans().back());
  std::size_t waits = 0;
  // The line ends on both sides make sure that a whole line matches. The search goes on from at +
  // 1, not from behind the match, because two such lines in a row share the line end between them
  // and the second would be missed.
  for (std::size_t at = run.recording.find("\nfile lock-wait ok\n"); at != std::string::npos;
       at = run.recording.find("\nfile lock-wait ok\n", at + 1)) {
    ++waits;
  }
  EXPECT_EQ(waits, 3U);
}

TEST(RecordedRun, ANameEnteredIsTheOneTyped) {
  // The plan with a table of its own and the name ZED; it plays two games, and the name must show
  // in the end of both.
  const BotRun run = recordBotRun(plans()[3]);
  ASSERT_EQ(run.ends.size(), 2U);
  for (const GameEnd& end : run.ends) EXPECT_EQ(end.name, "ZED");
  EXPECT_EQ(recordBotRun(BotPlan{}).ends.at(0).name, "");
}

// The text with its first line that starts so replaced.
std::string replaced(std::string text, const std::string& start, const std::string& line) {
  // Searches from the back, so the last line with this start is the one replaced. The line end in
  // front ties the match to the beginning of a line and keeps the header, which has none before
  // it, out of reach.
  std::size_t at = text.rfind("\n" + start);
  // An ASSERT cannot be used in a function that returns a value, so a missing line marks the test
  // as failed and the function goes on.
  EXPECT_NE(at, std::string::npos) << start;
  std::size_t end = text.find('\n', at + 1);
  // Both line ends stay. In "a\nend x 5\nb" at is 1 and end is 9, so the 7 characters from index 2
  // are replaced.
  return text.replace(at + 1, end - at - 1, line);
}

TEST(RecordedRun, WhatDiffersFromTheGameIsFound) {
  // Two games, so an end can be altered or cut away while another remains before it.
  const BotRun run = recordBotRun(plans()[1]);
  const std::string& recorded = run.recording;
  const GameEnd& last = run.ends.back();
  struct Case {
    std::string name;
    std::string recording;
    Outcome outcome;
  };
  std::string noKey = recorded;
  const std::size_t key = noKey.find("\nkey ", noKey.size() / 2);
  // Removes the line end before the key line but not the one after it, so the neighbours stay
  // separate lines. The key is the first found after the middle of the text.
  noKey.erase(key, noKey.find('\n', key + 1) - key);
  // A recording that contradicts the replay differs; one that merely stops too soon is cut off.
  // The last cut keeps its final line end, so no line is half read and only the end of the game is
  // missing. Swapping win and escape guarantees a wrong end whatever the bot reached.
  const std::vector<Case> cases{
      {"the money of an end", replaced(recorded, "end ", "end " + last.how + " " + std::to_string(last.money + 5)),
       Outcome::differs},
      {"how a game ended", replaced(recorded, "end ", std::string("end ") + (last.how == "win" ? "escape" : "win") +
                                                         " " + std::to_string(last.money)),
       Outcome::differs},
      {"a key taken out", noKey, Outcome::differs},
      {"a line more at the end", recorded + "key 99.000 up\n", Outcome::differs},
      {"cut to a third", recorded.substr(0, recorded.size() / 3), Outcome::cutOff},
      {"cut before the last end", recorded.substr(0, recorded.rfind("\nend ") + 1), Outcome::cutOff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReplayReport report = replayOf(c.recording);
    EXPECT_EQ(report.outcome, c.outcome) << reportText(report);
    // Both outcomes give status 1, so only the report tells them apart.
    EXPECT_EQ(reportStatus(report), 1);
  }
}

TEST(RecordedRun, AChangedEndSaysWhatTheRecordingClaims) {
  const BotRun run = recordBotRun(BotPlan{});
  const GameEnd& end = run.ends.at(0);
  // 123456 has to differ from what the bot really earned. The message gives the replay's own
  // result first and the recording's claim after it.
  const ReplayReport report = replayOf(replaced(run.recording, "end ", "end " + end.how + " 123456"));
  EXPECT_EQ(reportText(report), "game 1: " + end.how + " " + std::to_string(end.money) + ", " +
                                    std::to_string(report.games.at(0).turns) + " turns; the recording says " +
                                    end.how + " 123456\ndiffers: a game ends otherwise than the recording says\n");
}

// The replay shown on a headless display: the virtual time it waits is the recorded pace.
struct Shown {
  HeadlessPlatform display;
  ReplayReport report;
};

TEST(RecordedPace, KeepsTheRecordedTimeAndTheViewersSpeed) {
  const BotRun run = recordBotRun(planOf(9, 1, 60));
  const std::string& recorded = run.recording;
  const std::size_t lastKey = recorded.rfind("\nkey ");
  // The 5 skips the line end and "key "; stod then stops at the space before the key's name, so
  // "key 12.345 up" gives 12.345.
  const double lastKeySeconds = std::stod(recorded.substr(lastKey + 5));
  struct Case {
    std::vector<std::string> typed;
    double speed;
    Outcome outcome;
  };
  // Each + or right doubles the speed and each - or left halves it, so left, +, + ends at 2. A
  // space pauses and the next one resumes at the speed held before; the x typed between them
  // changes nothing.
  const std::vector<Case> cases{
      {{}, 1, Outcome::verified},
      {{"+"}, 2, Outcome::verified},
      {{keys::right, keys::right}, 4, Outcome::verified},
      {{"-"}, 0.5, Outcome::verified},
      {{keys::left, "+", "+"}, 2, Outcome::verified},
      {{" ", "x", " "}, 1, Outcome::verified},
      {{"q"}, 1, Outcome::stopped},
      {{keys::escape}, 1, Outcome::stopped},
  };
  for (const Case& c : cases) {
    HeadlessPlatform display;
    // The keys wait in the display before the replay begins, so the final speed holds practically
    // from the start and the whole time can be divided by it.
    for (const std::string& key : c.typed) display.type(key);
    recording::Pace pace(display, nullptr, "test");
    const ReplayReport report = replayOf(recorded, &pace);
    EXPECT_EQ(report.outcome, c.outcome) << reportText(report);
    // The viewer's keys must all be taken by the pace, even the one without effect.
    EXPECT_EQ(display.keysLeft(), 0U);
    // A stopped replay never reaches the last key, so its time says nothing. For the rest, a last
    // key at 12 seconds shown at speed 4 should take 3 seconds of virtual waiting, give or take
    // 0.06, just over one step.
    if (c.outcome != Outcome::verified) continue;
    // Waits come in steps of a twentieth of a second or less.
    EXPECT_NEAR(display.waitedSeconds(), lastKeySeconds / c.speed, 0.06) << c.speed;
  }
}

// Keeps each text in the order shown, so that a repeated or missing update shows in the count as
// well.
class ShownStatus : public StatusLine {
 public:
  void showStatus(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

TEST(RecordedPace, TheStatusLineSaysItIsAReplayAndHowFast) {
  const BotRun run = recordBotRun(planOf(9, 1, 20));
  HeadlessPlatform display;
  // Five keys give six lines: one at the start and one for each change. The second space must
  // return to x2, not to x1.
  display.typeEach({"+", " ", " ", "-", "-"});
  ShownStatus status;
  // The control byte in the title must reach the status line as a question mark.
  recording::Pace pace(display, &status, "run\x01.mvr");
  replayOf(run.recording, &pace);
  const std::vector<std::string> speeds{"x1", "x2", "paused", "x2", "x1", "x1/2"};
  ASSERT_EQ(status.shown.size(), speeds.size());
  for (std::size_t at = 0; at < speeds.size(); ++at) {
    // Searching backwards from position 0 can match only there, so this tests the beginning of the
    // text; what follows the speed is left open.
    EXPECT_EQ(status.shown[at].rfind("REPLAY run?.mvr  " + speeds[at] + "  ", 0), 0U) << status.shown[at];
  }
}

}  // namespace
}  // namespace morvidan::testing
