/*
 * Turns the words of a command line and a few environment variables into either an exit status or
 * the settings of one run. parseOptions works on the words alone and reads nothing from disk;
 * readCommandLine then answers help, version and refusals on the given streams, hands a verify or
 * replay on at once, and for a game settles where the table and the recording go. The private
 * folder is made only for the table's default place, after every refusal has been ruled out.
 * Callers test exitStatus first: when it is set, the other fields may be only partly filled.
 */
#include "launch/CommandLine.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "game/Program.h"
#include "launch/Streams.h"

namespace morvidan {

namespace {

namespace fs = std::filesystem;

constexpr const char* dataFolder = "morvidan";
constexpr const char* recordingsName = "recordings";
constexpr mode_t privateMode = 0700;

// An unset variable (nullptr) and an empty one both count as not absolute, so what getenv returns
// can be passed straight in.
bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

Options misuse(std::string error) {
  Options options;
  options.request = Options::Request::misuse;
  options.error = std::move(error);
  return options;
}

// The password database's home folder, for a session without HOME.
const char* passwordHome() {
  // The entry lives in storage of the C library, which a later password lookup may overwrite, so
  // the pointer returned is for use soon, not for keeping.
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr ? entry->pw_dir : nullptr;
}

// The answer to --help or --version: success only when it was written (a full
// disk or a closed pipe is a failure, not a silent 0).
int answered(std::ostream& out, const std::string& text) {
  // The flush comes before the test because a short text sits in the buffer, and a failed write
  // shows in the stream's state only once it is pushed out.
  out << text << std::flush;
  return out ? 0 : exitFailure;
}

// The options that take a file, as "--name FILE" or "--name=FILE".
constexpr std::array<std::string_view, 4> fileOptions{"--scores", "--record", "--verify", "--replay"};

// The option an argument names, in either form, or an empty view. The character after the name
// must be '=': "--scores=a" gives "--scores", while "--scoresheet" gives nothing and ends as an
// unknown option.
std::string_view fileOptionOf(std::string_view argument) {
  for (std::string_view option : fileOptions) {
    if (argument == option || (argument.starts_with(option) && argument.substr(option.size()).starts_with("="))) {
      return option;
    }
  }
  return {};
}

// What the options given ask for together, or why they cannot go together.
std::optional<std::string> combine(Options& options, bool help, bool version, bool verify, bool replay) {
  // --no-record counts as well, so that "--verify FILE --no-record" is refused just like "--verify
  // FILE --record OTHER".
  const bool recording = !options.record.empty() || options.noRecord;
  if (!options.record.empty() && options.noRecord) return "options '--record' and '--no-record' exclude each other";
  if (verify && replay) return "options '--verify' and '--replay' exclude each other";
  if ((verify || replay) && recording) return "a recording verified or replayed is not recorded again";
  // Reached only once the exclusions have passed, so --help does not rescue a contradictory line.
  // Of several requests the first in this order wins; with none of them the request stays play.
  if (help) options.request = Options::Request::help;
  else if (version) options.request = Options::Request::version;
  else if (verify) options.request = Options::Request::verify;
  else if (replay) options.request = Options::Request::replay;
  return std::nullopt;
}

}  // namespace

// Help and version win over play; any refusal wins over both, so that a
// mistyped command line is never taken for a request.
Options parseOptions(const std::vector<std::string_view>& arguments) {
  Options options;
  bool help = false;
  bool version = false;
  bool verify = false;
  bool replay = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    std::string_view argument = arguments[at];
    std::string_view option = fileOptionOf(argument);
    if (argument == "--help") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--gloss") {
      options.gloss = true;
    } else if (argument == "--no-record") {
      options.noRecord = true;
    } else if (!option.empty()) {
      std::string_view file;
      if (argument == option) {
        // With the name alone, the file is the next argument whatever it looks like: "--scores
        // --help" names a file called "--help". Advancing the index keeps the loop from reading
        // that word again as an option.
        if (at + 1 == arguments.size()) return misuse("option '" + std::string(option) + "' needs a file");
        file = arguments[++at];
      } else {
        // fileOptionOf has made sure of the '=', so one character past the name is skipped:
        // "--scores" has 8 characters, and "--scores=a.scr" from position 9 is "a.scr".
        file = argument.substr(option.size() + 1);
      }
      // This judges the spelling only: "saves/" has no file name and is refused, while "saves"
      // passes even if a folder of that name exists. It also catches the empty file of
      // "--scores=".
      if (file.empty() || !fs::path(file).has_filename()) {
        return misuse("option '" + std::string(option) + "' needs a file, not a folder");
      }
      if (option == "--scores") {
        options.scores = fs::path(file);
      } else if (option == "--record") {
        options.record = fs::path(file);
      } else {
        (option == "--verify" ? verify : replay) = true;
        // --verify and --replay share this field, so the later one overwrites the earlier; combine
        // then refuses the pair, and the mix-up goes no further. A repeated option simply keeps
        // its last file.
        options.recording = fs::path(file);
      }
    } else if (argument.starts_with("-")) {
      return misuse("unknown option '" + std::string(argument) + "'");
    } else {
      return misuse("unexpected argument '" + std::string(argument) + "'");
    }
  }
  // Checked after the loop because the exclusions hold in any order of the options. misuse builds
  // fresh Options, so nothing parsed so far leaks into a refusal.
  if (std::optional<std::string> refusal = combine(options, help, version, verify, replay)) return misuse(*refusal);
  return options;
}

