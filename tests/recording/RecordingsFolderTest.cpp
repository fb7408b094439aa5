/*
 * Checks with real files in a temporary folder which files a clean-up leaves, what path a new
 * recording gets and how a typed name is worked into it. The fixture makes a fresh folder for each
 * test and deletes it afterwards; the name test needs none.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "launch/Recordings.h"

namespace morvidan::testing {
namespace {

namespace fs = std::filesystem;

class RecordingsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the six X's in place, so folder is taken from pattern
    // only after the call.
    std::string pattern = (fs::temp_directory_path() / "morvidan-recordings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  void make(const std::string& name, int age) {
    std::ofstream(folder / name) << "morvidan-recording 1\n";
    // Set once the stream above has closed, as a later write would bring the time back to the
    // present.
    fs::last_write_time(folder / name, now - std::chrono::minutes(age));
  }

  fs::path folder;
  fs::file_time_type now = fs::file_time_type::clock::now();
};

TEST_F(RecordingsFolder, KeepsTheNewestAndNothingButRecordingsIsRemoved) {
  for (int age = 0; age < 8; ++age) make("run-" + std::to_string(age) + ".mvr", age);
  make("notes.txt", 100);
  // Bears the recordings' extension and has a fresh time: counted among the five, it would push
  // out run-4.
  fs::create_directory(folder / "old.mvr");
  keepNewestRecordings(folder, 5);
  for (int age = 0; age < 8; ++age) {
    EXPECT_EQ(fs::exists(folder / ("run-" + std::to_string(age) + ".mvr")), age < 5) << age;
  }
  EXPECT_TRUE(fs::exists(folder / "notes.txt"));
  EXPECT_TRUE(fs::exists(folder / "old.mvr"));
  keepNewestRecordings(folder / "missing", 5);
}

TEST_F(RecordingsFolder, ANewRecordingIsNamedByDateAndTimeAndNeverOverAnother) {
  const fs::path first = newRecordingPath(folder);
  EXPECT_TRUE(std::regex_match(first.filename().string(),
                               std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\\.mvr")))
      << first;
  // Takes the first name, so the next call must find another even within the same second.
  std::ofstream(first) << "";
  const fs::path second = newRecordingPath(folder);
  EXPECT_NE(second, first);
  EXPECT_FALSE(fs::exists(second));
  EXPECT_EQ(second.extension(), ".mvr");
}

TEST(RecordingName, TheNameTypedIsAddedInLettersAndDigits) {
  const fs::path path = "/r/2026-12-30_14-05-09.mvr";
  // Hyphens and underscores stay as well; with no usable character left, the underscore before the
  // name goes too.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"JAN", "/r/2026-12-30_14-05-09_JAN.mvr"},
      {"Jan Novak", "/r/2026-12-30_14-05-09_JanNovak.mvr"},
      {"../x/y", "/r/2026-12-30_14-05-09_xy.mvr"},
      {"a-b_c", "/r/2026-12-30_14-05-09_a-b_c.mvr"},
      {std::string("\x00\x3b\xe9", 3), "/r/2026-12-30_14-05-09.mvr"},
      {"", "/r/2026-12-30_14-05-09.mvr"},
      {std::string(50, 'Z'), "/r/2026-12-30_14-05-09_" + std::string(32, 'Z') + ".mvr"},
  };
  for (const auto& [name, named] : cases) EXPECT_EQ(namedRecordingPath(path, name), fs::path(named)) << name;
}

}  // namespace
}  // namespace morvidan::testing
