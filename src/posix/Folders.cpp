/*
 * Questions put to the kernel about paths, answered through return values with no state kept
 * between calls.
 */
#include "posix/Folders.h"

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace morvidan {

namespace fs = std::filesystem;

FolderFault firstFolderFault(const fs::path& file) {
  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  fs::path way;
  for (const fs::path& part : folder) {
    // For a/b/t.dat this checks a, then a/b, so the outermost fault is the one returned.
    way /= part;
    struct stat status {};
    if (::stat(way.c_str(), &status) != 0) return {errno, way};
    if (!S_ISDIR(status.st_mode)) return {ENOTDIR, way};
    if (::faccessat(AT_FDCWD, way.c_str(), X_OK, AT_EACCESS) != 0) return {errno, way};
  }
  return {};
}

int addingFilesRefused(const fs::path& folder) {
  // Adding an entry needs write and search permission together, judged by the effective user.
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool somethingAt(const fs::path& path) {
  struct stat status {};
  // A dangling link counts; any lstat failure, even a denied one, gives false.
  return ::lstat(path.c_str(), &status) == 0;
}

std::size_t longestName(const fs::path& folder) {
  long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  // pathconf gives -1 both on failure and for no limit.
  return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

// PATH_MAX counts the terminating zero.
std::size_t longestPath() { return PATH_MAX - 1; }

}  // namespace morvidan