Environment currentEnvironment() {
  Environment environment;
  environment.xdgDataHome = std::getenv("XDG_DATA_HOME");
  environment.home = std::getenv("HOME");
  // A relative or empty HOME is replaced too, not just an unset one.
  if (!isAbsolute(environment.home)) environment.home = passwordHome();
  return environment;
}

// Only puts the path together, without looking at the disk or making a folder, which is why the
// help text can ask for it freely.
std::optional<fs::path> defaultTable(const Environment& environment) {
  fs::path data;
  if (isAbsolute(environment.xdgDataHome)) {
    data = environment.xdgDataHome;
  } else if (isAbsolute(environment.home)) {
    data = fs::path(environment.home) / ".local" / "share";
  } else {
    return std::nullopt;
  }
  return data / dataFolder / tableFileName();
}

std::optional<std::string> makePrivateFolder(const fs::path& folder) {
  fs::path made;
  // The path grows part by part: "/home/x/data" tries "/", "/home", "/home/x" and then the whole.
  // A trailing slash yields an empty last part, which is skipped.
  for (const fs::path& part : folder.lexically_normal()) {
    if (part.empty()) continue;
    made /= part;
    // EEXIST is the usual answer for the upper folders and no failure. It is also the answer when
    // a plain file has the name, so the whole path still has to be checked after the loop.
    if (::mkdir(made.c_str(), privateMode) == 0 || errno == EEXIST) continue;
    return made.string() + ": " + std::strerror(errno);
  }
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return folder.string() + ": " + std::strerror(errno);
  // stat has succeeded here, so errno holds no reason; ENOTDIR is named directly.
  if (!S_ISDIR(status.st_mode)) return folder.string() + ": " + std::strerror(ENOTDIR);
  return std::nullopt;
}

fs::path recordingsFolder(const fs::path& table) { return table.parent_path() / recordingsName; }

std::string usageText(std::string_view program) {
  std::ostringstream text;
  text << "Usage: " << program << " [--scores FILE] [--gloss] [--record FILE | --no-record]\n"
       << "       " << program << " --verify FILE | --replay FILE | --help | --version\n";
  return text.str();
}

