#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "scores/ScoreRig.h"
#include "support/Disk.h"

namespace morvidan::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

const Table lowTable = {{{"KAREL", 900}, {"EVA", 800}, {"OTA", 700}, {"IVA", 600}, {"JAN", 400}}};
// A game that ends at once has 500: it enters the low table at rank 5.
const Table withZz = {{{"KAREL", 900}, {"EVA", 800}, {"OTA", 700}, {"IVA", 600}, {"ZZ", 500}}};

// Each character weighs its position in the name (the first 1); the scores
// are stored as the integers given, whatever single precision makes of them.
std::string fileOfIntegers(const std::vector<std::pair<std::string, std::int32_t>>& entries) {
  auto packed = [](std::int32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
  };
  float check = 0;
  for (const auto& entry : entries) check += static_cast<float>(entry.second);
  for (const auto& entry : entries)
    for (std::size_t j = 0; j < entry.first.size(); ++j)
      check += static_cast<float>(static_cast<unsigned char>(entry.first[j])) * static_cast<float>(j + 1);
  std::string bytes;
  for (const auto& entry : entries) bytes += "\"" + entry.first + "\",\"" + packed(entry.second) + "\"\r\n";
  return bytes + "\"\",\"" + packScore(check) + "\"\r\n";
}

class TableOnDisk : public ::testing::Test {
 protected:
  void SetUp() override { fs::permissions(directory, fs::perms(0777)); }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TemporaryDirectory temporary{"morvidan-table"};
  const fs::path directory = temporary.path();
  const fs::path table = directory / scoreFileName;
};

ProgramEnd playOn(const fs::path& file, const std::string& name, const std::function<void()>& atNameEntry = {},
                  const fs::path& spareFolder = {}) {
  DiskPlatform platform(file, spareFolder);
  return playOnce(platform, name, atNameEntry);
}

// Root passes every permission check, so these games run in a child that is
// nobody; what it saw comes back through a pipe.
ProgramEnd playAsNobody(const fs::path& file, const std::string& name, const fs::path& spareFolder = {}) {
  int channel[2];
  if (::pipe(channel) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0) ::_exit(2);
    ProgramEnd end = playOn(file, name, {}, spareFolder);
    std::string report = std::to_string(end.status) + '\0' + end.fatalScreen + '\0' + end.failure;
    static_cast<void>(::write(channel[1], report.data(), report.size()));
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, count);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ProgramEnd end;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return end;
  std::size_t first = report.find('\0');
  std::size_t second = report.find('\0', first + 1);
  end.status = std::stoi(report.substr(0, first));
  end.fatalScreen = report.substr(first + 1, second - first - 1);
  end.failure = report.substr(second + 1);
  return end;
}

bool showsFatal(const ProgramEnd& end, const std::string& message) {
  return end.fatalScreen.find(message) != std::string::npos;
}

// Two games on one table: the second starts, plays and stores its winner while
// the first is typing its name. The first's save merges its entry into the
// table on disk, so both winners stay.
TEST_F(TableOnDisk, TwoGamesKeepBothWinners) {
  put(table, savedBytes({{{"KAREL", 900}, {"EVA", 800}, {"OTA", 700}, {"IVA", 400}, {"JAN", 300}}}));
  ProgramEnd second;
  ProgramEnd first = playOn(table, "prvni", [&] { second = playOn(table, "druhy"); });
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(first.status, 0);
  // The later save of an equal score ranks below the earlier one.
  const Table both = {{{"KAREL", 900}, {"EVA", 800}, {"OTA", 700}, {"DRUHY", 500}, {"PRVNI", 500}}};
  EXPECT_EQ(contentOf(table), savedBytes(both));
}

// A game whose winner has been pushed out meanwhile by better ones writes nothing.
TEST_F(TableOnDisk, AWinnerPushedOutMeanwhileWritesNothing) {
  put(table, savedBytes(lowTable));
  const std::string better =
      savedBytes({{{"A", 5000}, {"B", 4000}, {"C", 3000}, {"D", 2000}, {"E", 1000}}});
  ProgramEnd end = playOn(table, "zz", [&] { put(table, better); });
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(contentOf(table), better);
}

