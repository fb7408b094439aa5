/*
 * Checks the PNG encoder and the miner's icon by taking the encoder's output apart again with a
 * small reader. chunksOf cuts the file into chunks, and unstored unpacks the IDAT data into the
 * raw scanlines that the tests compare with the pixels they put in. Both helpers note a wrong
 * checksum as a failed expectation and carry on. They rely on crc32 and adler32 themselves, so
 * those two are held against known values separately.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/Font.h"
#include "icon/Icon.h"
#include "icon/Png.h"
#include "miner/Miner.h"

namespace morvidan::testing {
namespace {

constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t black = 0x000000;

// The cast keeps bytes from 0x80 up from being sign-extended into the value, and at() throws on a
// truncated file instead of reading past its end. The bytes 00 00 01 02 give 258.
std::uint32_t bigEndianAt(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

struct Chunk {
  std::string type;
  std::string data;
};

// Splits a PNG into its chunks, checking each one's CRC on the way.
std::vector<Chunk> chunksOf(const std::string& png) {
  std::vector<Chunk> chunks;
  std::size_t at = 8;
  while (at < png.size()) {
    std::uint32_t length = bigEndianAt(png, at);
    // A chunk's CRC covers its type and data but not its length, so those two are cut out
    // together.
    std::string typed = png.substr(at + 4, 4 + length);
    EXPECT_EQ(bigEndianAt(png, at + 8 + length), crc32(typed)) << typed.substr(0, 4);
    chunks.push_back({typed.substr(0, 4), typed.substr(4)});
    // Length, type and CRC take four bytes each, so even an empty IEND moves on by 12.
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size());
  return chunks;
}

// The bytes of a zlib stream made of stored blocks, checked against its Adler-32.
std::string unstored(const std::string& zlib) {
  EXPECT_EQ(static_cast<unsigned char>(zlib.at(0)), 0x78);
  // The two header bytes, read as one big-endian number, must be a multiple of 31: 0x7801 is
  // 30721, or 31 * 991.
  EXPECT_EQ((static_cast<unsigned char>(zlib[0]) * 256 + static_cast<unsigned char>(zlib[1])) % 31, 0);
  std::string raw;
  std::size_t at = 2;
  bool last = false;
  while (!last) {
    last = (zlib.at(at) & 1) != 0;
    EXPECT_EQ(zlib.at(at) & 6, 0) << "a stored block";
    // Stored lengths are little-endian, unlike the big-endian Adler-32 at the end of the stream.
    unsigned length = static_cast<unsigned char>(zlib.at(at + 1)) | static_cast<unsigned char>(zlib.at(at + 2)) << 8;
    unsigned check = static_cast<unsigned char>(zlib.at(at + 3)) | static_cast<unsigned char>(zlib.at(at + 4)) << 8;
    EXPECT_EQ(length ^ 0xFFFFU, check);
    raw += zlib.substr(at + 5, length);
    at += 5 + length;
  }
  EXPECT_EQ(bigEndianAt(zlib, at), adler32(raw));
  EXPECT_EQ(at + 4, zlib.size());
  return raw;
}

TEST(Checksums, KnownValues) {
  EXPECT_EQ(crc32("123456789"), 0xCBF43926U);
  EXPECT_EQ(crc32("IEND"), 0xAE426082U);
  EXPECT_EQ(adler32("Wikipedia"), 0x11E60398U);
  EXPECT_EQ(adler32(""), 1U);
}

TEST(Png, HeaderChunksAndScanlines) {
  RgbImage image{2, 2, {0x102030, 0x405060, 0x708090, 0xA0B0C0}};
  std::string png = encodePng(image);
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
  std::vector<Chunk> chunks = chunksOf(png);
  ASSERT_EQ(chunks.size(), 3U);
  EXPECT_EQ(chunks[0].type, "IHDR");
  // The explicit length is needed because the literal holds zero bytes, at which the string would
  // otherwise end.
  EXPECT_EQ(chunks[0].data, std::string("\0\0\0\2\0\0\0\2\x08\x02\0\0\0", 13));
  EXPECT_EQ(chunks[1].type, "IDAT");
  // Two rows of one filter byte and two RGB pixels: 2 * (1 + 2 * 3) = 14.
  EXPECT_EQ(unstored(chunks[1].data), std::string("\0\x10\x20\x30\x40\x50\x60\0\x70\x80\x90\xA0\xB0\xC0", 14));
  EXPECT_EQ(chunks[2].type, "IEND");
  EXPECT_EQ(chunks[2].data, "");
}

TEST(Png, ImagesLargerThanOneStoredBlock) {
  RgbImage image = scaled(minerCell(), 256);
  std::vector<Chunk> chunks = chunksOf(encodePng(image));
  ASSERT_EQ(chunks.size(), 3U);
  std::string raw = unstored(chunks[1].data);
  // That is 196864 bytes, and a stored block holds at most 65535, so four blocks at least are
  // needed.
  ASSERT_EQ(raw.size(), 256U * (1 + 256 * 3));
  EXPECT_GT(raw.size(), 65535U * 3) << "several blocks";
}

TEST(Icon, TheMinersGlyphInTheGraphicsPlanesColours) {
  RgbImage cell = minerCell();
  ASSERT_EQ(cell.width, 8);
  ASSERT_EQ(cell.height, 8);
  const std::uint8_t* rows = glyphRows(static_cast<std::uint8_t>(minerGlyph[0]));
  int lit = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool set = (rows[y] & (0x80 >> x)) != 0;
      lit += set ? 1 : 0;
      EXPECT_EQ(cell.pixels[y * 8 + x], set ? white : black) << x << "," << y;
    }
  }
  // A blank glyph would match an all-black cell in the loop above, so the lit pixels are counted
  // too.
  EXPECT_GT(lit, 8) << "the diamond has pixels";
}

TEST(Icon, EverySizeIsWholeSquaresOfTheCell) {
  RgbImage cell = minerCell();
  for (int size : iconSizes) {
    SCOPED_TRACE(size);
    ASSERT_EQ(size % 8, 0);
    RgbImage image = scaled(cell, size);
    ASSERT_EQ(image.width, size);
    ASSERT_EQ(image.height, size);
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(size) * size);
    int factor = size / 8;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // At size 16 the factor is 2, so pixel (5, 3) must equal cell pixel (2, 1).
        ASSERT_EQ(image.pixels[y * size + x], cell.pixels[(y / factor) * 8 + x / factor]) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace morvidan::testing
