#pragma once

#include <cstddef>
#include <filesystem>

namespace morvidan {

// What the file system says of the way to a file, for a check made before
// the file is first used.

// The first folder on the way to `file` (its own folder included; "." for a
// bare name) that is missing, not a folder, or not searchable, with errno's
// code for it; error 0 when the way is clear.
struct FolderFault {
  int error = 0;
  std::filesystem::path folder;
};
FolderFault firstFolderFault(const std::filesystem::path& file);

// errno's code when this process may not add a file to the folder, else 0.
int addingFilesRefused(const std::filesystem::path& folder);
// Whether anything (a link included) stands at the path.
bool somethingAt(const std::filesystem::path& path);

// The longest file name the folder's file system takes, and the longest path
// a system call takes, in bytes.
std::size_t longestName(const std::filesystem::path& folder);
std::size_t longestPath();

}  // namespace morvidan
