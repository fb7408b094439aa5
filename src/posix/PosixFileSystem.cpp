#include "posix/PosixFileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace morvidan {

namespace fs = std::filesystem;

namespace {

constexpr int creationAttempts = 100;
// Hops through symbolic links before the name counts as a loop.
constexpr int linkHops = 40;
constexpr std::string_view temporaryInfix = ".new-";
// The parts of a temporary's name after the infix: the writer's process id
// and three more numbers, all digits.
constexpr int temporaryNameParts = 4;
constexpr auto lockRetry = std::chrono::milliseconds(5);
// Every file the game opens: never a hang on a FIFO or a device, never a
// link where the path was resolved already.
constexpr int openFlags = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
const char* const damagedDoing = "cannot keep the damaged file as";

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

fs::path directoryOf(const fs::path& file);

bool sharedFolder(const struct stat& folder) {
  return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// A sticky folder lets only the file's owner, the folder's owner (or root)
// rename a file over another: elsewhere it is rewritten in place.
bool mayReplace(const fs::path& file, const struct stat& status) {
  struct stat folder {};
  if (::stat(directoryOf(file).c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) return true;
  uid_t user = ::geteuid();
  return user == 0 || status.st_uid == user || folder.st_uid == user;
}

// The kernel's rule for links in a shared folder (protected_symlinks): in a
// sticky folder that everybody may write, a link is followed only when it
// belongs to the one following it or to the folder's owner.
bool followable(const fs::path& link, const struct stat& linkStatus) {
  struct stat folder {};
  if (::stat(directoryOf(link).c_str(), &folder) != 0) return true;  // the open that follows reports it
  return !sharedFolder(folder) || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid;
}

// The file a path stands for: symbolic links followed to their target, which
// need not exist yet, as far as the rule above lets them be; refused names the
// link it stopped at. A loop is left to the open that follows, which reports it.
struct Resolution {
  fs::path target;
  fs::path refused;
};
Resolution resolve(fs::path path) {
  for (int hop = 0; hop < linkHops; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return {path, {}};
    if (!followable(path, status)) return {path, path};
    std::error_code error;
    fs::path target = fs::read_symlink(path, error);
    if (error) return {path, {}};
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return {path, {}};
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

constexpr std::size_t digits(unsigned long long value) { return value < 10 ? 1 : 1 + digits(value / 10); }
constexpr std::size_t longestTemporarySuffix = temporaryInfix.size() + digits(std::numeric_limits<pid_t>::max()) +
                                               1 + digits(std::numeric_limits<unsigned>::max()) + 1 +
                                               digits(999'999'999) + 1 + digits(creationAttempts - 1);
static_assert(PosixFileSystem::longestSuffix >= longestTemporarySuffix &&
              PosixFileSystem::longestSuffix >= std::string_view(".damaged").size());

// Unique enough across processes and calls; creation is exclusive anyway. The
// writer's process id comes first, so that a leftover can be told from a
// file of a save in progress.
std::string temporarySuffix(int attempt) {
  static unsigned counter = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return std::string(temporaryInfix) + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
         std::to_string(now.tv_nsec) + "-" + std::to_string(attempt);
}

// A file a killed save left: named exactly as the game names its temporaries,
// and its writer is gone.
bool stale(std::string_view rest) {
  pid_t writer = 0;
  for (int part = 0; part < temporaryNameParts; ++part) {
    std::size_t end = part + 1 < temporaryNameParts ? rest.find('-') : rest.size();
    if (end == std::string_view::npos || end == 0) return false;
    std::string_view digits = rest.substr(0, end);
    for (char digit : digits) {
      if (digit < '0' || digit > '9') return false;
    }
    if (part == 0) {
      auto [last, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), writer);
      if (failure != std::errc() || last != digits.data() + digits.size()) return false;
    }
    rest.remove_prefix(part + 1 < temporaryNameParts ? end + 1 : end);
  }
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

// The old file's extended attributes, its access control list among them
// (system.posix_acl_access), onto the new file; false where one cannot be
// copied, errno telling why.
bool copyAttributes(const fs::path& from, int to) {
  ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
  if (size < 0) return errno == ENOTSUP;
  std::string names(static_cast<std::size_t>(size), '\0');
  size = ::llistxattr(from.c_str(), names.data(), names.size());
  if (size < 0) return false;
  names.resize(static_cast<std::size_t>(size));
  for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const char* name = names.c_str() + at;
    ssize_t length = ::lgetxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) return false;
    std::string value(static_cast<std::size_t>(length), '\0');
    length = ::lgetxattr(from.c_str(), name, value.data(), value.size());
    if (length < 0 || ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0) != 0) return false;
  }
  return true;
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

PosixFileSystem::PosixFileSystem(fs::path table, fs::path spareFolder)
    : table_(std::move(table)), spareFolder_(std::move(spareFolder)) {
  removeStaleTemporaries();
}

PosixFileSystem::~PosixFileSystem() {
  abandon();
  unlock();
}

fs::path PosixFileSystem::lockPath() const { return withSuffix(resolve(table_).target, ".lock"); }

// Leaves errno as it found it, so that the caller may still look at it.
FileSystem::Status PosixFileSystem::failed(int error, const char* doing, const fs::path& path) {
  lastFailure_ = std::string(doing) + " " + fullPath(path) + ": " + std::strerror(error);
  errno = error;
  return errorFor(error);
}

FileSystem::Status PosixFileSystem::notAFile(const char* doing, const fs::path& path) {
  lastFailure_ = std::string(doing) + " " + fullPath(path) + ": not a regular file";
  return ErrorCode::pathFileAccessError;
}

FileSystem::Status PosixFileSystem::resolveTable(fs::path& target) {
  Resolution resolution = resolve(table_);
  target = resolution.target;
  if (resolution.refused.empty()) return std::nullopt;
  lastFailure_ = "will not follow the link " + fullPath(resolution.refused) +
                 ": it belongs to another user in a folder everybody may write";
  return ErrorCode::permissionDenied;
}

FileSystem::Status PosixFileSystem::readAll(const std::string&, std::string& bytes) {
  fs::path target;
  if (auto refused = resolveTable(target)) return refused;
  int descriptor = openRetrying(target.c_str(), O_RDONLY | openFlags);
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
  if (!S_ISREG(status.st_mode)) return notAFile("cannot read", target);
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
// table's file. In a directory that takes no new file the table itself is
// locked: there it is only ever rewritten in place.
FileSystem::Status PosixFileSystem::lock(const std::string&, const std::function<void()>& whileHeld) {
  unlock();
  fs::path target;
  if (auto refused = resolveTable(target)) return refused;
  struct stat table {};
  bool exists = ::lstat(target.c_str(), &table) == 0;
  if (exists && !S_ISREG(table.st_mode)) return notAFile("cannot read", target);
  fs::path path = withSuffix(target, ".lock");
  int descriptor = openRetrying(path.c_str(), O_RDONLY | openFlags);
  if (descriptor < 0 && errno == ENOENT) {
    Status made = makeLock(path, target, exists ? table.st_gid : static_cast<gid_t>(-1));
    if (made && !refusesNewFiles(errno)) return made;
    if (made) {
      path = target;
      descriptor = openRetrying(path.c_str(), O_RDONLY | openFlags);
      // Nothing here to lock and nothing to replace: the read or the write
      // that follows reports why.
      if (descriptor < 0) return std::nullopt;
    } else {
      descriptor = openRetrying(path.c_str(), O_RDONLY | openFlags);
    }
  }
  if (descriptor < 0) return failed(errno, "cannot lock", path);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return notAFile("cannot lock", path);
  }
  return acquire(descriptor, path, whileHeld);
}

// Made whole under a temporary name and linked into place, so that no other
// player ever finds it with a mode the umask narrowed: readable by all and
// in the table's group, so that every player of a shared table can take it.
FileSystem::Status PosixFileSystem::makeLock(const fs::path& path, const fs::path& target, gid_t group) {
  int descriptor = -1;
  std::string temporary;
  if (auto failure = openTemporary(target, "cannot lock", path, descriptor, temporary)) return failure;
  static_cast<void>(::fchmod(descriptor, 0644));
  if (group != static_cast<gid_t>(-1)) {
    // Where the player may not give the table's group, a lock in their own group still serves them.
    [[maybe_unused]] int given = ::fchown(descriptor, -1, group);
  }
  ::close(descriptor);
  int linked = ::link(temporary.c_str(), path.c_str());
  int error = errno;
  ::unlink(temporary.c_str());
  if (linked == 0 || error == EEXIST) return std::nullopt;
  // A file system without hard links: made in place.
  descriptor = openRetrying(path.c_str(), O_RDONLY | O_CREAT | openFlags, 0644);
  if (descriptor < 0) return failed(errno, "cannot lock", path);
  static_cast<void>(::fchmod(descriptor, 0644));
  ::close(descriptor);
  return std::nullopt;
}

// Held by another game: waited for as long as that game holds it (the
// kernel lets go of a lock when its holder ends), whileHeld showing the
// wait between tries; it may end the program, and the descriptor with it.
FileSystem::Status PosixFileSystem::acquire(int descriptor, const fs::path& path,
                                            const std::function<void()>& whileHeld) {
  struct Closer {
    int& descriptor;
    ~Closer() {
      if (descriptor >= 0) ::close(descriptor);
    }
  } closer{descriptor};
  while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK) return failed(error, "cannot lock", path);
    if (whileHeld) {
      whileHeld();
    } else {
      std::this_thread::sleep_for(lockRetry);
    }
  }
  lockDescriptor_ = descriptor;
  descriptor = -1;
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
    descriptor = ::open(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | openFlags, 0666);
    if (descriptor >= 0) {
      path = std::move(candidate);
      return std::nullopt;
    }
    if (errno != EEXIST && errno != EINTR) return failed(errno, doing, named);
  }
  return failed(EEXIST, doing, named);
}

