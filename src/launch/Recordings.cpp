/*
 * Replays recordings, judges them, and looks after the files they are kept in. A replay runs the
 * same program as a live game, on a platform fed from the recording, and sets each game's end
 * against the recorded one; the resulting ReplayReport is then turned into text and an exit
 * status. A file that is no usable recording is a separate matter: replayRecording lets that
 * exception through to its caller. refusalOf is meant to run first, since it explains a file that
 * cannot be opened.
 */
#include "launch/Recordings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>

#include "console/Console.h"
#include "game/Program.h"

namespace morvidan {

namespace {

namespace fs = std::filesystem;
using recording::Event;

constexpr const char* recordingExtension = ".mvr";
// Counts the characters kept, not those of the name as typed.
constexpr std::size_t longestNameInFile = 32;

// Without the streams, which the page does without.
std::string gameText(std::size_t number, const ReplayReport::Game& game) {
  std::string text = "game " + std::to_string(number) + ": " + game.how + " " + std::to_string(game.money) + ", " +
                     std::to_string(game.turns) + " turns";
  if (!game.matches()) text += "; the recording says " + game.recordedHow + " " + std::to_string(game.recordedMoney);
  return text;
}

// True for an empty list as well: a recording in which no game came to its end has nothing to
// contradict.
bool allMatch(const ReplayReport& report) {
  return std::all_of(report.games.begin(), report.games.end(), [](const auto& game) { return game.matches(); });
}

}  // namespace

ReplayReport replayRecording(std::istream& in, recording::Pace* pace, std::uint64_t readingsAllowed) {
  recording::Reader reader(in, readingsAllowed);
  return replayRecording(reader, pace);
}

ReplayReport replayRecording(recording::Reader& reader, recording::Pace* pace) {
  recording::ReplayPlatform replay(reader, pace);
  Console console(replay);
  ReplayReport report;
  auto started = [&replay](const Game&) { replay.gameStarted(); };
  auto ended = [&replay, &report](const GameEnd& end) {
    // Fetches the recorded end that belongs to the game just finished, so that both stand side by
    // side in the report.
    const Event recorded = replay.gameEnded();
    report.games.push_back({end.how, end.money, replay.turns(), recorded.text, recorded.money});
  };
  try {
    runProgram(console, started, ended);
    replay.programEnded();
    // A difference arises in two ways. Here the program ran to its end but a game's result is not
    // the recorded one, and `what` stays empty; a Differs thrown on the way brings a line and a
    // reason. reportText tells the two apart by `what`.
    report.outcome = allMatch(report) ? ReplayReport::Outcome::verified : ReplayReport::Outcome::differs;
  } catch (const recording::Differs& differs) {
    report.outcome = ReplayReport::Outcome::differs;
    report.line = differs.line;
    report.what = differs.what;
  } catch (const recording::CutOff& cutOff) {
    report.outcome = ReplayReport::Outcome::cutOff;
    report.line = cutOff.line;
  } catch (const recording::Stopped&) {
    report.outcome = ReplayReport::Outcome::stopped;
  }
  // Read after the handlers, so a replay that broke off also reports its turns. The games finished
  // before that stay in the list.
  report.turns = replay.turns();
  return report;
}

std::string reportText(const ReplayReport& report) {
  std::string text;
  for (std::size_t at = 0; at < report.games.size(); ++at) text += gameText(at + 1, report.games[at]) + "\n";
  // The game under way when the replay broke off: after 2 finished games it is "game 3".
  const std::string game = "game " + std::to_string(report.games.size() + 1);
  switch (report.outcome) {
    case ReplayReport::Outcome::verified: return text + "verified\n";
    case ReplayReport::Outcome::differs:
      if (report.what.empty()) return text + "differs: a game ends otherwise than the recording says\n";
      return text + "differs: line " + std::to_string(report.line) + ", in " + game + ": " + report.what + "\n";
    case ReplayReport::Outcome::cutOff:
      return text + "cut off: the recording ends at line " + std::to_string(report.line) + ", in " + game +
             " after " + std::to_string(report.turns) + " turns\n";
    case ReplayReport::Outcome::stopped: return text + "stopped\n";
  }
  return text;
}

int reportStatus(const ReplayReport& report) {
  switch (report.outcome) {
    case ReplayReport::Outcome::verified:
    case ReplayReport::Outcome::stopped: return 0;
    case ReplayReport::Outcome::differs:
    case ReplayReport::Outcome::cutOff: return 1;
  }
  return 1;
}

std::string unusableText(std::string_view file, const recording::Unusable& unusable) {
  std::string text = std::string(file) + ": ";
  if (unusable.line > 0) text += "line " + std::to_string(unusable.line) + ": ";
  return text + unusable.reason;
}

// Only a plain file is read: a folder, a pipe or a device could hold no
// recording, or never end.
std::string refusalOf(const fs::path& file) {
  struct stat status {};
  // stat follows symbolic links, so a link to a plain file is accepted.
  if (::stat(file.c_str(), &status) != 0) return file.string() + ": cannot open: " + std::strerror(errno);
  if (S_ISDIR(status.st_mode)) return file.string() + ": a folder, not a recording";
  if (!S_ISREG(status.st_mode)) return file.string() + ": not a plain file";
  std::ifstream in(file, std::ios::binary);
  if (!in) return file.string() + ": cannot open: " + std::strerror(errno);
  try {
    recording::checkRecording(in);
  } catch (const recording::Unusable& unusable) {
    return unusableText(file.string(), unusable);
  }
  return {};
}

int verifyRecording(std::string_view program, const fs::path& file, std::ostream& out, std::ostream& errors) {
  if (std::string refusal = refusalOf(file); !refusal.empty()) {
    errors << program << ": " << refusal << "\n";
    return exitUnusable;
  }
  // Opened afresh, because refusalOf has read from a stream of its own and this one must start at
  // the beginning.
  std::ifstream in(file, std::ios::binary);
  try {
    ReplayReport report = replayRecording(in);
    // Written only once the replay is over, so a recording that proves unusable halfway leaves
    // nothing on `out`.
    out << reportText(report) << std::flush;
    return reportStatus(report);
  } catch (const recording::Unusable& unusable) {
    errors << program << ": " << unusableText(file.string(), unusable) << "\n";
    return exitUnusable;
  }
}

fs::path newRecordingPath(const fs::path& folder) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  // Local time from year down to second, so names sort in the order of time.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  fs::path path = folder / (std::string(stamp) + recordingExtension);
  // For runs begun within the same second: if STAMP.mvr exists, STAMP-2.mvr is tried, then
  // STAMP-3.mvr.
  for (int again = 2; fs::exists(path); ++again) {
    path = folder / (std::string(stamp) + "-" + std::to_string(again) + recordingExtension);
  }
  return path;
}

