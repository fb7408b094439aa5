/*
 * Implements the file system on a map from names to contents. Operations that can be made to fail
 * call step() first, so an injected failure returns before the operation changes any file. A new
 * file grows in pendingBytes_ and reaches the map only in commit(), which leaves the old contents
 * readable until then.
 */
#include "console/MemoryFiles.h"

namespace morvidan {

void MemoryFileSystem::failOperation(int k, ErrorCode error) {
  // After 3 operations, k = 1 sets failAt_ to 4, the very next one. The count never goes back, so
  // each setting fails a single operation, and a second call replaces the first.
  failAt_ = operations_ + k;
  failWith_ = error;
}

FileSystem::Status MemoryFileSystem::step(const char* doing, const std::string& name) {
  ++operations_;
  // The count is at least 1 here, so the initial failAt_ of 0 matches nothing.
  if (operations_ != failAt_) return std::nullopt;
  lastFailure_ = std::string(doing) + " " + name + ": " + std::string(errorText(failWith_));
  return failWith_;
}

FileSystem::Status MemoryFileSystem::readAll(const std::string& name, std::string& bytes) {
  if (auto failure = step("cannot read", name)) return failure;
  auto found = files.find(name);
  if (found == files.end()) {
    lastFailure_ = "cannot read " + name + ": no such file";
    return ErrorCode::fileNotFound;
  }
  bytes = found->second.substr(0, readLimit);
  return std::nullopt;
}

FileSystem::Status MemoryFileSystem::lock(const std::string& name, const std::function<void()>& whileHeld) {
  // The count drops after the callback, so a whileHeld that throws leaves that try uncounted.
  // These tries are no operations for step(); only the lock attempt after them is.
  for (; heldElsewhere > 0; --heldElsewhere) {
    if (whileHeld) whileHeld();
  }
  if (auto failure = step("cannot lock", name)) return failure;
  locked_ = true;
  return std::nullopt;
}

void MemoryFileSystem::unlock() { locked_ = false; }

FileSystem::Status MemoryFileSystem::keepDamaged(const std::string& name) {
  if (auto failure = step("cannot keep a copy of", name)) return failure;
  files[name + ".damaged"] = files.at(name);
  return std::nullopt;
}

FileSystem::Status MemoryFileSystem::create(const std::string& name) {
  if (auto failure = step("cannot write", name)) return failure;
  pendingName_ = name;
  pendingBytes_.clear();
  pending_ = true;
  return std::nullopt;
}

FileSystem::Status MemoryFileSystem::write(std::string_view bytes) {
  if (auto failure = step("cannot write", pendingName_)) return failure;
  pendingBytes_.append(bytes);
  return std::nullopt;
}

FileSystem::Status MemoryFileSystem::flush() { return step("cannot write", pendingName_); }
FileSystem::Status MemoryFileSystem::close() { return step("cannot write", pendingName_); }

FileSystem::Status MemoryFileSystem::commit() {
  if (auto failure = step("cannot write", pendingName_)) return failure;
  files[pendingName_] = pendingBytes_;
  pending_ = false;
  return std::nullopt;
}

FileSystem::Status MemoryFileSystem::appendJournal(const std::string& name, std::string_view line) {
  if (auto failure = step("cannot keep the winner in", journalName(name))) return failure;
  // The first append creates the journal. The line goes in as it is, so its line end must come
  // from the caller.
  files[journalName(name)].append(line);
  return std::nullopt;
}

// Does not go through step(): reading the journal is not counted and cannot be made to fail. A
// missing journal reads as empty.
FileSystem::Status MemoryFileSystem::readJournal(const std::string& name, std::string& lines) {
  auto found = files.find(journalName(name));
  lines = found == files.end() ? "" : found->second;
  return std::nullopt;
}

void MemoryFileSystem::removeJournal(const std::string& name) { files.erase(journalName(name)); }

void MemoryFileSystem::abandon() {
  pending_ = false;
  pendingBytes_.clear();
}

}  // namespace morvidan
