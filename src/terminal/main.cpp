/*
 * Builds the terminal platform inside launch's callback, so it lives only while the run plays.
 */
#include "launch/Launch.h"
#include "terminal/TerminalPlatform.h"

int main(int argc, char** argv) {
  return morvidan::launch("morvidan", argc, argv, [](morvidan::Run& run) {
    morvidan::TerminalPlatform platform(run.files(), run.commandLine().gloss);
    return run.play(platform, &platform);
  });
}
