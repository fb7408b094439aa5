// Writes the desktop icon as hicolor/SIZExSIZE/apps/morvidan.png under the
// folder given, one file for every size the theme lists.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "icon/Icon.h"

int main(int argc, char** argv) {
  using namespace morvidan;
  if (argc != 2) {
    std::cerr << "usage: make_icons FOLDER\n";
    return 2;
  }
  RgbImage miner = minerCell();
  for (int size : iconSizes) {
    std::string dimension = std::to_string(size) + "x" + std::to_string(size);
    std::filesystem::path folder = std::filesystem::path(argv[1]) / "hicolor" / dimension / "apps";
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / "morvidan.png", std::ios::binary);
    file << encodePng(scaled(miner, size));
    if (!file.flush()) {
      std::cerr << "make_icons: cannot write " << (folder / "morvidan.png").string() << "\n";
      return 1;
    }
  }
  return 0;
}