// The damaged file renamed whole, whatever its size; only where it may not
// be renamed (another player's file in a shared folder) is its start copied.
FileSystem::Status PosixFileSystem::keepDamaged(const std::string&) {
  fs::path target;
  if (auto refused = resolveTable(target)) return refused;
  fs::path copy = withSuffix(target, ".damaged");
  struct stat status {};
  if (::lstat(target.c_str(), &status) != 0) return failed(errno, "cannot read", target);
  if (!S_ISREG(status.st_mode)) return notAFile("cannot read", target);
  if (::rename(target.c_str(), copy.c_str()) == 0) {
    damagedCopy_ = copy;
    syncDirectory(target);
    return std::nullopt;
  }
  if (!refusesNewFiles(errno) && errno != EXDEV && errno != EBUSY) return failed(errno, damagedDoing, copy);
  int from = openRetrying(target.c_str(), O_RDONLY | openFlags);
  if (from < 0) return failed(errno, "cannot read", target);
  Status result = copyDamaged(from, target, copy);
  ::close(from);
  return result;
}

// A copy of the start (as much as is ever read) under the damaged file's own
// mode, complete on the disk before it takes the place of an older copy.
FileSystem::Status PosixFileSystem::copyDamaged(int from, const fs::path& target, const fs::path& copy) {
  struct stat status {};
  if (::fstat(from, &status) != 0) return failed(errno, "cannot read", target);
  if (!S_ISREG(status.st_mode)) return notAFile("cannot read", target);
  int to = -1;
  std::string temporary;
  if (auto failure = openTemporary(target, damagedDoing, copy, to, temporary)) return failure;
  keepIdentity(to, status);
  std::string bytes;
  Status result = readDescriptor(from, target, bytes);
  if (!result && writeAll(to, bytes, 0, false)) result = failed(errno, damagedDoing, copy);
  if (!result && ::fsync(to) != 0) result = failed(errno, damagedDoing, copy);
  if (::close(to) != 0 && !result && errno != EINTR) result = failed(errno, damagedDoing, copy);
  if (!result && ::rename(temporary.c_str(), copy.c_str()) != 0) result = failed(errno, damagedDoing, copy);
  if (result) ::unlink(temporary.c_str());
  return result;
}