fs::path namedRecordingPath(const fs::path& path, const std::string& name) {
  std::string kept;
  // The C locale's letters and digits: a file name any system takes.
  for (unsigned char character : name) {
    if (kept.size() == longestNameInFile) break;
    // Other characters are dropped, not replaced: "Al 7!" turns STAMP.mvr into STAMP_Al7.mvr. The
    // loop takes them as unsigned because isalnum is undefined for negative values.
    if (std::isalnum(character) != 0 || character == '-' || character == '_') kept += static_cast<char>(character);
  }
  // With nothing left of the name the path comes back unchanged, and renaming to it does nothing.
  if (kept.empty()) return path;
  return path.parent_path() / (path.stem().string() + "_" + kept + recordingExtension);
}

void keepNewestRecordings(const fs::path& folder, std::size_t keep) {
  struct Found {
    fs::file_time_type time;
    fs::path path;
  };
  std::vector<Found> found;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty loop, and nothing is
  // removed.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    // Files with another extension are neither counted nor removed. A recording placed here with
    // --record counts like the others if it ends in .mvr.
    if (entry.path().extension() != recordingExtension || !entry.is_regular_file(error)) continue;
    found.push_back({entry.last_write_time(error), entry.path()});
  }
  if (found.size() <= keep) return;
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    // Newest first. Equal times are settled by the greater path, so the choice does not depend on
    // the order in which the folder lists its files.
    return a.time != b.time ? a.time > b.time : a.path > b.path;
  });
  // With 5 found and 2 to keep, positions 2 to 4 go. A file that cannot be removed is passed over.
  for (std::size_t at = keep; at < found.size(); ++at) fs::remove(found[at].path, error);
}

}  // namespace morvidan