// Games that save at the same moment, each its own process, every other one
// as another user where twoUsers says so: the lock lets one at a time read,
// merge and write, and every winner is in the table.
void saveAtTheSameMoment(const fs::path& directory, const fs::path& table, bool twoUsers) {
  constexpr int games = 5;
  int rounds = 0;
  for (; rounds < 20 && !::testing::Test::HasFailure(); ++rounds) {
    put(table, savedBytes(lowTable));
    fs::remove(directory / (std::string(scoreFileName) + ".lock"));
    if (twoUsers) fs::permissions(table, fs::perms(0666));
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int game = 0; game < games; ++game) {
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(start[1]);
        if (twoUsers) {
          ::umask(077);
          if (game % 2 == 1 && (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0))
            ::_exit(2);
        }
        DiskRig rig(directory.string());
        startScores(rig);
        putNewEntry(rig.game.state.scores, {{{"G" + std::to_string(game), 1000.0f + game}}}, 1);
        char go;
        static_cast<void>(::read(start[0], &go, 1));
        rig.console.trap().guard([&rig] { storeWinners(rig.game); });
        ::_exit(0);
      }
      children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);  // every child's read returns at once
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const Table all = {{{"G4", 1004}, {"G3", 1003}, {"G2", 1002}, {"G1", 1001}, {"G0", 1000}}};
    EXPECT_EQ(contentOf(table), savedBytes(all)) << "round " << rounds;
  }
  std::cout << "saves at the same moment: " << rounds << " rounds of " << games << " games\n";
}

TEST_F(TableOnDisk, SavesAtTheSameMomentKeepEveryWinner) { saveAtTheSameMoment(directory, table, false); }

// The table's owner and another user of a shared table, before any lock file
// exists, with a umask that keeps new files private: the lock each makes is
// one the other can take.
TEST_F(TableOnDisk, TwoUsersOfASharedTableKeepEveryWinner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to be two users";
  saveAtTheSameMoment(directory, table, true);
}

// A lock that another game (or another program) holds is waited for as long
// as it is held, the wait shown on the bottom row, which comes back as it
// was once the wait is over; the winner is then saved. A signal meanwhile
// (the platform ends the program from the wait) leaves the table as it was.
TEST_F(TableOnDisk, ALockHeldElsewhereIsWaitedForAsLongAsItIsHeld) {
  for (bool endedMeanwhile : {false, true}) {
    put(table, savedBytes(lowTable));
    DiskPlatform platform(table);
    Console console(platform);
    Game game{console, {}};
    console.setTextScreen();
    console.moveCursor(25, 1);
    console.putText("ROW 25");
    const std::string bottom = console.screen().rowText(25);
    int holder = ::open((table.string() + ".lock").c_str(), O_RDONLY | O_CREAT, 0644);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    int shown = 0;
    platform.watch = [&](const Screen& screen) {
      if (screen.rowText(25).rfind("Waiting while another game saves", 0) != 0) return;
      // Held through many tries: an hour of the platform's clock.
      if (++shown < 36000) return;
      if (endedMeanwhile) throw ProgramExit{143};
      ::close(std::exchange(holder, -1));
    };
    putNewEntry(game.state.scores, withZz, 5);
    bool ended = false;
    try {
      storeWinners(game);
    } catch (const ProgramExit& exit) {
      ended = exit.status == 143;
    }
    platform.watch = nullptr;
    if (holder >= 0) ::close(holder);
    EXPECT_EQ(shown, 36000);
    EXPECT_EQ(ended, endedMeanwhile);
    EXPECT_EQ(contentOf(table), savedBytes(endedMeanwhile ? lowTable : withZz));
    EXPECT_EQ(console.screen().rowText(25), bottom);
  }
}

