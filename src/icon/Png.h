#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvidan {

// An 8-bit RGB picture, row by row, each pixel 0xRRGGBB.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The picture as the bytes of a PNG file. The image data is deflated in
// stored blocks: icons of a few colours need no real compression, and no
// library is needed for it.
std::string encodePng(const RgbImage& image);

// The checksums PNG and zlib ask for.
std::uint32_t crc32(const std::string& bytes);
std::uint32_t adler32(const std::string& bytes);

}  // namespace morvidan
