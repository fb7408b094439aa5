#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Files.h"

namespace morvidan {

// The real file of the game, at a path of its own: whatever name the game
// opens it by, the file is `table`. A symbolic link there is followed where
// the kernel would follow it (not another user's link in a shared sticky
// folder), and everything the save puts beside the file goes beside its
// target; every file is opened without following a link and without
// waiting, and used only when it is a plain file.
// A new file is written beside the file under a unique temporary name, given
// the old file's mode, owner and extended attributes, and renamed over it only
// when it is complete, so a crash, a kill or a full disk leaves the old file.
// Where the directory refuses a new file (or the attributes cannot be given
// to one) but the file itself may be written, it is rewritten in place.
// Temporary files that killed saves left are removed when it is made.
class PosixFileSystem : public FileSystem {
 public:
  // A winner that cannot be kept beside the table goes to the spare folder.
  explicit PosixFileSystem(std::filesystem::path table, std::filesystem::path spareFolder = {});
  // The most bytes a file the save puts beside the table (the lock, a damaged
  // copy, a temporary) adds to the table's name.
  static constexpr std::size_t longestSuffix = 39;
  ~PosixFileSystem() override;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

  Status readAll(const std::string& name, std::string& bytes) override;
  Status lock(const std::string& name, const std::function<void()>& whileHeld) override;
  void unlock() override;
  Status keepDamaged(const std::string& name) override;
  Status create(const std::string& name) override;
  Status write(std::string_view bytes) override;
  Status flush() override;
  Status close() override;
  Status commit() override;
  void abandon() override;
  std::string lastFailure() const override { return lastFailure_; }
  Status appendJournal(const std::string& name, std::string_view line) override;
  Status readJournal(const std::string& name, std::string& lines) override;
  void removeJournal(const std::string& name) override;
  std::string journalName(const std::string& name) const override;

  // The temporary file being written, empty when none (for tests).
  const std::string& temporaryPath() const { return temporaryPath_; }
  // The lock beside the file, which stays there between saves.
  std::filesystem::path lockPath() const;

 private:
  Status failed(int error, const char* doing, const std::filesystem::path& path);
  Status notAFile(const char* doing, const std::filesystem::path& path);
  Status resolveTable(std::filesystem::path& target);
  Status readDescriptor(int descriptor, const std::filesystem::path& target, std::string& bytes);
  Status makeLock(const std::filesystem::path& path, const std::filesystem::path& target, gid_t group);
  Status acquire(int descriptor, const std::filesystem::path& path, const std::function<void()>& whileHeld);
  Status openTemporary(const std::filesystem::path& beside, const char* doing, const std::filesystem::path& named,
                       int& descriptor, std::string& path);
  Status copyDamaged(int from, const std::filesystem::path& target, const std::filesystem::path& copy);
  Status writeInPlace();
  static void syncDirectory(const std::filesystem::path& file);
  void dropTemporary();
  void removeStaleTemporaries();
  Status appendTo(const std::filesystem::path& path, std::string_view line);
  // The journal beside the table, and the one in the spare folder.
  std::vector<std::filesystem::path> journalPaths() const;

  std::filesystem::path table_;
  std::filesystem::path spareFolder_;
  std::filesystem::path journalUsed_;  // where the last winner was kept
  std::string lastFailure_;
  int lockDescriptor_ = -1;
  std::filesystem::path targetPath_;
  // The damaged table just renamed away, whose owner, mode and attributes
  // the table that replaces it takes.
  std::filesystem::path damagedCopy_;
  std::string temporaryPath_;
  int descriptor_ = -1;
  bool inPlace_ = false;
  std::string inPlaceBytes_;
};

}  // namespace morvidan
