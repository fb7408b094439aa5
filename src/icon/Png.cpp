/*
 * Turns an RGB picture into the bytes of a PNG file without compressing it. encodePng builds the
 * header, lays the pixels out as scanlines, wraps them in a zlib stream and writes each part as a
 * chunk. Two checksums go in: Adler-32 over the raw scanlines at the end of the stream, and CRC-32
 * at the end of each chunk.
 */
#include "icon/Png.h"

#include <algorithm>
#include <array>

namespace morvidan {

namespace {

// A stored block's length field has 16 bits, so longer data must be split.
constexpr std::size_t largestStoredBlock = 65535;

void appendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void appendLittleEndian16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Length, type, data, and the CRC of type and data.
void appendChunk(std::string& out, const char* type, const std::string& data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::string typed = type + data;
  out += typed;
  appendBigEndian(out, crc32(typed));
}

// Each row behind filter type 0 (none), as PNG lays out the raw image.
std::string scanlines(const RgbImage& image) {
  std::string raw;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t colour = image.pixels[static_cast<std::size_t>(y) * image.width + x];
      raw.push_back(static_cast<char>((colour >> 16) & 0xFF));
      raw.push_back(static_cast<char>((colour >> 8) & 0xFF));
      raw.push_back(static_cast<char>(colour & 0xFF));
    }
  }
  return raw;
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string storedZlib(const std::string& raw) {
  std::string out{'\x78', '\x01'};
  std::size_t at = 0;
  // The body runs at least once, so empty data still yields the final block the format needs. A
  // 256 x 256 picture has 196864 raw bytes and takes three full blocks and a last one of 259.
  do {
    std::size_t length = std::min(largestStoredBlock, raw.size() - at);
    bool last = at + length == raw.size();
    // Bit 0 marks the last block; the zero type bits above it mean stored, and the rest pads to a
    // byte.
    out.push_back(last ? 1 : 0);
    appendLittleEndian16(out, static_cast<std::uint32_t>(length));
    appendLittleEndian16(out, static_cast<std::uint32_t>(~length & 0xFFFF));
    out.append(raw, at, length);
    at += length;
  } while (at < raw.size());
  appendBigEndian(out, adler32(raw));
  return out;
}

}  // namespace

std::uint32_t crc32(const std::string& bytes) {
  // Built on the first call and kept for the later ones, as each chunk needs a CRC.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  std::uint32_t c = 0xFFFFFFFFU;
  for (char byte : bytes) c = table[(c ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFU;
}

std::uint32_t adler32(const std::string& bytes) {
  constexpr std::uint32_t modulus = 65521;
  std::uint32_t low = 1;
  std::uint32_t high = 0;
  // The cast below matters where char is signed: a byte of 0x80 or more would otherwise count as
  // negative. The one-byte text "a" (97) gives low = 98 and high = 98, so 0x00620062.
  for (char byte : bytes) {
    low = (low + static_cast<unsigned char>(byte)) % modulus;
    high = (high + low) % modulus;
  }
  return (high << 16) | low;
}

std::string encodePng(const RgbImage& image) {
  std::string header;
  appendBigEndian(header, static_cast<std::uint32_t>(image.width));
  appendBigEndian(header, static_cast<std::uint32_t>(image.height));
  header += std::string{8, 2, 0, 0, 0};  // 8 bits per channel, RGB, deflate, filter 0, not interlaced
  std::string out = "\x89PNG\r\n\x1a\n";
  appendChunk(out, "IHDR", header);
  appendChunk(out, "IDAT", storedZlib(scanlines(image)));
  appendChunk(out, "IEND", "");
  return out;
}

}  // namespace morvidan
