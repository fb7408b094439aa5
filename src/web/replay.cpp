#include <emscripten.h>

#include "console/StatusLine.h"
#include "launch/Recordings.h"
#include "recording/Reader.h"
#include "web/BrowserFiles.h"
#include "web/WebPlatform.h"

// The page's second program: the replay and the verify of recordings, loaded
// only when a recording is opened or verified, so that the page a player
// loads stays small. The page runs it anew each time; its calls use this
// program's own memory.
//
// Opened: the recording is checked whole while the running game goes on; a
// refused one is told and the game is left alone. A usable one waits for the
// running program to give way, is replayed in the canvas at its recorded pace
// with the viewer's keys steering it, and ends when the player starts a game,
// loads a table or opens another recording.

namespace morvidan {

namespace {

EM_JS(void, showReplay, (const char* text), { Module.page.replayStatus(UTF8ToString(text)); });
// The recording opened in the page, handed over once.
EM_JS(int, openedRecordingLength, (), { return Module.page.openedRecordingLength(); });
EM_JS(int, openedRecordingNameLength, (), { return lengthBytesUTF8(Module.page.openedRecordingName()); });
EM_JS(void, copyOpenedRecording, (char* name, int nameSize, char* bytes), {
  stringToUTF8(Module.page.openedRecordingName(), name, nameSize);
  HEAPU8.set(Module.page.takeOpenedRecording(), bytes);
});
EM_JS(void, recordingRefused, (const char* why), { Module.page.recordingRefused(UTF8ToString(why)); });
EM_ASYNC_JS(void, takeOver, (), { await Module.page.takeOver(Module); });
EM_JS(void, replayEnded, (), { Module.page.replayEnded(); });
// The recording a verify is asked for (-1: none), and what the replay found in it.
EM_JS(int, verifyLength, (), { return Module.page.verifyInput ? Module.page.verifyInput.length : -1; });
EM_JS(void, copyVerifyInput, (char* bytes), { HEAPU8.set(Module.page.verifyInput, bytes); });
EM_JS(void, verifiedGame, (const char* how, double money, double turns, const char* recordedHow, double recordedMoney), {
  Module.page.verifyResult.games.push({ how: UTF8ToString(how), money, turns,
                                        recordedHow: UTF8ToString(recordedHow), recordedMoney });
});
EM_JS(void, verifyVerdict, (int status, const char* text), {
  Module.page.verifyResult.status = status;
  Module.page.verifyResult.text = UTF8ToString(text);
});

// The replay's state beside the picture (a class of its own: the page's
// platform with a second base would bring the runtime's multiple-base casts).
class ReplayStatus : public StatusLine {
 public:
  void showStatus(const std::string& text) override { showReplay(text.c_str()); }
};

struct OpenedRecording {
  std::string name;
  std::string bytes;
};

OpenedRecording takeOpenedRecording() {
  OpenedRecording opened;
  opened.name.resize(static_cast<std::size_t>(openedRecordingNameLength()) + 1);
  opened.bytes.resize(static_cast<std::size_t>(openedRecordingLength()));
  copyOpenedRecording(opened.name.data(), static_cast<int>(opened.name.size()), opened.bytes.data());
  opened.name.pop_back();
  return opened;
}

bool usable(const OpenedRecording& opened) {
  try {
    recording::TextSource source(opened.bytes);
    recording::checkRecording(source);
    return true;
  } catch (const recording::Unusable& unusable) {
    recordingRefused(unusableText(opened.name, unusable).c_str());
    return false;
  }
}

// What the replay showed, as --replay tells it.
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

void replayOpened() {
  const OpenedRecording opened = takeOpenedRecording();
  if (!usable(opened)) return;
  takeOver();
  BrowserFiles files;
  WebPlatform platform(files);
  try {
    platform.waitForRestart(replayInPage(platform, opened), true);
  } catch (const PageRestart&) {
  } catch (const ReplayWaiting&) {
  }
  replayEnded();
}

// The page's --verify, for its tests and diagnostics: replays the recording
// the page's verifyInput holds at full speed, without the display, and puts
// each game's end as the game computed it into its verifyResult, with the
// status --verify exits with and its text.
void verifyAsked(int length) {
  std::string bytes(static_cast<std::size_t>(length), '\0');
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

}  // namespace

}  // namespace morvidan

int main() {
  const int verifying = morvidan::verifyLength();
  if (verifying >= 0) {
    morvidan::verifyAsked(verifying);
  } else {
    morvidan::replayOpened();
  }
}
