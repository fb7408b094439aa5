#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "recording/Replay.h"

namespace morvidan {

// What a replay of a recording showed.
struct ReplayReport {
  struct Game {
    std::string how;
    long long money = 0;
    long turns = 0;
    std::string recordedHow;  // what the recording's end line says
    long long recordedMoney = 0;
    bool matches() const { return how == recordedHow && money == recordedMoney; }
  };
  enum class Outcome { verified, differs, cutOff, stopped };
  std::vector<Game> games;
  Outcome outcome = Outcome::verified;
  long line = 0;     // where the replay parted from the recording
  std::string what;  // how it did
  long turns = 0;    // of the game going on when it stopped
};

// Plays the program on a recording (see ReplayPlatform); throws
// recording::Unusable for a line that holds no event.
ReplayReport replayRecording(std::istream& in, recording::Pace* pace = nullptr,
                             std::uint64_t readingsAllowed = recording::mostReadings);
ReplayReport replayRecording(recording::Reader& reader, recording::Pace* pace = nullptr);

// One line per game, then "verified" or what differs: what --verify prints.
std::string reportText(const ReplayReport& report);
// 0 verified, 1 differs or cut off, 2 unusable.
int reportStatus(const ReplayReport& report);

// Exit status of a recording that cannot be used.
inline constexpr int exitUnusable = 2;

// Why a file cannot be used as a recording ("FILE: line N: reason"), empty
// when it can: not a plain file, unreadable, a line that holds no event, no game.
std::string refusalOf(const std::filesystem::path& file);
std::string unusableText(std::string_view file, const recording::Unusable& unusable);

// --verify FILE: the report on `out`, a refusal on `errors` after "program: ".
int verifyRecording(std::string_view program, const std::filesystem::path& file, std::ostream& out,
                    std::ostream& errors);

// The default recording's file in the folder: date and time, and a new name
// if that one is taken.
std::filesystem::path newRecordingPath(const std::filesystem::path& folder);
// The name with the player's name added to it (letters, digits, - and _ kept).
std::filesystem::path namedRecordingPath(const std::filesystem::path& path, const std::string& name);
// Removes the oldest recordings of the folder beyond the newest `keep`.
void keepNewestRecordings(const std::filesystem::path& folder, std::size_t keep);
inline constexpr std::size_t recordingsKept = 200;

}  // namespace morvidan
