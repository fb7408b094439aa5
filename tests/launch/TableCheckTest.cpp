/*
 * Checks tableProblem, which gives nothing for a place where the winners' table can be kept, and
 * otherwise a line saying why not. The fixture sets up a folder with a file, a table and a link,
 * and the tests ask about places in and around it. Names and paths are tried right at their limits
 * and beyond them. At each limit a real save through PosixFileSystem then shows that a table which
 * passes the check can also be written.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>

#include "launch/TableCheck.h"
#include "posix/Folders.h"
#include "posix/PosixFileSystem.h"
#include "scores/Scores.h"
#include "support/Disk.h"

namespace morvidan::testing {
namespace {

namespace fs = std::filesystem;

// A save puts files beside the table whose names are the table's name with something added. Taking
// the longest addition off the name and path limits leaves room for them.
constexpr std::size_t suffix = PosixFileSystem::longestSuffix;

// A folder with a file and a link to itself in it.
class TableCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    put(dir() / "file", "x");
    put(dir() / "MORVIDAN.SCR", "table");
    fs::create_directory_symlink(dir(), dir() / "link");
  }
  const fs::path& dir() const { return folder.path(); }
  std::size_t longestFileName() const { return longestName(dir()) - suffix; }
  TemporaryDirectory folder{"morvidan-check"};
};

TEST_F(TableCheck, UsablePlacesPass) {
  // The last of these places has a name of exactly the greatest length allowed.
  for (const fs::path& table : {dir() / "t.scr", dir() / "MORVIDAN.SCR", dir() / "link" / "t.scr",
                                dir() / "." / "t.scr", dir() / std::string(longestFileName(), 'n')}) {
    EXPECT_EQ(tableProblem(table), std::nullopt) << table;
  }
}

TEST_F(TableCheck, AFolderMissingOrNotAFolderIsNamed) {
  struct Case {
    fs::path table;
    std::string line;
  };
  const std::string missing = ": No such file or directory";
  const std::string notFolder = ": Not a directory";
  // The folder named is the first one on the way down that fails, not the one nearest the table:
  // for gone/deeper/t.scr it is "gone", and for file/sub/t.scr it is "file".
  const Case cases[] = {
      {dir() / "gone" / "t.scr", "in " + (dir() / "gone").string() + missing},
      {dir() / "gone" / "deeper" / "t.scr", "in " + (dir() / "gone").string() + missing},
      {dir() / "link" / "gone" / "t.scr", "in " + (dir() / "link" / "gone").string() + missing},
      {dir() / "file" / "t.scr", "in " + (dir() / "file").string() + notFolder},
      {dir() / "file" / "sub" / "t.scr", "in " + (dir() / "file").string() + notFolder},
  };
  for (const Case& c : cases) {
    std::optional<std::string> problem = tableProblem(c.table);
    ASSERT_TRUE(problem) << c.table;
    EXPECT_EQ(*problem, "cannot keep the winners' table " + c.line) << c.table;
    EXPECT_EQ(problem->find("lock"), std::string::npos) << *problem;
  }
}

TEST_F(TableCheck, ANameTooLongForTheFilesBesideTheTableIsRefused) {
  // 245 bytes fit a file system's 255 but not with the save's own names beside them.
  for (std::size_t length : {longestFileName() + 1, std::size_t{245}, std::size_t{255}, std::size_t{261}}) {
    std::optional<std::string> problem = tableProblem(dir() / std::string(length, 'n'));
    ASSERT_TRUE(problem) << length;
    EXPECT_NE(problem->find(": File name too long (a file name of at most " + std::to_string(longestFileName())),
              std::string::npos)
        << *problem;
  }
  // Nothing is added to a folder's name, so its limit is not reduced by the suffix, and the
  // message speaks of a name instead of a file name.
  std::optional<std::string> longFolder = tableProblem(dir() / std::string(NAME_MAX + 1, 'd') / "t.scr");
  ASSERT_TRUE(longFolder);
  EXPECT_NE(longFolder->find(": File name too long (a name of at most"), std::string::npos) << *longFolder;
}

// Folders as deep as a path may go, then the table's name: the longest path
// taken passes and holds a save, one byte more is refused.
TEST_F(TableCheck, APathTooLongForTheFilesBesideTheTableIsRefused) {
  const std::size_t longest = longestPath() - suffix;
  fs::path deep = dir();
  // Another 200-byte folder and its separator are added only while more than 30 bytes would still
  // be left. Once the loop has run, the table's name therefore gets between 30 and 230 bytes.
  while (deep.string().size() + 200 + 1 + 30 < longest) {
    deep /= std::string(200, 'd');
    fs::create_directory(deep);
  }
  // The 1 taken off is for the separator between the folder and the name.
  fs::path table = deep / std::string(longest - deep.string().size() - 1, 't');
  ASSERT_EQ(table.string().size(), longest);
  EXPECT_EQ(tableProblem(table), std::nullopt);
  PosixFileSystem files(table);
  // Each of these calls returns nullopt on success. They go in the order of a save: lock, create,
  // write, close, and commit, after which the table holds the new bytes.
  ASSERT_EQ(files.lock(scoreFileName, [] {}), std::nullopt) << files.lastFailure();
  ASSERT_EQ(files.create(scoreFileName), std::nullopt) << files.lastFailure();
  ASSERT_EQ(files.write("new"), std::nullopt) << files.lastFailure();
  ASSERT_EQ(files.close(), std::nullopt) << files.lastFailure();
  ASSERT_EQ(files.commit(), std::nullopt) << files.lastFailure();
  EXPECT_EQ(contentOf(table), "new");
  // One path is a single byte too long. The other has a 5000-byte name, which breaks the name
  // limit as well, but the message must be the one about the path.
  for (const fs::path& tooLong : {fs::path(table.string() + "t"), dir() / fs::path(std::string(5000, 'x'))}) {
    std::optional<std::string> problem = tableProblem(tooLong);
    ASSERT_TRUE(problem);
    // The path is thousands of bytes long and comes before the reason, so a failure prints only
    // the last 100 bytes.
    EXPECT_NE(problem->find(": File name too long (a path of at most " + std::to_string(longest) + " bytes)"),
              std::string::npos)
        << problem->substr(problem->size() - 100);
  }
}

// The longest name the check lets through takes everything a save puts beside it.
TEST_F(TableCheck, TheLongestNameTakenHoldsAWholeSave) {
  const fs::path table = dir() / std::string(longestFileName(), 'n');
  // The table starts out with old content, so that keepDamaged has something to put aside.
  put(table, "damaged");
  PosixFileSystem files(table);
  std::string bytes;
  ASSERT_EQ(files.readAll(scoreFileName, bytes), std::nullopt) << files.lastFailure();
  ASSERT_EQ(files.lock(scoreFileName, [] {}), std::nullopt) << files.lastFailure();
  // This has to come before the commit, which puts the new bytes under the table's name. The old
  // ones must by then be kept under the name with ".damaged" added.
  ASSERT_EQ(files.keepDamaged(scoreFileName), std::nullopt) << files.lastFailure();
  ASSERT_EQ(files.create(scoreFileName), std::nullopt) << files.lastFailure();
  ASSERT_EQ(files.write("new"), std::nullopt) << files.lastFailure();
  ASSERT_EQ(files.flush(), std::nullopt) << files.lastFailure();
  ASSERT_EQ(files.close(), std::nullopt) << files.lastFailure();
  ASSERT_EQ(files.commit(), std::nullopt) << files.lastFailure();
  files.unlock();
  EXPECT_EQ(contentOf(table), "new");
  EXPECT_EQ(contentOf(table.string() + ".damaged"), "damaged");
}

}  // namespace
}  // namespace morvidan::testing
