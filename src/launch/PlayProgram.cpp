// Apart from the command line and its streams, which the page does without.
#include "console/Console.h"
#include "game/Program.h"
#include "launch/Launch.h"

namespace morvidan {

namespace {

// The notes are told however the game ends, a signal included; a fatal
// message that a signal cut short is not repeated.
int playOn(Platform& platform, std::string& failure, const std::function<void(const GameEnd&)>& ended) {
  Console console(platform);
  try {
    const int status = runProgram(console, {}, ended);
    failure = console.report();
    return status;
  } catch (const ProgramExit&) {
    failure = console.notes();
    throw;
  }
}

}  // namespace

int playProgram(Platform& platform, std::string& failure) { return playOn(platform, failure, {}); }

int playRecorded(Platform& platform, recording::Writer& writer, std::function<double()> elapsed, std::string& failure,
                 const std::function<void(const GameEnd&)>& ended) {
  recording::RecordingPlatform recorder(platform, writer, std::move(elapsed));
  return playOn(recorder, failure, [&recorder, &ended](const GameEnd& end) {
    recorder.gameEnded(end.how, end.money);
    if (ended) ended(end);
  });
}

}  // namespace morvidan
