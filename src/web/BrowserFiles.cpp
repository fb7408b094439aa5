#include "web/BrowserFiles.h"

#include <emscripten.h>

namespace morvidan {

namespace {

// The stored bytes' length, -1 when none are stored.
EM_JS(int, storedLength, (const char* name), { return Module.page.storedLength(UTF8ToString(name)); });
EM_JS(void, copyStored, (const char* name, char* bytes), { HEAPU8.set(Module.page.stored(UTF8ToString(name)), bytes); });
// Storage the page may not use, or that is full, keeps the file in the page's
// memory instead: the page says once that winners will not be kept.
EM_JS(void, storeBytes, (const char* name, const char* bytes, int length), {
  Module.page.store(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, keepDamagedCopy, (const char* name), { Module.page.keepDamaged(UTF8ToString(name)); });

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
  keepDamagedCopy(name.c_str());
  return std::nullopt;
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
  store(pendingName_, pendingBytes_);
  pendingBytes_.clear();
  return std::nullopt;
}

void BrowserFiles::abandon() { pendingBytes_.clear(); }

void BrowserFiles::store(const std::string& name, const std::string& bytes) {
  storeBytes(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace morvidan
