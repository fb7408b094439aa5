#include "launch/Launch.h"
#include "web/BrowserFiles.h"
#include "web/PageRecordings.h"
#include "web/WebPlatform.h"

// The page runs the program again and again, each run recorded: after its end
// the page waits for the player to start it anew, and a loaded table starts
// it anew at once. A recording opened in the page is replayed by the page's
// second program (replay.cpp) in its place: this one starts anew after it.
int main() {
  using namespace morvidan;
  BrowserFiles files;
  for (;;) {
    WebPlatform platform(files);
    try {
      PageRecording page;
      recording::Writer writer(page, std::string("morvidan-web ") + MORVIDAN_VERSION);
      std::string failure;
      playRecorded(platform, writer, pageSeconds(), failure);
      writer.flush();
      platform.waitForRestart(failure);
    } catch (const PageRestart&) {
    } catch (const ReplayWaiting&) {
      WebPlatform::giveWayToReplay();
    }
  }
}
