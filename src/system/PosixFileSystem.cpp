#include "system/PosixFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

namespace morvidan {

namespace {

// The game's one file holds a few lines; anything near this size is not it,
// and reading it whole could exhaust the memory.
constexpr off_t largestFile = 16 * 1024 * 1024;
constexpr int creationAttempts = 100;
constexpr std::size_t readChunk = 64 * 1024;

ErrorCode errorFor(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return ErrorCode::pathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return ErrorCode::permissionDenied;
    case ENOSPC:
    case EDQUOT: return ErrorCode::diskFull;
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST: return ErrorCode::pathFileAccessError;
    case EMFILE:
    case ENFILE: return ErrorCode::tooManyFiles;
    case ENOMEM: return ErrorCode::outOfMemory;
    default: return ErrorCode::deviceIOError;
  }
}

bool isDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Unique enough across processes and calls; creation is exclusive anyway.
std::string temporarySuffix(int attempt) {
  static unsigned counter = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return ".new-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
         std::to_string(now.tv_nsec) + "-" + std::to_string(attempt);
}

}  // namespace

PosixFileSystem::PosixFileSystem(std::string directory, std::string tableName)
    : directory_(std::move(directory)), tableName_(std::move(tableName)) {}

PosixFileSystem::~PosixFileSystem() { abandon(); }

std::string PosixFileSystem::pathOf(const std::string& name) const {
  return directory_ + "/" + (name == scoreFileName ? tableName_ : name);
}

FileSystem::Status PosixFileSystem::readAll(const std::string& name, std::string& bytes) {
  int descriptor = -1;
  do {
    descriptor = ::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    int error = errno;
    if (error == ENOENT && isDirectory(directory_)) return ErrorCode::fileNotFound;
    return errorFor(error);
  }
  Status status = readDescriptor(descriptor, bytes);
  if (::close(descriptor) != 0 && errno != EINTR && !status) status = errorFor(errno);
  return status;
}

// Only a plain file is read: a directory, a pipe or a device in the file's
// place is an error, never a hang or an endless read.
FileSystem::Status PosixFileSystem::readDescriptor(int descriptor, std::string& bytes) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return errorFor(errno);
  if (!S_ISREG(status.st_mode)) return ErrorCode::pathFileAccessError;
  if (status.st_size > largestFile) return ErrorCode::outOfMemory;
  std::string content;
  char buffer[readChunk];
  for (;;) {
    ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errorFor(errno);
    if (count == 0) break;
    content.append(buffer, static_cast<std::size_t>(count));
    if (static_cast<off_t>(content.size()) > largestFile) return ErrorCode::outOfMemory;
  }
  bytes = std::move(content);
  return std::nullopt;
}

FileSystem::Status PosixFileSystem::create(const std::string& name) {
  abandon();
  targetPath_ = pathOf(name);
  return openTemporary();
}

// Mode 0666 lets the user's umask give the file its usual permissions.
FileSystem::Status PosixFileSystem::openTemporary() {
  for (int attempt = 0; attempt < creationAttempts; ++attempt) {
    std::string path = targetPath_ + temporarySuffix(attempt);
    int descriptor = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      descriptor_ = descriptor;
      temporaryPath_ = std::move(path);
      return std::nullopt;
    }
    if (errno != EEXIST && errno != EINTR) return errorFor(errno);
  }
  return ErrorCode::pathFileAccessError;
}

FileSystem::Status PosixFileSystem::write(std::string_view bytes) {
  if (descriptor_ < 0) return ErrorCode::deviceIOError;
  while (!bytes.empty()) {
    ssize_t count = ::write(descriptor_, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errorFor(errno);
    if (count == 0) return ErrorCode::diskFull;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return std::nullopt;
}

FileSystem::Status PosixFileSystem::flush() {
  if (descriptor_ < 0) return ErrorCode::deviceIOError;
  while (::fsync(descriptor_) != 0) {
    if (errno != EINTR) return errorFor(errno);
  }
  return std::nullopt;
}

// The descriptor is gone after close whatever it reports, so it is never
// closed twice. An interrupted close has already released it, and the bytes
// are on the disk by then.
FileSystem::Status PosixFileSystem::close() {
  if (descriptor_ < 0) return ErrorCode::deviceIOError;
  int result = ::close(descriptor_);
  descriptor_ = -1;
  if (result != 0 && errno != EINTR) return errorFor(errno);
  return std::nullopt;
}

// A rename replaces whatever stands at the name, a symbolic link included,
// instead of writing through it.
FileSystem::Status PosixFileSystem::commit() {
  if (descriptor_ >= 0 || temporaryPath_.empty()) return ErrorCode::deviceIOError;
  if (::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) return errorFor(errno);
  temporaryPath_.clear();
  syncDirectory();
  return std::nullopt;
}

// Makes the rename itself durable. The new file is already in place and
// complete, so a failure here (some file systems refuse to sync a directory)
// has nothing left to undo and is not reported.
void PosixFileSystem::syncDirectory() {
  int descriptor = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  static_cast<void>(::fsync(descriptor));
  ::close(descriptor);
}

void PosixFileSystem::abandon() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
  if (!temporaryPath_.empty()) {
    ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
}

}  // namespace morvidan
