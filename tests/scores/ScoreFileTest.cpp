#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "scores/ScoreRig.h"
#include "support/Disk.h"

namespace morvidan::testing {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// Each character weighs its position in the name (the first 1).
float expectedCheck(const Table& table) {
  float check = 0;
  for (const auto& entry : table) check += entry.score;
  for (const auto& entry : table)
    for (std::size_t j = 0; j < entry.name.size(); ++j)
      check += static_cast<float>(static_cast<unsigned char>(entry.name[j])) * static_cast<float>(j + 1);
  return check;
}

std::string record(const std::string& name, const std::string& packed) {
  return "\"" + name + "\",\"" + packed + "\"\r\n";
}

const Table lowTable = {{{"KAREL", 900}, {"EVA", 800}, {"OTA", 700}, {"IVA", 600}, {"JAN", 400}}};

std::string& fileOf(Rig& rig) { return rig.platform.memoryFiles().files[scoreFileName]; }

TEST(ScoreFile, FirstLaunchCreatesTheDefaultTable) {
  Rig rig;
  startScores(rig);
  std::string expected = record("VOREN", "\x20\x4e\0\0"s) + record("TALI", packScore(18000)) +
                         record("MURO", packScore(15000)) + record("ISKA", packScore(13000)) +
                         record("PELO", "\x10\x27\0\0"s) + record("", packScore(expectedCheck(defaultEntries)));
  EXPECT_EQ(fileOf(rig), expected);
  EXPECT_EQ(entriesOf(rig.game.state.scores), defaultEntries);
  EXPECT_EQ(rig.game.state.scores.checkRecord, (Entry{"", expectedCheck(defaultEntries)}));
  EXPECT_TRUE(rig.console.trap().handling()) << "the missing file went through the trap";
  EXPECT_FALSE(rig.console.file().isOpen());
}

TEST(ScoreFile, SoundFileIsReadWithoutWriting) {
  Rig rig;
  fileOf(rig) = savedBytes(lowTable);
  startScores(rig);
  EXPECT_EQ(entriesOf(rig.game.state.scores), lowTable);
  EXPECT_EQ(rig.platform.memoryFiles().operationsSoFar(), 1) << "one read, no write";
  EXPECT_FALSE(rig.console.trap().handling());
}

// Any key the name entry takes: one byte other than Esc and Enter, or a byte 0
// with a scan code; up to nine of them.
std::string randomName(std::mt19937& random) {
  std::uniform_int_distribution<int> keys(0, 9);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string name;
  for (int count = keys(random); count > 0; --count) {
    int first = byte(random);
    if (first == 27 || first == 13) first = '"';
    name += static_cast<char>(first);
    if (first == 0) name += static_cast<char>(byte(random));
  }
  return name;
}

// Scores whose bytes hold 0, 34 or 26 break the field rules.
float randomScore(std::mt19937& random) {
  const std::vector<float> awkward = {0,    256,   10240, -256,        34,        26,          0x221a,
                                      -34,  -26,   500,   0x1a0022,   -0x220000, 0x0d0a2200, 0x22222200};
  std::uniform_int_distribution<std::size_t> pick(0, awkward.size() * 2);
  std::size_t choice = pick(random);
  if (choice < awkward.size()) return awkward[choice];
  return static_cast<float>(std::uniform_int_distribution<int>(-20000, 40000)(random));
}

void expectRoundTrip(const Table& table) {
  Rig rig;
  fileOf(rig) = savedBytes(table);
  std::string written = fileOf(rig);
  startScores(rig);
  EXPECT_EQ(entriesOf(rig.game.state.scores), table);
  EXPECT_FALSE(rig.console.trap().handling());
  EXPECT_EQ(fileOf(rig), written) << "accepted, not replaced";
}

TEST(ScoreFile, EveryTableTheGameWritesComesBack) {
  std::mt19937 random(20240601);
  for (int round = 0; round < 1000 && !HasFailure(); ++round) {
    Table table;
    for (auto& entry : table) entry = {randomName(random), randomScore(random)};
    expectRoundTrip(table);
  }
}

// Names that hold the bytes of a record's end, so that a record seems to end
// early; the four packed bytes, too, may look like such an end.
TEST(ScoreFile, NamesThatLookLikeRecordEndsComeBack) {
  const std::vector<Table> tables = {
      {{{"A\",\"", 0x0a0d2200}, {"\",\"", 34}, {"\"\r\n\"", 0x0a0d0000}, {",\"", 26}, {"\x1a\0\"\"\0"s, -1}}},
      {{{"\",\"X\"\r\n\"", 10}, {"\"", 0}, {"", 0}, {"\r\n", 0x22222200}, {"\",\"\0\0\0\0\""s, 5}}},
  };
  for (const auto& table : tables) expectRoundTrip(table);
}

// A table written by another hand, its names and packed scores full of the
// bytes that end a record or a field: once a new entry goes in, every entry
// that stays is written back with the very bytes it was read with.
TEST(ScoreFile, ANewEntryLeavesTheOtherRecordsAsTheyWere) {
  struct Stored {
    Entry entry;
    std::string packed;
  };
  const std::vector<Stored> before{Stored{Entry{"A\",\"", 0x0a0d2200}, "\0\x22\r\n"s},
                                   Stored{Entry{"\r\n", 0x221a}, "\x1a\x22\0\0"s},
                                   Stored{Entry{"Z\x1a", 500}, "\xf4\x01\0\0"s},
                                   Stored{Entry{"", 34}, "\x22\0\0\0"s},
                                   Stored{Entry{"Q", -1}, "\xff\xff\xff\xff"s}};
  const Stored newcomer{Entry{"NEW", 600}, packScore(600)};
  const auto fileOfTable = [](const std::vector<Stored>& stored) {
    std::string bytes;
    Table table;
    for (std::size_t i = 0; i < stored.size(); ++i) {
      bytes += record(stored[i].entry.name, stored[i].packed);
      table[i] = stored[i].entry;
    }
    return bytes + record("", packScore(expectedCheck(table)));
  };
  Rig rig;
  fileOf(rig) = fileOfTable(before);
  startScores(rig);
  ASSERT_FALSE(rig.console.trap().handling()) << "the table is sound";
  rig.game.state.money = newcomer.entry.score;
  for (const std::string& key : {"n"s, "e"s, "w"s, keys::enter}) rig.platform.type(key);
  highScoreStep(rig.game);
  EXPECT_EQ(fileOf(rig), fileOfTable({before[0], before[1], newcomer, before[2], before[3]}));
}

// A file in another tidy shape is read by the field rules: blanks beside the
// separators, and the packed fields without the zero bytes that those rules
// would drop anyway.
TEST(ScoreFile, OtherFilesAreReadByTheFieldRules) {
  std::string tidy;
  std::string trimmed;
  for (const auto& entry : defaultEntries) {
    std::string packed = packScore(entry.score);
    tidy += "  \"" + entry.name + "\" , \"" + packed + "\"  \r\n";
    trimmed += record(entry.name, packed.substr(0, 2));
  }
  std::string check = packScore(expectedCheck(defaultEntries));
  ASSERT_EQ(check.find('\0'), check.size() - 1) << "the defaults' check has one zero byte, at the top";
  tidy += "\"\" , \"" + check + "\"\r\n";
  trimmed += record("", check.substr(0, 3));
  for (const auto& bytes : {tidy, trimmed}) {
    Rig rig;
    fileOf(rig) = bytes;
    startScores(rig);
    EXPECT_EQ(entriesOf(rig.game.state.scores), defaultEntries);
    EXPECT_FALSE(rig.console.trap().handling());
    EXPECT_EQ(fileOf(rig), bytes) << "accepted, not replaced";
  }
}

std::string noise(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

TEST(ScoreFile, DamagedFilesGiveTheDefaultTable) {
  const std::string sound = savedBytes(lowTable);
  const std::size_t lastRecord = sound.size() - 11;
  std::string raised = sound;
  raised[sound.find("KAREL") + 9] += 1;
  std::string renamed = sound;
  renamed[sound.find("EVA")] = 'A';
  std::string middle26 = sound;
  middle26.insert(sound.size() / 2, "\x1a");
  std::string replaced26 = sound;
  replaced26[sound.find("OTA") - 1] = 26;
  struct Case {
    const char* damage;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"a score raised, the check left alone", raised},
      {"a name changed", renamed},
      {"five records", sound.substr(0, lastRecord)},
      {"empty", ""},
      {"last record cut in its packed check", sound.substr(0, sound.size() - 6)},
      {"one byte missing in the middle", sound.substr(0, 20) + sound.substr(21)},
      {"a byte 26 put in the middle", middle26},
      {"a byte 26 in place of a quote", replaced26},
      {"1 MB of noise", noise(1 << 20)},
      {"text", "VOREN 20000\nTALI 18000\n"},
  };
  const std::string defaults = savedBytes(defaultEntries);
  for (const auto& c : cases) {
    Rig rig;
    fileOf(rig) = c.bytes;
    startScores(rig);
    EXPECT_EQ(entriesOf(rig.game.state.scores), defaultEntries) << c.damage;
    EXPECT_EQ(fileOf(rig), defaults) << c.damage;
    EXPECT_FALSE(rig.console.file().isOpen()) << c.damage;
  }
}

// A sound table is taken whatever follows its six records, its names holding
// the bytes the field rules cannot read (a byte 0, which Left at the name
// entry stores, and a quote): a line end, a DOS end-of-file byte, other text.
// A save then writes the table alone.
TEST(ScoreFile, ASoundTableIsTakenWhateverFollowsIt) {
  const Table table = {{{"A\0K"s, 900}, {"\"Q\"", 800}, {"\0\0"s, 700}, {"IVA", 600}, {"JAN", 400}}};
  const std::string sound = savedBytes(table);
  for (const std::string& after : {"\r\n"s, "\x1a"s, "\r\n\x1a"s, "\"\",\"x\"\r\n"s, noise(5000)}) {
    Rig rig;
    fileOf(rig) = sound + after;
    startScores(rig);
    EXPECT_FALSE(rig.console.trap().handling()) << after.size();
    EXPECT_EQ(entriesOf(rig.game.state.scores), table) << after.size();
    EXPECT_EQ(fileOf(rig), sound + after) << "taken, not replaced";
    EXPECT_EQ(tableAsRead(sound + after), sound) << after.size();
  }
}

// The check value of every table a save can make of a table must fit the
// four packed bytes (below 2^31): a table whose scores leave no room for a
// new entry's weight is damaged at once, not a save that fails later. The
// room is a score below 2^24 and a name of 18 bytes.
TEST(ScoreFile, ATableWithoutRoomForANewEntrysCheckIsDamaged) {
  const float top = 1073741824.0f;  // 2^30
  struct Case {
    const char* what;
    Table table;
    bool sound;
  };
  const std::vector<Case> cases = {
      {"a merge would reach 2^31", {{{"A", top}, {"B", top - 128}, {"C", 100}, {"D", 50}, {"E", -100000}}}, false},
      {"too little room", {{{"A", top - 4194304}, {"B", top - 4194304}, {"C", 1}, {"D", 1}, {"E", 1}}}, false},
      {"room enough", {{{"A", top - 67108864}, {"B", top - 67108864}, {"C", 1}, {"D", 1}, {"E", 1}}}, true},
      {"a great negative score", {{{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"E", -2147483648.0f}}}, false},
  };
  for (const auto& c : cases) {
    std::string bytes;
    for (const auto& entry : c.table) bytes += record(entry.name, packScore(entry.score));
    bytes += record("", packScore(expectedCheck(c.table)));
    Rig rig;
    fileOf(rig) = bytes;
    startScores(rig);
    EXPECT_EQ(entriesOf(rig.game.state.scores), c.sound ? c.table : defaultEntries) << c.what;
    if (!c.sound) continue;
    // The room it leaves takes the best entry a game can make.
    rig.game.state.money = 16777215.0f;
    for (int key = 0; key < 9; ++key) rig.platform.type(keys::up);
    rig.platform.type(keys::enter);
    highScoreStep(rig.game);
    EXPECT_FALSE(rig.console.trap().handling()) << c.what;
    EXPECT_EQ(tableAsRead(fileOf(rig)), fileOf(rig)) << c.what << ": the merged table is sound";
  }
}

// NOVY's 1500 entered the low table at rank 1.
const Table changedTable = {{{"NOVY", 1500}, {"KAREL", 900}, {"EVA", 800}, {"OTA", 700}, {"IVA", 600}}};

// A save goes lock, read, create, six writes, flush, close, commit. Whichever
// fails, the file keeps the old table, which the next start reads back.
TEST(ScoreFile, InterruptedSaveKeepsTheOldTable) {
  const std::string old = savedBytes(lowTable);
  for (int k = 1; k <= 12; ++k) {
    Rig rig;
    fileOf(rig) = old;
    putNewEntry(rig.game.state.scores, changedTable, 1);
    rig.platform.memoryFiles().failOperation(k, ErrorCode::diskFull);
    EXPECT_THROW(storeWinners(rig.game), RuntimeError) << k;
    EXPECT_EQ(fileOf(rig), old) << k;

    Rig next;
    fileOf(next) = fileOf(rig);
    startScores(next);
    EXPECT_EQ(entriesOf(next.game.state.scores), lowTable) << k;
  }
}

TEST(ScoreFile, FailedSaveIsRetriedOnceThroughTheTrap) {
  const std::string old = savedBytes(lowTable);
  for (int k = 1; k <= 12; ++k) {
    Rig rig;
    fileOf(rig) = old;
    startScores(rig);
    putNewEntry(rig.game.state.scores, changedTable, 1);
    rig.platform.memoryFiles().failOperation(k, ErrorCode::deviceIOError);
    rig.console.trap().guard([&rig] { storeWinners(rig.game); });
    EXPECT_TRUE(rig.console.trap().handling()) << k;
    EXPECT_FALSE(rig.platform.memoryFiles().locked()) << k;
    EXPECT_EQ(fileOf(rig), savedBytes(changedTable)) << k;
  }
}

// Every write fails: the retry fails too, and the error ends the program.
class FullDisk : public HeadlessPlatform {
 public:
  struct Files : MemoryFileSystem {
    Status write(std::string_view) override { return ErrorCode::diskFull; }
  } disk;
  FileSystem& files() override { return disk; }
};

TEST(ScoreFile, SecondFailureEndsTheProgramAndKeepsTheOldFile) {
  FullDisk platform;
  Console console(platform);
  Game game{console, {}};
  const std::string old = savedBytes(lowTable);
  platform.disk.files[scoreFileName] = old;
  game.state.tableState = TableState::defaultsNotYetReplaced;
  console.trap().arm([&game] { saveScores(game); });
  console.trap().guard([&game] { loadScores(game); });
  putNewEntry(game.state.scores, changedTable, 1);
  try {
    console.trap().guard([&game] { storeWinners(game); });
    ADD_FAILURE() << "the second failure went unnoticed";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), ErrorCode::diskFull);
  }
  EXPECT_EQ(platform.disk.files[scoreFileName], old);
  EXPECT_FALSE(console.file().isOpen());
}

