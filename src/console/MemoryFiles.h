#pragma once

#include <map>
#include <string>
#include <string_view>

#include "console/Files.h"

namespace morvidan {

// Files kept in memory, with a fault seam: operation number k (counted over
// every call from now on, 1-based; unlock and abandon never fail and do not
// count) fails with the given error.
class MemoryFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string> files;

  void failOperation(int k, ErrorCode error);
  int operationsSoFar() const { return operations_; }
  bool locked() const { return locked_; }
  // Another game holds the lock for this many tries of the next lock.
  int heldElsewhere = 0;

  Status readAll(const std::string& name, std::string& bytes) override;
  Status lock(const std::string& name, const std::function<void()>& whileHeld) override;
  void unlock() override;
  Status keepDamaged(const std::string& name) override;
  Status create(const std::string& name) override;
  Status write(std::string_view bytes) override;
  Status flush() override;
  Status close() override;
  Status commit() override;
  Status appendJournal(const std::string& name, std::string_view line) override;
  Status readJournal(const std::string& name, std::string& lines) override;
  void removeJournal(const std::string& name) override;
  std::string journalName(const std::string& name) const override { return name + journalSuffix; }
  static constexpr const char* journalSuffix = ".journal";
  void abandon() override;
  std::string lastFailure() const override { return lastFailure_; }

 private:
  Status step(const char* doing, const std::string& name);
  int operations_ = 0;
  int failAt_ = 0;
  ErrorCode failWith_ = ErrorCode::deviceIOError;
  std::string pendingName_;
  std::string pendingBytes_;
  bool pending_ = false;
  bool locked_ = false;
  std::string lastFailure_;
};

}  // namespace morvidan
