#pragma once

#include <string>

#include "console/Files.h"

namespace morvidan {

// The game's file kept in the page's storage for its origin. A new file is
// held in memory until commit(), which stores it in one storage write: a page
// closed or reloaded in the middle of a save leaves the old or the new bytes.
class BrowserFiles : public FileSystem {
 public:
  Status readAll(const std::string& name, std::string& bytes) override;
  Status create(const std::string& name) override;
  Status write(std::string_view bytes) override;
  Status flush() override;
  Status close() override;
  Status commit() override;
  void abandon() override;

  // Replaces a file at once (a table the player loaded into the page).
  Status store(const std::string& name, const std::string& bytes);

 private:
  std::string pendingName_;
  std::string pendingBytes_;
};

}  // namespace morvidan