// A file the player may not write is refused, never replaced behind its back.
// The new file takes the old one's owner, mode, access control list and
// extended attributes (a table just kept as damaged passes on its own);
// where they cannot all be given to a new file, the old one is rewritten in
// place instead.
FileSystem::Status PosixFileSystem::create(const std::string&) {
  abandon();
  if (auto refused = resolveTable(targetPath_)) return refused;
  struct stat old {};
  bool exists = ::lstat(targetPath_.c_str(), &old) == 0;
  fs::path identity = exists ? targetPath_ : std::exchange(damagedCopy_, {});
  bool inherits = exists || (!identity.empty() && ::lstat(identity.c_str(), &old) == 0);
  if (exists && !S_ISREG(old.st_mode)) return notAFile("cannot write", targetPath_);
  if (exists && ::faccessat(AT_FDCWD, targetPath_.c_str(), W_OK, AT_EACCESS) != 0)
    return failed(errno, "cannot write", targetPath_);
  Status status = exists && !mayReplace(targetPath_, old)
                      ? failed(EPERM, "cannot write", targetPath_)
                      : openTemporary(targetPath_, "cannot write", targetPath_, descriptor_, temporaryPath_);
  if (!status) {
    if (!inherits) return std::nullopt;
    keepIdentity(descriptor_, old);
    if (copyAttributes(identity, descriptor_) || !exists) return std::nullopt;
    dropTemporary();
  } else if (!exists || !refusesNewFiles(errno)) {
    return status;
  }
  descriptor_ = openRetrying(targetPath_.c_str(), O_WRONLY | openFlags);
  if (descriptor_ < 0) return failed(errno, "cannot write", targetPath_);
  struct stat now {};
  if (::fstat(descriptor_, &now) != 0 || !S_ISREG(now.st_mode)) {
    abandon();
    return notAFile("cannot write", targetPath_);
  }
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

// The new records over the old ones, and only then the file cut to their
// length: a crash at any moment leaves the old table, the new one, or the
// new one's start before the old one's end, which the check value flags.
FileSystem::Status PosixFileSystem::writeInPlace() {
  if (writeAll(descriptor_, inPlaceBytes_, 0, true) ||
      ::ftruncate(descriptor_, static_cast<off_t>(inPlaceBytes_.size())) != 0)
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
  syncDirectory(targetPath_);
  return std::nullopt;
}

void PosixFileSystem::syncDirectory(const fs::path& file) {
  int directory = ::open(directoryOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return;
  static_cast<void>(::fsync(directory));
  ::close(directory);
}

void PosixFileSystem::dropTemporary() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
  if (!temporaryPath_.empty()) {
    ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
}

void PosixFileSystem::abandon() {
  dropTemporary();
  inPlace_ = false;
  inPlaceBytes_.clear();
}

// In the spare folder the journal is named for the table's whole path, so
// that the winners of two tables there never mix.
std::vector<fs::path> PosixFileSystem::journalPaths() const {
  fs::path target = fs::path(fullPath(resolve(table_).target));
  std::vector<fs::path> paths = {withSuffix(target, ".journal")};
  if (spareFolder_.empty()) return paths;
  std::string flat = target.string();
  std::replace(flat.begin(), flat.end(), '/', '%');
  paths.push_back(spareFolder_ / (flat + ".journal"));
  if (paths[1] == paths[0]) paths.pop_back();
  return paths;
}

std::string PosixFileSystem::journalName(const std::string&) const {
  return fullPath(journalUsed_.empty() ? journalPaths().front() : journalUsed_);
}

// Beside the table, else in the spare folder (made when missing).
FileSystem::Status PosixFileSystem::appendJournal(const std::string&, std::string_view line) {
  fs::path target;
  if (auto refused = resolveTable(target)) return refused;
  std::vector<fs::path> paths = journalPaths();
  Status result;
  for (const fs::path& path : paths) {
    std::error_code ignored;
    if (path != paths.front()) fs::create_directories(path.parent_path(), ignored);
    result = appendTo(path, line);
    if (!result) {
      journalUsed_ = path;
      return result;
    }
  }
  return result;
}

// Appended and flushed: a line once kept survives a crash.
FileSystem::Status PosixFileSystem::appendTo(const fs::path& path, std::string_view line) {
  const char* doing = "cannot keep the winner in";
  int descriptor = openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | openFlags, 0666);
  if (descriptor < 0) return failed(errno, doing, path);
  struct stat status {};
  Status result;
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    result = notAFile(doing, path);
  } else if (writeAll(descriptor, line, 0, false) || ::fsync(descriptor) != 0) {
    result = failed(errno, doing, path);
  }
  ::close(descriptor);
  return result;
}

