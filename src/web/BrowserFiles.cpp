#include "web/BrowserFiles.h"

#include <emscripten.h>

namespace morvidan {

namespace {

// The stored bytes' length, -1 when none are stored.
EM_JS(int, storedLength, (const char* name), { return Module.page.storedLength(UTF8ToString(name)); });
EM_JS(void, copyStored, (const char* name, char* bytes), { Module.page.copyStored(UTF8ToString(name), bytes); });
// 0 when stored; 1 when the storage is full, 2 when the page may not store.
EM_JS(int, storeBytes, (const char* name, const char* bytes, int length), {
  return Module.page.store(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
});

}  // namespace

FileSystem::Status BrowserFiles::readAll(const std::string& name, std::string& bytes) {
  int length = storedLength(name.c_str());
  if (length < 0) {
    lastFailure_ = "cannot read " + name + " in the page's storage: nothing stored";
    return ErrorCode::fileNotFound;
  }
  std::string stored(static_cast<std::size_t>(length), '\0');
  copyStored(name.c_str(), stored.data());
  bytes = stored.substr(0, readLimit);
  return std::nullopt;
}

FileSystem::Status BrowserFiles::keepDamaged(const std::string& name) {
  int length = storedLength(name.c_str());
  std::string stored(static_cast<std::size_t>(length < 0 ? 0 : length), '\0');
  if (length > 0) copyStored(name.c_str(), stored.data());
  return store(name + ".damaged", stored);
}

FileSystem::Status BrowserFiles::create(const std::string& name) {
  pendingName_ = name;
  pendingBytes_.clear();
  return std::nullopt;
}

FileSystem::Status BrowserFiles::write(std::string_view bytes) {
  pendingBytes_.append(bytes);
  return std::nullopt;
}

// The bytes reach the storage only at commit, in one piece.
FileSystem::Status BrowserFiles::flush() { return std::nullopt; }
FileSystem::Status BrowserFiles::close() { return std::nullopt; }

FileSystem::Status BrowserFiles::commit() {
  Status stored = store(pendingName_, pendingBytes_);
  pendingBytes_.clear();
  return stored;
}

void BrowserFiles::abandon() { pendingBytes_.clear(); }

FileSystem::Status BrowserFiles::store(const std::string& name, const std::string& bytes) {
  switch (storeBytes(name.c_str(), bytes.data(), static_cast<int>(bytes.size()))) {
    case 0: return std::nullopt;
    case 1:
      lastFailure_ = "cannot write " + name + " in the page's storage: the storage is full";
      return ErrorCode::diskFull;
    default:
      lastFailure_ = "cannot write " + name + " in the page's storage: the page may not store";
      return ErrorCode::permissionDenied;
  }
}

}  // namespace morvidan
