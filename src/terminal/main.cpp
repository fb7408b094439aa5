#include "launch/Launch.h"
#include "terminal/TerminalPlatform.h"

int main(int argc, char** argv) {
  return morvidan::launch("morvidan", argc, argv,
                          [](morvidan::FileSystem& files, const morvidan::CommandLine& commandLine, std::string& failure) {
    morvidan::TerminalPlatform platform(files, commandLine.gloss);
    return morvidan::playProgram(platform, failure);
  });
}
