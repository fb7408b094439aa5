#include "posix/PosixFileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string_view>
#include <thread>
#include <utility>

namespace morvidan {

namespace fs = std::filesystem;

namespace {

constexpr int creationAttempts = 100;
constexpr std::size_t copyChunk = 64 * 1024;
// Hops through symbolic links before the name counts as a loop.
constexpr int linkHops = 40;
const std::string temporaryInfix = ".new-";
// A temporary file this old belongs to no save in progress: a save takes milliseconds.
constexpr auto staleAge = std::chrono::minutes(1);
constexpr auto lockRetry = std::chrono::milliseconds(5);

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
    case ELOOP:
    case ENOTEMPTY:
    case EEXIST: return ErrorCode::pathFileAccessError;
    case EMFILE:
    case ENFILE: return ErrorCode::tooManyFiles;
    case ENOMEM: return ErrorCode::outOfMemory;
    default: return ErrorCode::deviceIOError;
  }
}

bool refusesNewFiles(int error) { return error == EACCES || error == EPERM; }

// The file a path stands for: symbolic links followed to their target, which
// need not exist yet. A loop is left to the open that follows, which reports it.
fs::path resolved(fs::path path) {
  for (int hop = 0; hop < linkHops; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    fs::path target = fs::read_symlink(path, error);
    if (error) return path;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

fs::path directoryOf(const fs::path& file) {
  fs::path directory = file.parent_path();
  return directory.empty() ? fs::path(".") : directory;
}

// For messages: the full path, or the path as given when there is no current directory.
std::string fullPath(const fs::path& path) {
  std::error_code error;
  fs::path full = fs::absolute(path, error);
  return (error ? path : full.lexically_normal()).string();
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) { return fs::path(file.string() + suffix); }

// Unique enough across processes and calls; creation is exclusive anyway. The
// writer's process id comes first, so that a leftover can be told from a
// file of a save in progress.
std::string temporarySuffix(int attempt) {
  static unsigned counter = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return temporaryInfix + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
         std::to_string(now.tv_nsec) + "-" + std::to_string(attempt);
}

// A file a killed save left: its writer is gone, or it is too old to be in progress.
bool stale(const fs::directory_entry& entry, std::string_view rest) {
  std::error_code error;
  auto age = fs::file_time_type::clock::now() - entry.last_write_time(error);
  if (!error && age > staleAge) return true;
  std::string_view digits = rest.substr(0, rest.find('-'));
  pid_t writer = 0;
  auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), writer);
  if (failure != std::errc() || end != digits.data() + digits.size()) return false;
  return writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH;
}

// The new file takes the old one's owner where the process may give it, and
// its mode; a file the owner made private stays private.
void keepIdentity(int descriptor, const struct stat& old) {
  if (::fchown(descriptor, old.st_uid, old.st_gid) != 0 && ::fchown(descriptor, -1, old.st_gid) != 0) {
    // Neither is a failure: the new file is then the player's own, as any file the player creates.
  }
  static_cast<void>(::fchmod(descriptor, old.st_mode & 07777));
}

