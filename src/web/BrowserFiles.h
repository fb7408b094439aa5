#pragma once

#include <string>

#include "console/Files.h"

namespace morvidan {

// The game's file kept in the page's storage for its origin. A new file is
// held in memory until commit(), which stores it in one storage write: a page
// closed or reloaded in the middle of a save leaves the old or the new bytes.
// Where the browser refuses the storage or it is full, the page keeps the file
// in its memory: a store never fails, and the game plays on.
// The page's game runs alone on its thread: a save's read and write follow
// one another without a pause of the page, so there is nothing to lock.
class BrowserFiles : public FileSystem {
 public:
  Status readAll(const std::string& name, std::string& bytes) override;
  Status lock(const std::string&, const std::function<void()>&) override { return std::nullopt; }
  void unlock() override {}
  Status keepDamaged(const std::string& name) override;
  Status create(const std::string& name) override;
  Status write(std::string_view bytes) override;
  Status flush() override;
  Status close() override;
  Status commit() override;
  void abandon() override;
  std::string lastFailure() const override { return lastFailure_; }

  // Replaces a file at once (a table the player loaded into the page).
  void store(const std::string& name, const std::string& bytes);

 private:
  std::string pendingName_;
  std::string pendingBytes_;
  std::string lastFailure_;
};

}  // namespace morvidan