// Writes that are acknowledged and lost: the defaults never come back, and
// the recovery must not go round for ever.
class LosingDisk : public HeadlessPlatform {
 public:
  struct Files : MemoryFileSystem {
    Status commit() override { return std::nullopt; }
  } disk;
  FileSystem& files() override { return disk; }
};

TEST(ScoreFile, DefaultsThatDoNotComeBackEndTheProgram) {
  for (const std::string& bytes : {""s, savedBytes(lowTable).substr(1)}) {
    LosingDisk platform;
    Console console(platform);
    Game game{console, {}};
    if (!bytes.empty()) platform.disk.files[scoreFileName] = bytes;
    game.state.tableState = TableState::defaultsNotYetReplaced;
    console.trap().arm([&game] { saveScores(game); });
    try {
      console.trap().guard([&game] { loadScores(game); });
      ADD_FAILURE() << "the lost defaults went unnoticed";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::deviceIOError);
    }
    EXPECT_LE(platform.disk.operationsSoFar(), 30) << "at most one more round";
  }
}

TEST(ScoreFile, ReadBackFailureAfterTheTrapIsFatal) {
  Rig rig;
  // No file: the read fails (1) and the trap locks (2), reads again (3) and
  // writes the defaults (4 to 13); then the read-back fails.
  rig.platform.memoryFiles().failOperation(14, ErrorCode::diskMediaError);
  try {
    startScores(rig);
    ADD_FAILURE() << "the failed read-back went unnoticed";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), ErrorCode::deviceIOError);
  }
}

class ScoreFileOnDisk : public ::testing::Test {
 protected:
  TemporaryDirectory temporary{"morvidan-scores"};
  const fs::path directory = temporary.path();
};

TEST_F(ScoreFileOnDisk, MissingFileIsCreated) {
  DiskRig rig(directory.string());
  startScores(rig);
  EXPECT_EQ(contentOf(directory / scoreFileName), savedBytes(defaultEntries));
  EXPECT_EQ(entriesOf(rig.game.state.scores), defaultEntries);
}

TEST_F(ScoreFileOnDisk, DirectoryInTheFilesPlaceIsFatal) {
  fs::create_directory(directory / scoreFileName);
  DiskRig rig(directory.string());
  try {
    startScores(rig);
    ADD_FAILURE() << "a directory was taken for the score file";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), ErrorCode::pathFileAccessError);
  }
  EXPECT_TRUE(fs::is_directory(directory / scoreFileName));
  EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1) << "nothing else written";
}

}  // namespace
}  // namespace morvidan::testing
