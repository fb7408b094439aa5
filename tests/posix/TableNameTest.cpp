#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "posix/PosixFileSystem.h"
#include "scores/Scores.h"

namespace morvidan::testing {
namespace {

namespace fs = std::filesystem;

// The player's table under a name of his own: the game still opens it by its
// own name, and the new copy lands beside it under the chosen name.
TEST(TableName, TheGamesNameOpensTheChosenFile) {
  std::string pattern = (fs::temp_directory_path() / "morvidan-table-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path directory = pattern;
  std::ofstream(directory / "mine.scr", std::ios::binary) << "old";

  PosixFileSystem files(directory / "mine.scr");
  std::string bytes;
  ASSERT_EQ(files.readAll(scoreFileName, bytes), std::nullopt);
  EXPECT_EQ(bytes, "old");
  ASSERT_EQ(files.create(scoreFileName), std::nullopt);
  ASSERT_EQ(files.write("new"), std::nullopt);
  ASSERT_EQ(files.close(), std::nullopt);
  ASSERT_EQ(files.commit(), std::nullopt);

  std::ifstream in(directory / "mine.scr", std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "new");
  EXPECT_FALSE(fs::exists(directory / scoreFileName));
  EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1);
  fs::remove_all(directory);
}

}  // namespace
}  // namespace morvidan::testing