// A winner whose save cannot be completed is never lost: a FIFO at the
// lock's name (refused at once, not waited on), or the end of the program
// while another game holds the lock, leaves the entry in the journal beside
// the table and says so; the next start puts it into the table, once, even
// where a save that failed late had put it there already.
TEST_F(TableOnDisk, AWinnerWhoseSaveCannotBeCompletedWaitsInTheJournal) {
  const fs::path lock = table.string() + ".lock";
  const fs::path journal = table.string() + ".journal";
  const std::string kept = "the winner ZZ (500) could not be saved in the table; it is kept in " + journal.string() +
                           ", which the next start puts into the table\n";
  struct Case {
    const char* what;
    std::function<void()> hinder;
    int status;
    std::string failure;
  };
  int holder = -1;
  const std::vector<Case> cases = {
      {"a FIFO at the lock's name", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0); }, 1,
       kept + "cannot lock " + lock.string() + ": not a regular file"},
      {"the end while another game holds the lock",
       [&] {
         holder = ::open(lock.c_str(), O_RDONLY | O_CREAT, 0644);
         ASSERT_EQ(::flock(holder, LOCK_EX), 0);
       },
       143, kept},
  };
  for (const Case& c : cases) {
    put(table, savedBytes(lowTable));
    fs::remove(lock);
    DiskPlatform platform(table);
    platform.watch = [&](const Screen& screen) {
      if (screen.rowText(25).rfind("Waiting while another game saves", 0) == 0) throw ProgramExit{143};
    };
    ProgramEnd end = playOnce(platform, "zz", c.hinder);
    platform.watch = nullptr;
    if (holder >= 0) ::close(std::exchange(holder, -1));
    EXPECT_EQ(end.status, c.status) << c.what;
    EXPECT_EQ(end.failure, c.failure) << c.what;
    EXPECT_EQ(contentOf(table), savedBytes(lowTable)) << c.what;
    EXPECT_EQ(contentOf(journal), "500 5a5a\n") << c.what;
    fs::remove(lock);
    // The next start, the way clear: the winner goes in, the journal goes.
    DiskRig next(directory.string());
    next.game.state.tableState = TableState::defaultsNotYetReplaced;
    next.console.trap().arm([&next] { saveScores(next.game); });
    next.console.trap().guard([&next] { loadScores(next.game); });
    putKeptEntries(next.game);
    EXPECT_EQ(contentOf(table), savedBytes(withZz)) << c.what;
    EXPECT_EQ(entriesOf(next.game.state.scores), withZz) << c.what;
    EXPECT_FALSE(fs::exists(journal)) << c.what;
  }
  // Kept, and in the table already: it goes in once.
  put(journal, "500 5a5a\n800 5\n800 zz\n90");
  DiskRig again(directory.string());
  putKeptEntries(again.game);
  EXPECT_EQ(contentOf(table), savedBytes(withZz)) << "neither twice nor a broken or cut line";
  EXPECT_FALSE(fs::exists(journal));
}

// Where nothing can be put beside the table (a read-only table in a
// read-only folder), the winner waits in the game's data folder, in a
// journal named for the table's whole path, which the next start empties.
TEST_F(TableOnDisk, AWinnerThatCannotBeKeptBesideTheTableWaitsInTheDataFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to be another user";
  TemporaryDirectory data{"morvidan-data"};
  fs::permissions(data.path(), fs::perms(0777));
  const fs::path spare = data.path() / "morvidan";
  put(table, savedBytes(lowTable));
  fs::permissions(table, fs::perms(0444));
  fs::permissions(directory, fs::perms(0555));
  ProgramEnd end = playAsNobody(table, "zz", spare);
  std::string flat = table.string();
  std::replace(flat.begin(), flat.end(), '/', '%');
  const fs::path journal = spare / (flat + ".journal");
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.failure, "the winner ZZ (500) could not be saved in the table; it is kept in " + journal.string() +
                             ", which the next start puts into the table\ncannot write " + table.string() +
                             ": Permission denied");
  EXPECT_EQ(contentOf(journal), "500 5a5a\n");
  EXPECT_EQ(entries(), (std::vector<std::string>{scoreFileName}));
  fs::permissions(table, fs::perms(0644));
  fs::permissions(directory, fs::perms(0777));
  DiskPlatform platform(table, spare);
  Console console(platform);
  Game game{console, {}};
  putKeptEntries(game);
  EXPECT_EQ(contentOf(table), savedBytes(withZz));
  EXPECT_FALSE(fs::exists(journal));
}

