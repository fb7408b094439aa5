/*
 * Looks for the first reason that a table could not be saved and words it as a message. The checks
 * go from the path's length and the folders' names, through the folders themselves, to the file
 * name and the right to add a file. The first failure ends the search, so the folder's own name
 * limit is asked for only once firstFolderFault has found no fault.
 */
#include "launch/TableCheck.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "posix/Folders.h"
#include "posix/PosixFileSystem.h"

namespace morvidan {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t suffix = PosixFileSystem::longestSuffix;

// For messages: the full path where there is one.
std::string fullPath(const fs::path& path) {
  // With an error code fs::absolute reports failure without throwing, and the message falls back
  // on the path as given.
  std::error_code error;
  fs::path full = fs::absolute(path, error);
  return (error ? path : full.lexically_normal()).string();
}

std::string because(int error) { return std::strerror(error); }

std::string tooLong(const fs::path& table, const std::string& limit) {
  return "cannot keep the winners' table at " + table.string() + ": " + because(ENAMETOOLONG) + " (" + limit + ")";
}

std::optional<std::string> nameProblem(const fs::path& table) {
  const std::size_t path = longestPath() - suffix;
  if (table.string().size() > path) return tooLong(table, "a path of at most " + std::to_string(path) + " bytes");
  // Only the folders' names are measured here; the file name waits until its folder has been
  // checked, because its limit is taken from that folder.
  for (const fs::path& part : table.parent_path()) {
    if (part.string().size() > NAME_MAX) return tooLong(table, "a name of at most " + std::to_string(NAME_MAX) + " bytes");
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> tableProblem(const fs::path& table) {
  if (auto problem = nameProblem(table)) return problem;
  FolderFault fault = firstFolderFault(table);
  if (fault.error != 0) return "cannot keep the winners' table in " + fullPath(fault.folder) + ": " + because(fault.error);
  // A bare file name has an empty parent path, which means the current folder.
  fs::path folder = table.parent_path().empty() ? fs::path(".") : table.parent_path();
  const std::size_t name = longestName(folder) - suffix;
  if (table.filename().string().size() > name) {
    return tooLong(table, "a file name of at most " + std::to_string(name) + " bytes here");
  }
  if (somethingAt(table)) return std::nullopt;
  if (int error = addingFilesRefused(folder); error != 0) {
    return "cannot make the winners' table in " + fullPath(folder) + ": " + because(error);
  }
  return std::nullopt;
}

}  // namespace morvidan
