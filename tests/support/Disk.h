/*
 * Gives a test real files to work on: a directory that lives as long as its object, and helpers
 * that read or replace a whole file byte for byte.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace morvidan::testing {

// A fresh directory under the system's temporary one, removed with all it
// holds however a test left its permissions.
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    // mkdtemp writes the name it chose over the X's, so it needs a string it can modify.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a directory for " + stem);
    path_ = pattern;
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    // Without the owner's rights remove_all could not empty the directory.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy's destructor would remove the directory while the other object still used it.
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened reads as empty.
inline std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void put(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace morvidan::testing