// A table the player may not read, in a directory the player may write; and
// a name that is no file at all. Nothing is replaced: the program ends with
// what failed, and everything stays as it was.
// A table the player may not write is refused at the save, and kept too; the
// winner waits in the journal beside it, and says so.
TEST_F(TableOnDisk, WhatCannotBeReadOrWrittenIsNeverReplaced) {
  const std::string journal = table.string() + ".journal";
  const std::string kept = "the winner ZZ (500) could not be saved in the table; it is kept in " + journal +
                           ", which the next start puts into the table\n";
  const struct {
    mode_t mode;
    const char* message;
    std::string failure;
    std::vector<std::string> beside;
  } cases[] = {
      {0600, "Permission denied in openForReading", "cannot read ", {".lock"}},
      {0444, "Permission denied in openForWriting", kept + "cannot write ", {".journal", ".lock"}},
  };
  const std::string sound = savedBytes(lowTable);
  for (const auto& c : cases) {
    put(table, sound);
    fs::permissions(table, fs::perms(c.mode));
    ProgramEnd end = playAsNobody(table, "zz");
    EXPECT_EQ(end.status, 1) << c.message;
    EXPECT_TRUE(showsFatal(end, c.message)) << end.fatalScreen;
    EXPECT_EQ(end.failure, c.failure + table.string() + ": Permission denied");
    EXPECT_EQ(contentOf(table), sound) << c.message;
    struct stat status {};
    ASSERT_EQ(::stat(table.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 0u) << c.message << ": still the owner's file";
    EXPECT_EQ(status.st_mode & 07777, c.mode) << c.message;
    std::vector<std::string> names = {scoreFileName};
    for (const std::string& suffix : c.beside) names.push_back(scoreFileName + suffix);
    EXPECT_EQ(entries(), names);
    fs::remove(journal);
  }
}

TEST_F(TableOnDisk, ANameThatIsNoFileEndsTheProgram) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string named;
  };
  const std::vector<Case> cases = {
      {"a pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }, ""},
      {"a directory", [](const fs::path& at) { fs::create_directory(at); }, ""},
      {"a link to /dev/zero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }, "/dev/zero"},
  };
  for (const auto& c : cases) {
    fs::remove_all(table);
    c.make(table);
    auto before = fs::symlink_status(table).type();
    ProgramEnd end = playOn(table, "zz");
    std::string named = c.named.empty() ? table.string() : c.named;
    EXPECT_EQ(end.status, 1) << c.what;
    EXPECT_TRUE(showsFatal(end, "Path/File access error in ")) << c.what << "\n" << end.fatalScreen;
    EXPECT_EQ(end.failure, "cannot read " + named + ": not a regular file") << c.what;
    EXPECT_EQ(fs::symlink_status(table).type(), before) << c.what;
    EXPECT_EQ(entries(), std::vector<std::string>{scoreFileName}) << c.what << ": nothing put beside it";
  }
}

// A writable table in a directory that takes no new file: rewritten in place,
// its mode kept, and nothing left beside it.
TEST_F(TableOnDisk, WritableTableInAReadOnlyDirectoryIsRewrittenInPlace) {
  put(table, savedBytes(lowTable));
  fs::permissions(table, fs::perms(0666));
  fs::permissions(directory, fs::perms(0555));
  ProgramEnd end = playAsNobody(table, "zz");
  EXPECT_EQ(end.status, 0) << end.failure;
  EXPECT_EQ(contentOf(table), savedBytes(withZz));
  EXPECT_EQ(fs::status(table).permissions(), fs::perms(0666));
  EXPECT_EQ(entries(), std::vector<std::string>{scoreFileName});
}

// The player's own private table stays private and the player's.
TEST_F(TableOnDisk, APrivateTableKeepsItsModeAndOwner) {
  put(table, savedBytes(lowTable));
  ASSERT_EQ(::chown(table.c_str(), nobody, nogroup), 0);
  fs::permissions(table, fs::perms(0600));
  ProgramEnd end = playAsNobody(table, "zz");
  EXPECT_EQ(end.status, 0) << end.failure;
  EXPECT_EQ(contentOf(table), savedBytes(withZz));
  struct stat status {};
  ASSERT_EQ(::stat(table.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(status.st_uid, nobody);
  EXPECT_EQ(status.st_gid, nogroup);
}

// The link stays a link, its target gets the new entry, and what the save puts
// beside the table goes beside the target. A hard link is not followed: the
// game's name gets a new file, the other name keeps the old table.
TEST_F(TableOnDisk, LinksToTheTable) {
  fs::create_directory(directory / "shared");
  const fs::path target = directory / "shared" / "winners";
  put(target, savedBytes(lowTable));
  fs::create_symlink("shared/winners", table);
  ProgramEnd end = playOn(table, "zz");
  EXPECT_EQ(end.status, 0) << end.failure;
  EXPECT_TRUE(fs::is_symlink(table));
  EXPECT_EQ(contentOf(target), savedBytes(withZz));
  EXPECT_TRUE(fs::exists(directory / "shared" / "winners.lock"));
  EXPECT_EQ(entries(), (std::vector<std::string>{scoreFileName, "shared"}));

  fs::remove(table);
  put(table, savedBytes(lowTable));
  fs::create_hard_link(table, directory / "other");
  end = playOn(table, "zz");
  EXPECT_EQ(end.status, 0) << end.failure;
  EXPECT_EQ(contentOf(table), savedBytes(withZz));
  EXPECT_EQ(contentOf(directory / "other"), savedBytes(lowTable));
}

// A sound table followed by much more is read from its start and kept; the
// save writes the table alone.
TEST_F(TableOnDisk, ALongFileWithASoundTableIsTaken) {
  for (std::uintmax_t size : {std::uintmax_t{20} << 20, std::uintmax_t{100} << 20}) {
    put(table, savedBytes(lowTable));
    fs::resize_file(table, size);
    ProgramEnd end = playOn(table, "zz");
    EXPECT_EQ(end.status, 0) << end.failure;
    EXPECT_EQ(contentOf(table), savedBytes(withZz)) << size;
    EXPECT_EQ(entries(), (std::vector<std::string>{scoreFileName, std::string(scoreFileName) + ".lock"}));
  }
}

// Scores that single precision does not hold exactly: the file is damaged, kept
// beside the table and replaced by the defaults, instead of a table that
// could not be saved again or would come back altered. 2^24 itself is exact.
TEST_F(TableOnDisk, ScoresTheGameCannotWriteBackMakeTheFileDamaged) {
  const std::vector<std::vector<std::pair<std::string, std::int32_t>>> damaged = {
      {{"A", 2147483647}, {"B", -100000}, {"C", -100000}, {"D", -100000}, {"E", -100000}},
      {{"A", 16777219}, {"B", 16777217}, {"C", 300}, {"D", 200}, {"E", 100}},
  };
  for (const auto& entries : damaged) {
    const std::string bytes = fileOfIntegers(entries);
    put(table, bytes);
    ProgramEnd end = playOn(table, "zz");
    EXPECT_EQ(end.status, 0) << end.failure;
    EXPECT_EQ(contentOf(table), savedBytes(defaultEntries));
    EXPECT_EQ(contentOf(directory / (std::string(scoreFileName) + ".damaged")), bytes);
  }
  const std::string exact = fileOfIntegers({{"A", 16777216}, {"B", 16777214}, {"C", 300}, {"D", 200}, {"E", 100}});
  put(table, exact);
  ProgramEnd end = playOn(table, "zz");
  EXPECT_EQ(end.status, 0) << end.failure;
  EXPECT_EQ(contentOf(table), fileOfIntegers({{"A", 16777216}, {"B", 16777214}, {"ZZ", 500}, {"C", 300}, {"D", 200}}));
}

// What killed saves left beside the table goes at the next start: plain
// files named exactly as the game names its temporaries whose writer is gone.
// A file of a live writer however old, a name of any other pattern (the
// player's own backups), a directory and a link stay.
TEST_F(TableOnDisk, LeftoversOfKilledSavesAreRemovedAtStart) {
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string prefix = std::string(scoreFileName) + ".new-";
  const std::string dead = std::to_string(gone);
  const std::string ofGone = prefix + dead + "-1-2-0";
  const std::string old = prefix + std::to_string(::getpid()) + "-1-2-0";
  const std::vector<std::string> others = {
      prefix, prefix + "backup", prefix + dead, prefix + dead + "-1-2", prefix + dead + "-1-2-0-5",
      prefix + dead + "-1-2-x", prefix + dead + "--2-0", prefix + dead + "-1-2-0.txt", "OTHER.SCR.new-1-1-1-0",
      std::string(scoreFileName) + ".old-" + dead + "-1-2-0"};
  for (const auto& name : others) put(directory / name, "x");
  put(directory / ofGone, "x");
  put(directory / old, "x");
  fs::last_write_time(directory / old, fs::file_time_type::clock::now() - std::chrono::hours(48));
  const std::string folder = prefix + dead + "-3-4-0";
  const std::string link = prefix + dead + "-5-6-0";
  fs::create_directory(directory / folder);
  fs::create_symlink(ofGone, directory / link);
  PosixFileSystem files(table);
  std::vector<std::string> staying = others;
  staying.insert(staying.end(), {old, folder, link});
  std::sort(staying.begin(), staying.end());
  EXPECT_EQ(entries(), staying);
}

// Damaged content is kept beside the table, the latest copy with the damaged
// file's own mode, before the defaults replace it.
TEST_F(TableOnDisk, DamagedContentIsKeptBesideTheTable) {
  std::string noise(100000, '\0');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919) >> 3);
  const std::string cut = savedBytes(lowTable).substr(0, 40);
  const fs::path copy = directory / (std::string(scoreFileName) + ".damaged");
  for (const auto& bytes : {noise, cut}) {
    put(table, bytes);
    fs::permissions(table, fs::perms(0640));
    ProgramEnd end = playOn(table, "zz");
    EXPECT_EQ(end.status, 0) << end.failure;
    EXPECT_EQ(contentOf(table), savedBytes(defaultEntries));
    EXPECT_EQ(contentOf(copy), bytes);
    EXPECT_EQ(fs::status(copy).permissions(), fs::perms(0640));
  }
}

// Where no copy can be kept (a writable table in a folder that takes no new
// file), the damaged file is left as it is: the game plays with the default
// table in memory, writes nothing over it, and says so on standard error.
TEST_F(TableOnDisk, DamagedContentThatCannotBeKeptIsNotReplaced) {
  for (const std::string& damage : {std::string("noise"), savedBytes(lowTable).substr(0, 40)}) {
    put(table, damage);
    fs::permissions(table, fs::perms(0666));
    fs::permissions(directory, fs::perms(0555));
    ProgramEnd end = playAsNobody(table, "zz");
    fs::permissions(directory, fs::perms(0777));
    EXPECT_EQ(end.status, 0) << end.fatalScreen;
    EXPECT_EQ(end.failure, "cannot keep the damaged file as " + table.string() +
                               ".damaged: Permission denied; the damaged table is left as it is, the default one "
                               "played instead\n");
    EXPECT_EQ(contentOf(table), damage);
    EXPECT_EQ(entries(), std::vector<std::string>{scoreFileName});
  }
}

}  // namespace
}  // namespace morvidan::testing
