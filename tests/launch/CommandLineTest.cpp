/*
 * Pins down what the launcher makes of its command line, in two layers. parseOptions is driven
 * with tables of arguments and checked for the request, the files and the exact error text.
 * readCommandLine adds the environment, the folders on disk and two output streams, so its tests
 * run in the LaunchFolder fixture, which gives each one a fresh temporary folder and captured
 * streams. Launches that end at once are checked for their exit status and for what they wrote to
 * which stream.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launch/CommandLine.h"

namespace morvidan::testing {
namespace {

namespace fs = std::filesystem;
using Request = Options::Request;

// One command line and what must come of it. The error is compared in every case, so an accepted
// line must leave it empty, while scores counts only when the request is not misuse.
struct ParseCase {
  std::vector<std::string_view> arguments;
  Request request;
  std::string scores;
  std::string error;
};

// Labels a failing case. Each argument is followed by a space, so an empty command line gives an
// empty label.
std::string argumentsText(const std::vector<std::string_view>& arguments) {
  std::string line;
  for (std::string_view argument : arguments) line += std::string(argument) + " ";
  return line;
}

TEST(ParseOptions, EachCommandLine) {
  // The rules behind the cases: the last --scores wins, and its value is taken as it stands, even
  // when it looks like an option, so "--scores --help" plays with a table named "--help". Help
  // overrides a version asked for before it, but an unknown option after --help still makes the
  // line misuse. A missing value and an empty one get different messages, and a value ending in a
  // slash counts as a folder.
  const std::vector<ParseCase> cases{
      {{}, Request::play, "", ""},
      {{"--help"}, Request::help, "", ""},
      {{"--version"}, Request::version, "", ""},
      {{"--version", "--help"}, Request::help, "", ""},
      {{"--scores", "my.scr"}, Request::play, "my.scr", ""},
      {{"--scores=/tmp/x/MORVIDAN.SCR"}, Request::play, "/tmp/x/MORVIDAN.SCR", ""},
      {{"--scores", "a", "--scores", "b"}, Request::play, "b", ""},
      {{"--scores", "--help"}, Request::play, "--help", ""},
      {{"--help", "--scores", "t.scr"}, Request::help, "t.scr", ""},
      {{"--scores"}, Request::misuse, "", "option '--scores' needs a file"},
      {{"--scores="}, Request::misuse, "", "option '--scores' needs a file, not a folder"},
      {{"--scores", "tables/"}, Request::misuse, "", "option '--scores' needs a file, not a folder"},
      {{"--bogus"}, Request::misuse, "", "unknown option '--bogus'"},
      {{"-h"}, Request::misuse, "", "unknown option '-h'"},
      {{"--help=yes"}, Request::misuse, "", "unknown option '--help=yes'"},
      {{"--help", "--bogus"}, Request::misuse, "", "unknown option '--bogus'"},
      {{"MORVIDAN.SCR"}, Request::misuse, "", "unexpected argument 'MORVIDAN.SCR'"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(argumentsText(c.arguments));
    Options options = parseOptions(c.arguments);
    EXPECT_EQ(options.request, c.request);
    EXPECT_EQ(options.error, c.error);
    if (c.request != Request::misuse) {
      EXPECT_EQ(options.scores, fs::path(c.scores));
    }
  }
}

struct GlossCase {
  std::vector<std::string_view> arguments;
  bool gloss;
};

TEST(ParseOptions, CaptionsOnlyWhenAsked) {
  // Repeating --gloss changes nothing. In the last case it is the value of --scores, a file name,
  // and so turns no captions on.
  const std::vector<GlossCase> cases{
      {{}, false},
      {{"--gloss"}, true},
      {{"--scores", "t.scr", "--gloss"}, true},
      {{"--gloss", "--gloss"}, true},
      {{"--scores", "--gloss"}, false},
  };
  for (const GlossCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Options options = parseOptions(c.arguments);
    EXPECT_EQ(options.request, Request::play);
    EXPECT_EQ(options.gloss, c.gloss);
  }
  // The option takes no value, and the message quotes the whole argument, not just the part before
  // the equals sign.
  EXPECT_EQ(parseOptions({"--gloss=de"}).error, "unknown option '--gloss=de'");
}

// Here record is the file a run is written to, and recording is the existing file to verify or
// replay. The three results are compared only for lines that are not misuse.
struct RecordingCase {
  std::vector<std::string_view> arguments;
  Request request;
  std::string record;
  bool noRecord;
  std::string recording;
  std::string error;
};

TEST(ParseOptions, RecordingOptions) {
  // Verifying and replaying exclude each other, and neither goes with --record or --no-record, as
  // both work from a recording that is already there. Help still wins over --replay, yet the file
  // given is kept. The last case shows that --recordings is not taken for --record with something
  // after it.
  const std::vector<RecordingCase> cases{
      {{"--record", "run.mvr"}, Request::play, "run.mvr", false, "", ""},
      {{"--record=/r/run.mvr", "--scores", "t"}, Request::play, "/r/run.mvr", false, "", ""},
      {{"--no-record"}, Request::play, "", true, "", ""},
      {{"--verify", "a.mvr"}, Request::verify, "", false, "a.mvr", ""},
      {{"--replay=b.mvr", "--scores", "t"}, Request::replay, "", false, "b.mvr", ""},
      {{"--help", "--replay", "b.mvr"}, Request::help, "", false, "b.mvr", ""},
      {{"--record"}, Request::misuse, "", false, "", "option '--record' needs a file"},
      {{"--verify", "runs/"}, Request::misuse, "", false, "", "option '--verify' needs a file, not a folder"},
      {{"--replay="}, Request::misuse, "", false, "", "option '--replay' needs a file, not a folder"},
      {{"--record", "a", "--no-record"}, Request::misuse, "", false, "", "options '--record' and '--no-record' exclude each other"},
      {{"--verify", "a", "--replay", "b"}, Request::misuse, "", false, "", "options '--verify' and '--replay' exclude each other"},
      {{"--verify", "a", "--record", "b"}, Request::misuse, "", false, "", "a recording verified or replayed is not recorded again"},
      {{"--replay", "a", "--no-record"}, Request::misuse, "", false, "", "a recording verified or replayed is not recorded again"},
      {{"--recordings"}, Request::misuse, "", false, "", "unknown option '--recordings'"},
  };
  for (const RecordingCase& c : cases) {
    SCOPED_TRACE(argumentsText(c.arguments));
    Options options = parseOptions(c.arguments);
    EXPECT_EQ(options.request, c.request);
    EXPECT_EQ(options.error, c.error);
    if (c.request == Request::misuse) continue;
    EXPECT_EQ(options.record, fs::path(c.record));
    EXPECT_EQ(options.noRecord, c.noRecord);
    EXPECT_EQ(options.recording, fs::path(c.recording));
  }
}

// A null pointer stands for a variable that is not set, which differs from one set to an empty
// string. The table is nullopt when neither variable gives a usable place.
struct PlaceCase {
  const char* xdgDataHome;
  const char* home;
  std::optional<fs::path> table;
};

TEST(DefaultTable, XdgDataHomeWhenAbsoluteElseHome) {
  // Only absolute paths count. An empty or relative XDG_DATA_HOME falls back to the home folder,
  // and a relative home is refused as well, so "data" with "home" leaves no place at all.
  const std::vector<PlaceCase> cases{
      {"/data", "/home/p", fs::path("/data/morvidan/MORVIDAN.SCR")},
      {nullptr, "/home/p", fs::path("/home/p/.local/share/morvidan/MORVIDAN.SCR")},
      {"", "/home/p", fs::path("/home/p/.local/share/morvidan/MORVIDAN.SCR")},
      {"relative/data", "/home/p", fs::path("/home/p/.local/share/morvidan/MORVIDAN.SCR")},
      {"/data", nullptr, fs::path("/data/morvidan/MORVIDAN.SCR")},
      {nullptr, nullptr, std::nullopt},
      {"data", "home", std::nullopt},
  };
  for (const PlaceCase& c : cases) {
    // Building a std::string from a null pointer is undefined, so unset variables are replaced by
    // a word first.
    SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(defaultTable(Environment{c.xdgDataHome, c.home}), c.table);
  }
}

// Holds a temporary folder for launches to work in and the streams they write to. The environment
// is passed in as a value, so a test can point a launch at this folder without changing the
// variables of the process.
class LaunchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "morvidan-launch-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so the pattern must be a writable
    // string and base can be set only after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base = pattern;
    previousMask = ::umask(0);  // so that the modes seen are the ones asked for
  }
  // The mask belongs to the whole process, so it must be put back or later tests would create
  // files under a mask of 0.
  void TearDown() override {
    ::umask(previousMask);
    fs::remove_all(base);
  }

  static mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    // The mask drops the file type bits and keeps the permissions with the setuid, setgid and
    // sticky bits, so a plain 0700 also shows that none of those is set.
    return status.st_mode & 07777;
  }

  // Clears the text of the launch before, so that out and errors hold this launch alone. The
  // streams' error flags are not reset by str().
  CommandLine launch(std::vector<std::string_view> arguments, Environment environment) {
    out.str("");
    errors.str("");
    return readCommandLine("morvidan", arguments, environment, out, errors);
  }

  fs::path base;
  mode_t previousMask = 0;
  std::ostringstream out;
  std::ostringstream errors;
};

TEST_F(LaunchFolder, MakesTheDataFolderAndItsMissingParentsPrivate) {
  std::string home = (base / "home").string();
  // Only the home folder is there beforehand. As the fixture sets the umask to 0, the mode 0700
  // seen below must come from the launch itself.
  fs::create_directory(home);
  CommandLine result = launch({}, Environment{nullptr, home.c_str()});
  EXPECT_FALSE(result.exitStatus);
  EXPECT_EQ(result.table, base / "home/.local/share/morvidan/MORVIDAN.SCR");
  for (const char* folder : {"home/.local", "home/.local/share", "home/.local/share/morvidan"}) {
    EXPECT_EQ(modeOf(base / folder), 0700U) << folder;
  }
  EXPECT_FALSE(fs::exists(result.table)) << "the game itself makes the file";
  EXPECT_EQ(out.str() + errors.str(), "");
}

TEST_F(LaunchFolder, LeavesAFolderThatIsThereAsItIs) {
  fs::create_directories(base / "data/morvidan");
  // 0755 differs from the 0700 given to new folders, so a launch that tightened an existing folder
  // would be noticed.
  fs::permissions(base / "data/morvidan", fs::perms(0755));
  std::string data = (base / "data").string();
  CommandLine result = launch({}, Environment{data.c_str(), nullptr});
  EXPECT_FALSE(result.exitStatus);
  EXPECT_EQ(result.table, base / "data/morvidan/MORVIDAN.SCR");
  EXPECT_EQ(modeOf(base / "data/morvidan"), 0755U);
}

TEST_F(LaunchFolder, CaptionsGoToTheFrontEnd) {
  // The environment is empty here, which works because --scores already names the table.
  EXPECT_TRUE(launch({"--gloss", "--scores", "MORVIDAN.SCR"}, Environment{}).gloss);
  EXPECT_FALSE(launch({"--scores", "MORVIDAN.SCR"}, Environment{}).gloss);
}

TEST_F(LaunchFolder, ScoresOptionMakesNothing) {
  std::string home = (base / "home").string();
  CommandLine result = launch({"--scores", "MORVIDAN.SCR"}, Environment{nullptr, home.c_str()});
  EXPECT_FALSE(result.exitStatus);
  EXPECT_EQ(result.table, "MORVIDAN.SCR");
  // The home folder was never created, so any folder made under it would show up here.
  EXPECT_FALSE(fs::exists(home));
}

// A run is recorded beside the table of the data folder; a chosen table,
// --no-record and --record leave that folder out.
TEST_F(LaunchFolder, WhereTheRunIsRecorded) {
  std::string data = (base / "data").string();
  const Environment environment{data.c_str(), nullptr};
  // Here record is the one file named for this run, and recordings is the folder for runs without
  // a named file. No case expects both.
  struct Case {
    std::vector<std::string_view> arguments;
    fs::path record;
    fs::path recordings;
  };
  const std::vector<Case> cases{
      {{}, "", base / "data/morvidan/recordings"},
      {{"--no-record"}, "", ""},
      {{"--record", "x.mvr"}, "x.mvr", ""},
      {{"--scores", "t.scr"}, "", ""},
      {{"--scores", "t.scr", "--record", "x.mvr"}, "x.mvr", ""},
  };
  for (const Case& c : cases) {
    CommandLine result = launch(c.arguments, environment);
    EXPECT_FALSE(result.exitStatus);
    EXPECT_EQ(result.record, c.record);
    EXPECT_EQ(result.recordings, c.recordings);
  }
  EXPECT_FALSE(fs::exists(base / "data/morvidan/recordings")) << "made when the game starts";
  CommandLine verify = launch({"--verify", "x.mvr"}, environment);
  EXPECT_FALSE(verify.exitStatus);
  EXPECT_EQ(verify.request, Request::verify);
  EXPECT_EQ(verify.recording, "x.mvr");
}

TEST_F(LaunchFolder, AFileInTheFolderPlaceEndsTheLaunch) {
  // A plain file stands where the folder "morvidan" would have to be, as the data folder is the
  // fixture's own base.
  std::ofstream(base / "morvidan") << "not a folder";
  std::string data = base.string();
  CommandLine result = launch({}, Environment{data.c_str(), nullptr});
  EXPECT_EQ(result.exitStatus, exitFailure);
  EXPECT_EQ(errors.str(), "morvidan: cannot make the winners' table's folder " + (base / "morvidan").string() +
                              ": Not a directory\n");
}

TEST_F(LaunchFolder, NoHomeFolderEndsTheLaunch) {
  CommandLine result = launch({}, Environment{nullptr, nullptr});
  EXPECT_EQ(result.exitStatus, exitFailure);
  EXPECT_EQ(errors.str(), "morvidan: no home folder for the winners' table; give --scores FILE\n");
}

TEST_F(LaunchFolder, HelpVersionAndMisuseAnswerAtOnce) {
  std::string data = (base / "data").string();
  Environment environment{data.c_str(), nullptr};

  EXPECT_EQ(launch({"--help"}, environment).exitStatus, 0);
  EXPECT_EQ(errors.str(), "");
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with this line.
  EXPECT_EQ(out.str().rfind("Usage: morvidan [--scores FILE] [--gloss] [--record FILE | --no-record]\n", 0), 0U);
  // Help shows the table this very command line would use: the default place here, the --scores
  // file in the next launch.
  EXPECT_NE(out.str().find("Winners' table: " + data + "/morvidan/MORVIDAN.SCR\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(data)) << "help makes no folder";

  EXPECT_EQ(launch({"--help", "--scores", "/x/t.scr"}, environment).exitStatus, 0);
  EXPECT_NE(out.str().find("Winners' table: /x/t.scr\n"), std::string::npos);

  EXPECT_EQ(launch({"--version"}, environment).exitStatus, 0);
  // The version macro must be a string literal, since it is joined to its neighbours by the
  // compiler.
  EXPECT_EQ(out.str(), "morvidan " MORVIDAN_VERSION "\n");
  EXPECT_EQ(errors.str(), "");

  EXPECT_EQ(launch({"--frobnicate"}, environment).exitStatus, exitMisuse);
  EXPECT_EQ(out.str(), "");
  // Misuse writes the error and then the usage to the error stream, and leaves the normal output
  // empty.
  EXPECT_EQ(errors.str(), "morvidan: unknown option '--frobnicate'\n" + usageText("morvidan"));
}

TEST_F(LaunchFolder, AnAnswerThatCannotBeWrittenIsAFailure) {
  std::string data = (base / "data").string();
  // A stream with badbit set refuses all output. The flag stays set, so it covers both the version
  // and the help below.
  out.setstate(std::ios::badbit);
  EXPECT_EQ(readCommandLine("morvidan", {"--version"}, Environment{data.c_str(), nullptr}, out, errors).exitStatus,
            exitFailure);
  EXPECT_EQ(readCommandLine("morvidan", {"--help"}, Environment{data.c_str(), nullptr}, out, errors).exitStatus,
            exitFailure);
}

TEST(HelpText, FitsOneScreenful) {
  // The limits are 24 lines of 80 bytes. The table's path is part of the text given to helpText,
  // so a realistic long one is used.
  std::string text = helpText("morvidan-sdl", fs::path("/home/someone/.local/share/morvidan/MORVIDAN.SCR"));
  std::istringstream lines(text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_LE(line.size(), 80U) << line;
  }
  EXPECT_LE(count, 24);
  for (const char* key : {"arrows", "Esc", "Enter", "A / N", "--scores FILE", "--gloss", "--help", "--version"}) {
    EXPECT_NE(text.find(key), std::string::npos) << key;
  }
}

}  // namespace
}  // namespace morvidan::testing
