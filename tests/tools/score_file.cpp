// Writes MORVIDAN.SCR into a directory through the game's own saveScores, so
// that a shell test can start the real game on a table of its choosing whose
// check value holds. The names are taken byte for byte as given; a file already
// there is replaced, not merged into; the table is read back with loadScores
// and must come back unchanged.
//
//   score_file DIRECTORY SCORE NAME SCORE NAME SCORE NAME SCORE NAME SCORE NAME

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "console/Console.h"
#include "headless/Headless.h"
#include "posix/PosixFileSystem.h"
#include "scores/Scores.h"
#include "state/Game.h"

namespace {

using namespace morvidan;

// Headless keys, screen and clock with the real files of one directory.
class DiskPlatform : public HeadlessPlatform {
 public:
  explicit DiskPlatform(FileSystem& disk) : disk_(disk) {}
  FileSystem& files() override { return disk_; }

 private:
  FileSystem& disk_;
};

int usage() {
  std::cerr << "usage: score_file DIRECTORY SCORE NAME (five pairs, best first)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 + 2 * tableSize) return usage();
  const std::filesystem::path file = std::filesystem::path(argv[1]) / scoreFileName;
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  PosixFileSystem disk(file);
  DiskPlatform platform(disk);
  Console console(platform);

  Game writer{console, {}};
  for (int i = 1; i <= tableSize; ++i) {
    char* end = nullptr;
    ScoreEntry& entry = writer.state.scores.entries[i - 1];
    entry.score = std::strtof(argv[2 * i], &end);
    if (end == argv[2 * i] || *end != '\0') return usage();
    entry.name = argv[2 * i + 1];
  }
  try {
    writer.state.tableState = TableState::storesEntry;
    saveScores(writer);

    Game reader{console, {}};
    reader.state.tableState = TableState::defaultsNotYetReplaced;
    loadScores(reader);
    if (writer.state.scores.entries != reader.state.scores.entries) {
      std::cerr << "score_file: the table did not come back from the file as written\n";
      return 1;
    }
  } catch (const RuntimeError& error) {
    std::cerr << "score_file: " << errorText(error.code()) << " in " << error.place() << '\n';
    return 1;
  }
  return 0;
}