std::string helpText(std::string_view program, const std::optional<fs::path>& table) {
  std::ostringstream text;
  text << usageText(program)
       << "Dig for gold under the bank, sell it there, reach 10000 to win.\n"
       << "morvidan plays in a terminal, morvidan-sdl in a window; the game is the same.\n"
       << "Keys:\n"
       << "  arrows     walk and dig; in the lift up and down ride, left steps out\n"
       << "  Esc        ends the game; at the name entry, starts the name again\n"
       << "  Enter      ends the name at the name entry (Backspace is a character)\n"
       << "  A / N      at \"Dalsi hra (A/N)\": play again / end\n"
       << "  Alt+Enter  full screen (window only)\n"
       << "Options:\n"
       << "  --scores FILE  keep the winners' table in FILE\n"
       << "  --gloss        English captions below the picture (a terminal of 80x26)\n"
       << "  --record FILE  record this run into FILE (keys, clock readings, table reads)\n"
       << "  --no-record    none in recordings/ beside the table (the newest 200 runs)\n"
       << "  --verify FILE  replay a recording at full speed, check how each game ended\n"
       << "  --replay FILE  show a recording: Space pauses, Right/+ Left/- speed, q stops\n"
       << "  --help, --version  show this help, or the version, and exit\n"
       << "Winners' table: " << (table ? table->string() : "none (no home folder): give --scores FILE") << "\n"
       << "  ($XDG_DATA_HOME/morvidan/, else ~/.local/share/morvidan/, made on first use).\n"
       << "  A MORVIDAN.SCR from another place is used by copying it there or by\n"
       << "  --scores path/to/MORVIDAN.SCR; its bytes are kept as they are.\n"
       << "The rules and the meaning of the Czech texts: man 6 morvidan\n"
       << "  (in a clone of the project: man -l data/morvidan.6).\n";
  return text.str();
}

std::string versionText(std::string_view program) { return std::string(program) + " " + MORVIDAN_VERSION + "\n"; }

CommandLine readCommandLine(std::string_view program, const std::vector<std::string_view>& arguments,
                       const Environment& environment, std::ostream& out, std::ostream& errors) {
  Options options = parseOptions(arguments);
  CommandLine answer;
  switch (options.request) {
    case Options::Request::misuse:
      errors << program << ": " << options.error << "\n" << usageText(program);
      answer.exitStatus = exitMisuse;
      return answer;
    case Options::Request::help:
      // A --scores given along with --help is shown as the table's place, so the help describes
      // the very command line it was asked with.
      answer.exitStatus = answered(out, helpText(program, options.scores.empty() ? defaultTable(environment)
                                                                              : options.scores));
      return answer;
    case Options::Request::version:
      answer.exitStatus = answered(out, versionText(program));
      return answer;
    // Both return before the table is considered, so a recording can be verified or replayed
    // without a home folder, and no folder is made for it.
    case Options::Request::verify:
    case Options::Request::replay:
      answer.request = options.request;
      answer.recording = options.recording;
      return answer;
    case Options::Request::play: break;
  }
  answer.gloss = options.gloss;
  answer.record = options.record;
  // Filled in even when --scores moves the table elsewhere, and left empty without a home folder.
  // It is only a path at this point: with --scores the folder is not made here.
  if (std::optional<fs::path> data = defaultTable(environment)) answer.dataFolder = data->parent_path();
  // A table chosen with --scores is a setup of its own, which makes no other
  // file: its runs are recorded only when --record asks for it.
  if (!options.scores.empty()) {
    answer.table = options.scores;
    return answer;
  }
  std::optional<fs::path> table = defaultTable(environment);
  if (!table) {
    errors << program << ": no home folder for the winners' table; give --scores FILE\n";
    answer.exitStatus = exitFailure;
    return answer;
  }
  if (std::optional<std::string> failure = makePrivateFolder(table->parent_path())) {
    errors << program << ": cannot make the winners' table's folder " << *failure << "\n";
    answer.exitStatus = exitFailure;
    return answer;
  }
  answer.table = *table;
  // Stays empty when --record names a file or --no-record is given. Only the path is set; the
  // folder itself is made when the run opens its recording.
  if (options.record.empty() && !options.noRecord) answer.recordings = recordingsFolder(answer.table);
  return answer;
}

CommandLine readCommandLine(std::string_view program, int argc, char** argv) {
  // With an argc of 0 there is no program name to skip, and starting at argv + 1 would put the
  // beginning behind the end. The views point into argv, which outlasts the call.
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return readCommandLine(program, arguments, currentEnvironment(), standardOutput(), standardError());
}

}  // namespace morvidan
