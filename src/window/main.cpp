#include "launch/Launch.h"
#include "launch/Streams.h"
#include "window/WindowPlatform.h"

int main(int argc, char** argv) {
  return morvidan::launch("morvidan-sdl", argc, argv,
                          [](morvidan::FileSystem& files, const morvidan::CommandLine& commandLine, std::string& failure) {
    try {
      morvidan::WindowPlatform platform(files, morvidan::UnseenDrivers::refused, commandLine.gloss);
      return morvidan::playProgram(platform, failure);
    } catch (const morvidan::WindowUnavailable& unavailable) {
      morvidan::standardError() << unavailable.what() << '\n'
                << "morvidan-sdl needs a graphical display; morvidan plays the same game in a terminal.\n";
      return 1;
    }
  });
}
