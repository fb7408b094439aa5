#pragma once

#include <string>
#include <string_view>

#include "console/Files.h"
#include "scores/Scores.h"

namespace morvidan {

// The real files, named relative to one directory. A new file is written
// beside its name under a unique temporary name and renamed over the name only
// when it is complete, so a crash, a kill or a full disk leaves the old file.
class PosixFileSystem : public FileSystem {
 public:
  // The game opens its score file by its own name; `tableName` is the name
  // the file has in `directory` (the player may keep it under another).
  explicit PosixFileSystem(std::string directory = ".", std::string tableName = scoreFileName);
  ~PosixFileSystem() override;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

  Status readAll(const std::string& name, std::string& bytes) override;
  Status create(const std::string& name) override;
  Status write(std::string_view bytes) override;
  Status flush() override;
  Status close() override;
  Status commit() override;
  void abandon() override;

  // The temporary file being written, empty when none (for tests).
  const std::string& temporaryPath() const { return temporaryPath_; }

 private:
  std::string pathOf(const std::string& name) const;
  Status openTemporary();
  Status readDescriptor(int descriptor, std::string& bytes);
  void syncDirectory();

  std::string directory_;
  std::string tableName_;
  std::string targetPath_;
  std::string temporaryPath_;
  int descriptor_ = -1;
};

}  // namespace morvidan
