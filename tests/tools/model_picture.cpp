// Writes the pixels of the calibration screen as the game itself shows it on
// the headless platform: width and height on the first line, then the
// pixels, row by row, three bytes (red, green, blue) each. The page's tests
// compare a browser's canvas with them.
//
//   model_picture FILE

#include <fstream>
#include <iostream>

#include "console/Console.h"
#include "game/Flow.h"
#include "headless/Headless.h"
#include "picture/Picture.h"

namespace {

using namespace morvidan;

struct Shown {
  Picture picture;
};

bool showsCalibration(const Screen& screen) { return screen.rowText(12).find("CEKEJ - INICIALIZACE") != std::string::npos; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: model_picture FILE\n";
    return 2;
  }
  HeadlessPlatform platform;
  Console console(platform);
  // The first moment the message stands ends the run.
  platform.watch = [](const Screen& screen) {
    if (showsCalibration(screen)) throw Shown{drawPicture(screen, BlinkPhase::visible)};
  };
  Picture picture;
  try {
    runProgram(console);
  } catch (const Shown& shown) {
    picture = shown.picture;
  } catch (const ScriptEnded&) {
  }
  if (picture.pixels.empty()) {
    std::cerr << "model_picture: the game never showed its calibration message\n";
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << picture.width << ' ' << picture.height << '\n';
  for (Rgb pixel : picture.pixels) {
    out.put(static_cast<char>(pixel >> 16)).put(static_cast<char>(pixel >> 8)).put(static_cast<char>(pixel));
  }
  return out ? 0 : 1;
}
