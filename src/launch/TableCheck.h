#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace morvidan {

// Why the winners' table cannot be kept at `table`, in one line that names the
// path or folder concerned in plain words; nothing when it can. Only what a
// start can see before anything is drawn: a name too long for the files a save
// puts beside the table, a folder on the way missing, not a folder or not
// searchable, or a folder that takes no new file while the table is still to be
// made there. (A folder that takes no new file is fine for a table already
// there: the save rewrites it in place.) What only a save can find is left to it.
std::optional<std::string> tableProblem(const std::filesystem::path& table);

}  // namespace morvidan
