#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace morvidan {

// What a command line asks for. The game itself has no settings; the place
// of the winners' table and the run's recording can be chosen, English
// captions beside the picture, and a recording verified or replayed.
struct Options {
  enum class Request { play, help, version, misuse, verify, replay };
  Request request = Request::play;
  std::filesystem::path scores;     // --scores FILE; empty for the player's data folder
  bool gloss = false;               // --gloss
  std::filesystem::path record;     // --record FILE; empty for the recordings folder
  bool noRecord = false;            // --no-record
  std::filesystem::path recording;  // --verify FILE or --replay FILE
  std::string error;                // why the command line was refused
};

// The arguments after the program's name.
Options parseOptions(const std::vector<std::string_view>& arguments);

// The variables that place the table; nullptr for one that is unset. `home`
// falls back to the password database's entry when HOME is unset.
struct Environment {
  const char* xdgDataHome = nullptr;
  const char* home = nullptr;
};
Environment currentEnvironment();

// $XDG_DATA_HOME/morvidan/MORVIDAN.SCR, or ~/.local/share/morvidan/MORVIDAN.SCR
// when that variable is unset or not absolute; nothing without a home folder.
std::optional<std::filesystem::path> defaultTable(const Environment& environment);

// Makes the folder and its missing parents, each with mode 0700 as the XDG
// rules ask; a folder already there is left as it is. The reason on failure.
std::optional<std::string> makePrivateFolder(const std::filesystem::path& folder);

std::string usageText(std::string_view program);
std::string helpText(std::string_view program, const std::optional<std::filesystem::path>& table);
std::string versionText(std::string_view program);

// Every run is recorded into this folder beside the table unless asked otherwise.
std::filesystem::path recordingsFolder(const std::filesystem::path& table);

// How a launch goes on: an exit status at once (help, version, misuse or a
// table folder that cannot be made), a recording to verify or replay, or the
// game with its table's path, whether the front end captions the picture and
// where its recording goes.
struct CommandLine {
  std::optional<int> exitStatus;
  Options::Request request = Options::Request::play;
  std::filesystem::path table;
  // The game's own data folder, where what cannot be kept beside the table
  // goes (empty where there is none).
  std::filesystem::path dataFolder;
  bool gloss = false;
  std::filesystem::path record;      // the run's recording named on the command line
  std::filesystem::path recordings;  // else the folder it goes to; both empty for none
  std::filesystem::path recording;   // the recording to verify or replay
};

// Answers the command line before anything is drawn: help and version on
// `out`, a refusal and the usage on `errors`.
CommandLine readCommandLine(std::string_view program, const std::vector<std::string_view>& arguments,
                       const Environment& environment, std::ostream& out, std::ostream& errors);
// The same for main's arguments and the process's environment.
CommandLine readCommandLine(std::string_view program, int argc, char** argv);

// Exit statuses of the command line itself: a refused command line, and a
// start that cannot go on (no place for the table, help that cannot be written).
inline constexpr int exitMisuse = 2;
inline constexpr int exitFailure = 1;

}  // namespace morvidan