// Every byte or the failure, errno telling why; a write that makes no progress is a full disk.
FileSystem::Status writeAll(int descriptor, std::string_view bytes, off_t offset, bool positioned) {
  while (!bytes.empty()) {
    ssize_t count = positioned ? ::pwrite(descriptor, bytes.data(), bytes.size(), offset)
                               : ::write(descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errorFor(errno);
    if (count == 0) {
      errno = ENOSPC;
      return ErrorCode::diskFull;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
    offset += count;
  }
  return std::nullopt;
}


int openRetrying(const char* path, int flags, mode_t mode = 0) {
  int descriptor = -1;
  do {
    descriptor = ::open(path, flags, mode);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

}  // namespace

PosixFileSystem::PosixFileSystem(fs::path table, double lockSeconds)
    : table_(std::move(table)), lockSeconds_(lockSeconds) {
  removeStaleTemporaries();
}

PosixFileSystem::~PosixFileSystem() {
  abandon();
  unlock();
}

fs::path PosixFileSystem::lockPath() const { return withSuffix(resolved(table_), ".lock"); }

// Leaves errno as it found it, so that the caller may still look at it.
FileSystem::Status PosixFileSystem::failed(int error, const char* doing, const fs::path& path) {
  lastFailure_ = std::string(doing) + " " + fullPath(path) + ": " + std::strerror(error);
  errno = error;
  return errorFor(error);
}

FileSystem::Status PosixFileSystem::notAFile(const fs::path& path) {
  lastFailure_ = "cannot read " + fullPath(path) + ": not a regular file";
  return ErrorCode::pathFileAccessError;
}

FileSystem::Status PosixFileSystem::readAll(const std::string&, std::string& bytes) {
  fs::path target = resolved(table_);
  int descriptor = openRetrying(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) {
    int error = errno;
    std::error_code ignored;
    Status failure = failed(error, "cannot read", target);
    if (error == ENOENT && fs::is_directory(directoryOf(target), ignored)) return ErrorCode::fileNotFound;
    return failure;
  }
  Status status = readDescriptor(descriptor, target, bytes);
  if (::close(descriptor) != 0 && errno != EINTR && !status) status = failed(errno, "cannot read", target);
  return status;
}

// Only a plain file is read: a directory, a pipe or a device in the file's
// place is an error, never a hang or an endless read. Of a long file the
// start is enough: the table stands there.
FileSystem::Status PosixFileSystem::readDescriptor(int descriptor, const fs::path& target, std::string& bytes) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return failed(errno, "cannot read", target);
  if (!S_ISREG(status.st_mode)) return notAFile(target);
  std::string content(readLimit, '\0');
  std::size_t size = 0;
  while (size < readLimit) {
    ssize_t count = ::read(descriptor, content.data() + size, readLimit - size);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return failed(errno, "cannot read", target);
    if (count == 0) break;
    size += static_cast<std::size_t>(count);
  }
  content.resize(size);
  bytes = std::move(content);
  return std::nullopt;
}

// The lock is a file of its own beside the table, since a save replaces the
// table's file; readable by all, so that every player of a shared table can
// take it. In a directory that takes no new file the table itself is locked:
// there it is only ever rewritten in place.
FileSystem::Status PosixFileSystem::lock(const std::string&) {
  unlock();
  fs::path target = resolved(table_);
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return notAFile(target);
  fs::path path = lockPath();
  int descriptor = openRetrying(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (descriptor >= 0) static_cast<void>(::fchmod(descriptor, 0644));
  if (descriptor < 0 && refusesNewFiles(errno) && ::lstat(path.c_str(), &status) != 0) {
    path = target;
    descriptor = openRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Nothing here to lock and nothing to replace: the read or the write
    // that follows reports why.
    if (descriptor < 0) return std::nullopt;
  }
  if (descriptor < 0) return failed(errno, "cannot lock", path);
  return acquire(descriptor, path);
}

FileSystem::Status PosixFileSystem::acquire(int descriptor, const fs::path& path) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(lockSeconds_);
  while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      ::close(descriptor);
      if (error != EWOULDBLOCK) return failed(error, "cannot lock", path);
      lastFailure_ = "cannot lock " + fullPath(path) + ": another game keeps it locked";
      return ErrorCode::pathFileAccessError;
    }
    std::this_thread::sleep_for(lockRetry);
  }
  lockDescriptor_ = descriptor;
  return std::nullopt;
}

void PosixFileSystem::unlock() {
  if (lockDescriptor_ < 0) return;
  ::close(lockDescriptor_);
  lockDescriptor_ = -1;
}

// Mode 0666 lets the user's umask give a first file its usual permissions.
FileSystem::Status PosixFileSystem::openTemporary(const fs::path& beside, const char* doing, const fs::path& named,
                                                  int& descriptor, std::string& path) {
  for (int attempt = 0; attempt < creationAttempts; ++attempt) {
    std::string candidate = beside.string() + temporarySuffix(attempt);
    descriptor = ::open(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      path = std::move(candidate);
      return std::nullopt;
    }
    if (errno != EEXIST && errno != EINTR) return failed(errno, doing, named);
  }
  return failed(EEXIST, doing, named);
}

FileSystem::Status PosixFileSystem::keepDamaged(const std::string&) {
  fs::path target = resolved(table_);
  int from = openRetrying(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (from < 0) return failed(errno, "cannot read", target);
  Status result = copyDamaged(from, target);
  ::close(from);
  return result;
}

// A copy under the damaged file's own mode, complete on the disk before it
// takes the place of an older copy.
FileSystem::Status PosixFileSystem::copyDamaged(int from, const fs::path& target) {
  const char* doing = "cannot keep the damaged file as";
  fs::path copy = withSuffix(target, ".damaged");
  struct stat status {};
  if (::fstat(from, &status) != 0) return failed(errno, "cannot read", target);
  if (!S_ISREG(status.st_mode)) return notAFile(target);
  int to = -1;
  std::string temporary;
  if (auto failure = openTemporary(target, doing, copy, to, temporary)) return failure;
  keepIdentity(to, status);
  Status result = copyInto(from, to, copy);
  if (!result && ::fsync(to) != 0) result = failed(errno, doing, copy);
  if (::close(to) != 0 && !result && errno != EINTR) result = failed(errno, doing, copy);
  if (!result && ::rename(temporary.c_str(), copy.c_str()) != 0) result = failed(errno, doing, copy);
  if (result) ::unlink(temporary.c_str());
  return result;
}

FileSystem::Status PosixFileSystem::copyInto(int from, int to, const fs::path& path) {
  std::string buffer(copyChunk, '\0');
  for (;;) {
    ssize_t count = ::read(from, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return failed(errno, "cannot read", resolved(table_));
    if (count == 0) return std::nullopt;
    if (writeAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(count)), 0, false))
      return failed(errno, "cannot keep the damaged file as", path);
  }
}

