#include "system/Launch.h"
#include "terminal/TerminalPlatform.h"

int main() {
  return morvidan::launch("morvidan", [](morvidan::FileSystem& files, std::string& failure) {
    morvidan::TerminalPlatform platform(files);
    return morvidan::playProgram(platform, failure);
  });
}
