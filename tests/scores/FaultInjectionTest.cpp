#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "scores/ScoreRig.h"

namespace morvidan::testing {
namespace {

// The file seam of the memory files, failing the operations whose numbers
// (1-based, counted over the whole run) are listed, each with the error that
// the platform gives for its kind of operation.
class FaultyFiles : public FileSystem {
 public:
  explicit FaultyFiles(MemoryFileSystem& memory) : memory_(memory) {}

  std::vector<int> failing;
  std::vector<ErrorCode> errors;  // of every operation so far, as it would fail

  Status readAll(const std::string& name, std::string& bytes) override {
    next(ErrorCode::diskNotReady);
    return memory_.readAll(name, bytes);
  }
  Status lock(const std::string& name, const std::function<void()>& whileHeld) override {
    next(ErrorCode::pathFileAccessError);
    return memory_.lock(name, whileHeld);
  }
  void unlock() override { memory_.unlock(); }
  Status keepDamaged(const std::string& name) override {
    next(ErrorCode::diskFull);
    return memory_.keepDamaged(name);
  }
  Status create(const std::string& name) override {
    next(ErrorCode::permissionDenied);
    return memory_.create(name);
  }
  Status write(std::string_view bytes) override {
    next(ErrorCode::diskFull);
    return memory_.write(bytes);
  }
  Status flush() override {
    next(ErrorCode::deviceIOError);
    return memory_.flush();
  }
  Status close() override {
    next(ErrorCode::diskMediaError);
    return memory_.close();
  }
  Status commit() override {
    next(ErrorCode::pathFileAccessError);
    return memory_.commit();
  }
  void abandon() override { memory_.abandon(); }
  std::string lastFailure() const override { return memory_.lastFailure(); }

 private:
  void next(ErrorCode error) {
    errors.push_back(error);
    if (std::find(failing.begin(), failing.end(), static_cast<int>(errors.size())) != failing.end())
      memory_.failOperation(1, error);
  }
  MemoryFileSystem& memory_;
};

class FaultPlatform : public HeadlessPlatform {
 public:
  FaultyFiles faults{memoryFiles()};
  FileSystem& files() override { return faults; }
};

const Table oldTable = {{{"STARY", 900}, {"EVA", 800}, {"OTA", 700}, {"IVA", 600}, {"JAN", 400}}};
// The game ends at once with 500, fifth in the old table, under the name "ZZ".
const Table newTable = {{{"STARY", 900}, {"EVA", 800}, {"OTA", 700}, {"IVA", 600}, {"ZZ", 500}}};

struct ProgramRun {
  int status = -1;
  std::string fatalScreen;
  std::vector<ErrorCode> errors;
  bool fileKept = false;
  std::string file;
  bool fileLoadsSound = false;
};

bool fileLoadsSound(const std::string& bytes) {
  Rig rig;
  rig.platform.memoryFiles().files[scoreFileName] = bytes;
  startScores(rig);
  return !rig.console.trap().handling() && rig.platform.memoryFiles().files.at(scoreFileName) == bytes;
}

// The whole program for one game, under the name "ZZ".
ProgramRun runProgramWith(const std::map<std::string, std::string>& files, const std::vector<int>& failing) {
  FaultPlatform platform;
  platform.memoryFiles().files = files;
  platform.faults.failing = failing;
  ProgramEnd end = playOnce(platform, "zz");
  ProgramRun run;
  run.status = end.status;
  run.fatalScreen = end.fatalScreen;
  run.errors = platform.faults.errors;
  auto found = platform.memoryFiles().files.find(scoreFileName);
  run.fileKept = found != platform.memoryFiles().files.end();
  if (run.fileKept) run.file = found->second;
  run.fileLoadsSound = fileLoadsSound(run.file);
  return run;
}

struct Scenario {
  const char* name;
  std::map<std::string, std::string> files;
  // The run itself sends one error to the trap (the missing file).
  bool missingFile = false;
};

// The fatal message names the error; a default table that does not come back
// from the disk is reported as the disk's fault whatever the read said.
bool showsMessage(const std::string& screen, ErrorCode error) {
  if (screen.find(errorText(error)) != std::string::npos) return true;
  return error == ErrorCode::diskNotReady && screen.find(errorText(ErrorCode::deviceIOError)) != std::string::npos;
}

std::string tampered(std::string bytes) {
  bytes[bytes.find("STARY") + 1] = 'X';
  return bytes;
}

// Every operation of the run fails in turn, then every later one as well: one
// failure is mended through the trap (a failed read by reading again, never by
// the defaults over a sound table), a second ends the program with its
// message, and the file is always a whole table.
TEST(FaultInjection, EveryFailurePointLeavesAWholeTable) {
  const std::string oldFile = savedBytes(oldTable);
  const std::string newFile = savedBytes(newTable);
  const std::string defaultFile = savedBytes(defaultEntries);
  const std::vector<Scenario> scenarios = {
      {"a sound table and a game that enters it", {{scoreFileName, oldFile}}},
      {"no file yet", {}, true},
      {"a table that fails its check", {{scoreFileName, tampered(oldFile)}}},
  };
  int faultPoints = 0;
  int failures = 0;
  for (const auto& scenario : scenarios) {
    const ProgramRun clean = runProgramWith(scenario.files, {});
    ASSERT_EQ(clean.status, 0) << scenario.name;
    ASSERT_FALSE(clean.errors.empty()) << scenario.name;
    // The file as it was (no file at all before the first one), or a table
    // written in full.
    const auto wholeTable = [&](const ProgramRun& run) {
      if (!run.fileKept) return scenario.missingFile;
      if (!scenario.missingFile && run.file == scenario.files.at(scoreFileName)) return true;
      return run.fileLoadsSound && (run.file == oldFile || run.file == newFile || run.file == defaultFile);
    };
    for (int first = 1; first <= static_cast<int>(clean.errors.size()); ++first) {
      const ProgramRun once = runProgramWith(scenario.files, {first});
      ++faultPoints;
      const std::string where = std::string(scenario.name) + ", operation " + std::to_string(first);
      const bool trapAlreadyUsed = scenario.missingFile && first > 1;
      EXPECT_EQ(once.status, trapAlreadyUsed ? 1 : 0) << where;
      EXPECT_TRUE(wholeTable(once)) << where;
      if (trapAlreadyUsed) {
        EXPECT_TRUE(showsMessage(once.fatalScreen, once.errors[first - 1])) << where << "\n" << once.fatalScreen;
      } else {
        EXPECT_EQ(once.file, clean.file) << where;
      }
      failures += (once.status == (trapAlreadyUsed ? 1 : 0) && wholeTable(once)) ? 0 : 1;
      if (trapAlreadyUsed) continue;
      for (int second = first + 1; second <= static_cast<int>(once.errors.size()); ++second) {
        const ProgramRun twice = runProgramWith(scenario.files, {first, second});
        ++faultPoints;
        const std::string both = where + " and " + std::to_string(second);
        const bool messageShown = showsMessage(twice.fatalScreen, twice.errors[second - 1]);
        EXPECT_EQ(twice.status, 1) << both;
        EXPECT_TRUE(messageShown) << both << "\n" << twice.fatalScreen;
        EXPECT_TRUE(wholeTable(twice)) << both;
        failures += (twice.status == 1 && messageShown && wholeTable(twice)) ? 0 : 1;
      }
    }
  }
  std::cout << "fault injection: " << faultPoints << " fault points tried, " << failures << " failures\n";
}

}  // namespace
}  // namespace morvidan::testing
