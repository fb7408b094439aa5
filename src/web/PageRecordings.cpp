#include "web/PageRecordings.h"

#include <emscripten.h>

#include "console/StatusLine.h"
#include "launch/Recordings.h"
#include "recording/Reader.h"

namespace morvidan {

namespace {

EM_JS(void, recordingStarted, (), { Module.page.recordingStarted(); });
EM_JS(void, showReplay, (const char* text), { Module.page.replayStatus(UTF8ToString(text)); });

// The replay's state beside the picture (a class of its own: the page's
// platform with a second base would bring the runtime's multiple-base casts).
class ReplayStatus : public StatusLine {
 public:
  void showStatus(const std::string& text) override { showReplay(text.c_str()); }
};
EM_JS(void, recordText, (const char* text, int length), { Module.page.recordText(UTF8ToString(text, length)); });
// The recording a verify is asked for, and what the replay found in it.
EM_JS(int, verifyLength, (), { return Module.page.verifyInput.length; });
EM_JS(void, copyVerifyInput, (char* bytes), { HEAPU8.set(Module.page.verifyInput, bytes); });
EM_JS(void, verifiedGame, (const char* how, double money, double turns, const char* recordedHow, double recordedMoney), {
  Module.page.verifyResult.games.push({ how: UTF8ToString(how), money, turns,
                                        recordedHow: UTF8ToString(recordedHow), recordedMoney });
});
EM_JS(void, verifyVerdict, (int status, const char* text), {
  Module.page.verifyResult.status = status;
  Module.page.verifyResult.text = UTF8ToString(text);
});

}  // namespace

PageRecording::PageRecording() { recordingStarted(); }

void PageRecording::write(std::string_view text) { recordText(text.data(), static_cast<int>(text.size())); }

std::function<double()> pageSeconds() {
  const double start = emscripten_get_now();
  return [start] { return (emscripten_get_now() - start) / 1000; };
}

std::string replayInPage(WebPlatform& platform, const OpenedRecording& opened) {
  recording::TextSource source(opened.bytes);
  ReplayStatus status;
  std::string told;
  try {
    recording::Reader reader(source);
    recording::Pace pace(platform, &status, opened.name);
    told = reportText(replayRecording(reader, &pace));
  } catch (const recording::Unusable& unusable) {
    told = unusableText(opened.name, unusable);
  }
  status.showStatus({});
  return told;
}

}  // namespace morvidan

// The page's --verify, for its tests and diagnostics: replays the recording
// Module.page.verifyInput holds at full speed, without the display, and puts
// each game's end as the game computed it into Module.page.verifyResult, with
// the status --verify exits with and its text.
extern "C" EMSCRIPTEN_KEEPALIVE void morvidan_verify() {
  using namespace morvidan;
  std::string bytes(static_cast<std::size_t>(verifyLength()), '\0');
  copyVerifyInput(bytes.data());
  recording::TextSource source(bytes);
  try {
    recording::checkRecording(source);
    recording::TextSource again(bytes);
    recording::Reader reader(again);
    const ReplayReport report = replayRecording(reader);
    for (const ReplayReport::Game& game : report.games) {
      verifiedGame(game.how.c_str(), static_cast<double>(game.money), static_cast<double>(game.turns),
                   game.recordedHow.c_str(), static_cast<double>(game.recordedMoney));
    }
    verifyVerdict(reportStatus(report), reportText(report).c_str());
  } catch (const recording::Unusable& unusable) {
    verifyVerdict(exitUnusable, unusableText("recording", unusable).c_str());
  }
}
