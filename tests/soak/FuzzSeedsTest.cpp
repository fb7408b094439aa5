/*
 * Saves three score tables and compares the bytes with the seed files of both fuzzer directories,
 * after rewriting those files if the environment asks for it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scores/ScoreRig.h"

namespace morvidan::testing {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// The fuzzers start from files the game itself writes. This keeps the stored
// seeds equal to what the save writes today; MORVIDAN_WRITE_SEEDS=1 rewrites them.
const fs::path corpus = fs::path(__FILE__).parent_path().parent_path() / "fuzz" / "corpus";

struct Seed {
  const char* file;
  Table table;
};

// The s suffix keeps the full length of a literal: without it the name with \0 inside would end
// after NUL.
const std::vector<Seed> seeds = {
    {"default.scr", defaultEntries},
    {"odd-bytes.scr",
     {{{"\x1b[2J\x07\b"s, 15000},
       {"Q\"U,O\"TE"s, 12000.5f},
       {"NUL\0EOF\x1a"s, 256},
       {"\r\n\xff\x80\xc9"s, -2},
       {""s, 0}}}},
    {"full-names.scr",
     {{{"ABCDEFGHI", 2000000000.0f}, {"JKLMNOPQR", 99999}, {"STUVWXYZ1", 10001}, {"234567890", 10000}, {"Z", 1}}}},
};

std::string stored(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FuzzSeeds, AreTheFilesTheGameWrites) {
  // Only the presence of the variable counts, whatever its value.
  const bool rewrite = std::getenv("MORVIDAN_WRITE_SEEDS") != nullptr;
  for (const auto& directory : {"score_file", "read_field"}) {
    for (const auto& seed : seeds) {
      const fs::path path = corpus / directory / seed.file;
      const std::string bytes = savedBytes(seed.table);
      // The temporary stream closes at the end of this statement, so the comparison below already
      // reads the new bytes. It does not create missing directories.
      if (rewrite) std::ofstream(path, std::ios::binary) << bytes;
      EXPECT_EQ(stored(path), bytes) << path;
    }
  }
}

}  // namespace
}  // namespace morvidan::testing