// A file the player may not write is refused, never replaced behind its back.
FileSystem::Status PosixFileSystem::create(const std::string&) {
  abandon();
  targetPath_ = resolved(table_);
  struct stat old {};
  bool exists = ::stat(targetPath_.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return notAFile(targetPath_);
  if (exists && ::faccessat(AT_FDCWD, targetPath_.c_str(), W_OK, AT_EACCESS) != 0)
    return failed(errno, "cannot write", targetPath_);
  Status status = openTemporary(targetPath_, "cannot write", targetPath_, descriptor_, temporaryPath_);
  if (!status) {
    if (exists) keepIdentity(descriptor_, old);
    return std::nullopt;
  }
  if (!exists || !refusesNewFiles(errno)) return status;
  descriptor_ = openRetrying(targetPath_.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor_ < 0) return failed(errno, "cannot write", targetPath_);
  inPlace_ = true;
  return std::nullopt;
}

FileSystem::Status PosixFileSystem::write(std::string_view bytes) {
  if (descriptor_ < 0) return ErrorCode::deviceIOError;
  if (inPlace_) {
    inPlaceBytes_.append(bytes);
    return std::nullopt;
  }
  if (writeAll(descriptor_, bytes, 0, false)) return failed(errno, "cannot write", targetPath_);
  return std::nullopt;
}

FileSystem::Status PosixFileSystem::flush() {
  if (descriptor_ < 0) return ErrorCode::deviceIOError;
  if (inPlace_) return writeInPlace();
  while (::fsync(descriptor_) != 0) {
    if (errno != EINTR) return failed(errno, "cannot write", targetPath_);
  }
  return std::nullopt;
}

// The one moment a table can be left half written: a crash between the
// truncation and the end of the flush.
FileSystem::Status PosixFileSystem::writeInPlace() {
  if (::ftruncate(descriptor_, 0) != 0 || writeAll(descriptor_, inPlaceBytes_, 0, true))
    return failed(errno, "cannot write", targetPath_);
  while (::fsync(descriptor_) != 0) {
    if (errno != EINTR) return failed(errno, "cannot write", targetPath_);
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
  if (result != 0 && errno != EINTR) return failed(errno, "cannot write", targetPath_);
  return std::nullopt;
}

// The rename replaces the file a symbolic link points to, not the link. The
// directory is then flushed to make the rename itself durable; the new file is
// already in place and complete, so a failure there (some file systems refuse
// to sync a directory) has nothing left to undo and is not reported.
FileSystem::Status PosixFileSystem::commit() {
  if (descriptor_ >= 0) return ErrorCode::deviceIOError;
  if (inPlace_) {
    inPlace_ = false;
    inPlaceBytes_.clear();
    return std::nullopt;
  }
  if (temporaryPath_.empty()) return ErrorCode::deviceIOError;
  if (::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) return failed(errno, "cannot write", targetPath_);
  temporaryPath_.clear();
  int directory = ::open(directoryOf(targetPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    static_cast<void>(::fsync(directory));
    ::close(directory);
  }
  return std::nullopt;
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
  inPlace_ = false;
  inPlaceBytes_.clear();
}

void PosixFileSystem::removeStaleTemporaries() {
  fs::path target = resolved(table_);
  std::string prefix = target.filename().string() + temporaryInfix;
  std::error_code error;
  for (fs::directory_iterator entry(directoryOf(target), error), end; !error && entry != end; entry.increment(error)) {
    std::string name = entry->path().filename().string();
    std::error_code ignored;
    if (name.starts_with(prefix) && stale(*entry, std::string_view(name).substr(prefix.size()))) {
      fs::remove(entry->path(), ignored);
    }
  }
}

}  // namespace morvidan
