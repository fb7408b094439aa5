#include "launch/Launch.h"
#include "web/BrowserFiles.h"
#include "web/WebPlatform.h"

// The page runs the program again and again: after its end the page waits
// for the player to start it anew, and a loaded table starts it anew at once.
int main() {
  using namespace morvidan;
  BrowserFiles files;
  for (;;) {
    WebPlatform platform(files);
    try {
      std::string failure;
      playProgram(platform, failure);
      platform.waitForRestart(failure);
    } catch (const PageRestart&) {
    }
  }
}