FileSystem::Status PosixFileSystem::readJournal(const std::string&, std::string& lines) {
  lines.clear();
  fs::path target;
  if (auto refused = resolveTable(target)) return refused;
  for (const fs::path& path : journalPaths()) {
    int descriptor = openRetrying(path.c_str(), O_RDONLY | openFlags);
    if (descriptor < 0 && errno == ENOENT) continue;
    if (descriptor < 0) return failed(errno, "cannot read", path);
    std::string bytes;
    Status status = readDescriptor(descriptor, path, bytes);
    ::close(descriptor);
    if (status) return status;
    lines += bytes;
  }
  return std::nullopt;
}

void PosixFileSystem::removeJournal(const std::string&) {
  fs::path target;
  if (resolveTable(target)) return;
  for (const fs::path& path : journalPaths()) {
    if (::unlink(path.c_str()) == 0) syncDirectory(path);
  }
}

// Only plain files named exactly as the game names its temporaries, whose
// writer is gone: every other file beside the table stays.
void PosixFileSystem::removeStaleTemporaries() {
  fs::path target = resolve(table_).target;
  std::string prefix = target.filename().string() + std::string(temporaryInfix);
  std::error_code error;
  for (fs::directory_iterator entry(directoryOf(target), error), end; !error && entry != end; entry.increment(error)) {
    std::string name = entry->path().filename().string();
    std::error_code ignored;
    if (!name.starts_with(prefix) || !stale(std::string_view(name).substr(prefix.size()))) continue;
    if (entry->symlink_status(ignored).type() == fs::file_type::regular) fs::remove(entry->path(), ignored);
  }
}

}  // namespace morvidan
