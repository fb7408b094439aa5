/*
 * Checks the sequential file layer on a file system held in memory, and the four-byte form of a
 * score. One SequentialFile serves a whole test and refuses to open while it is open, so it is
 * closed between uses. A save replaces the old file only at the close, which the tests show by
 * failing or abandoning it midway and looking for the old bytes. Scores are packed as rounded
 * integers, lowest byte first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console/Files.h"
#include "headless/Headless.h"

namespace morvidan::testing {
namespace {

using namespace std::string_literals;

const std::string name = "MORVIDAN.SCR";

// Runs the action and returns the code of the run-time error it raises. Without an error the
// returned code is only a filler: the failure added before it fails the test even where
// illegalFunctionCall is the expected code.
ErrorCode errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.code();
  }
  ADD_FAILURE() << "no run-time error";
  return ErrorCode::illegalFunctionCall;
}

class FileLayer : public ::testing::Test {
 protected:
  MemoryFileSystem files;
  SequentialFile file{files};

  // Every field up to the end of the file, which must come as "Input past end of file".
  std::vector<std::string> fieldsOf(const std::string& bytes) {
    files.files[name] = bytes;
    file.openForReading(name);
    std::vector<std::string> fields;
    for (;;) {
      try {
        fields.push_back(file.readField());
      } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), ErrorCode::inputPastEndOfFile);
        break;
      }
      // A reader that did not report the end of the file would loop forever; this stops it after
      // 101 fields.
      if (fields.size() > 100) break;
    }
    // The failed read at the end leaves the file open, and the next case could not open it
    // otherwise.
    file.closeFile();
    return fields;
  }
};

struct FieldCase {
  const char* rule;
  std::string bytes;
  std::vector<std::string> fields;
};

TEST_F(FileLayer, ReadsFieldsByTheRules) {
  const std::string longText(600, 'x');
  // Literals with a byte 0 need the s suffix, or the string would end at that byte. The rules for
  // 10 and 13 depend on their order: 13 ends an unquoted field, 10 is dropped, and a 13 directly
  // after a 10 is dropped with it. So "ab", 10, 13, "cd" reads as the one field "abcd", while a
  // byte 0 between the two parts the pair and the 13 ends the field again.
  const std::vector<FieldCase> cases = {
      {"two quoted fields, then the next line", "\"AB\",\"CD\"\r\n\"EF\"", {"AB", "CD", "EF"}},
      {"byte 0 dropped from a quoted field", "\"\0N\""s, {"N"}},
      {"byte 0 dropped from an unquoted field", "a\0b,c"s, {"ab", "c"}},
      {"quoted field keeps commas and line ends", "\"a,b\r\nc\",d", {"a,b\r\nc", "d"}},
      {"quoted field keeps blanks", "  \" a \"  ,  b  ", {" a ", "b"}},
      {"unclosed quote runs to the end", "\"abc", {"abc"}},
      {"unquoted field ends at a comma or 13", "ab,cd\r\nef", {"ab", "cd", "ef"}},
      {"13 alone ends the line too", "ab\rcd", {"ab", "cd"}},
      {"unquoted field drops 10", "ab\ncd,e", {"abcd", "e"}},
      {"13 right after 10 continues the field", "ab\n\rcd\r\nef", {"abcd", "ef"}},
      {"13 after 10 then 0 ends the field", "ab\n\0\rcd"s, {"ab", "cd"}},
      {"trailing blanks removed from unquoted", "ab   ,c", {"ab", "c"}},
      {"quotes inside an unquoted field are bytes", "a\"b\",c", {"a\"b\"", "c"}},
      {"other byte after a quoted field begins the next", "\"a\"x,y", {"a", "x", "y"}},
      {"10 after a quoted field begins the next", "\"a\"\n\"b\"", {"a", "\"b\""}},
      {"empty fields between commas", ",,x", {"", "", "x"}},
      {"one separator only", "\"a\",,\"b\"", {"a", "", "b"}},
      {"byte 26 ends the file", "\"a\",b\x1a,c", {"a", "b"}},
      {"byte 26 ends a quoted field", "\"a\x1a\",\"b\"", {"a"}},
      {"long unquoted field comes back whole", longText + ",y", {longText, "y"}},
      {"long quoted field comes back whole", "\"" + longText + "\"", {longText}},
  };
  for (const auto& c : cases) EXPECT_EQ(fieldsOf(c.bytes), c.fields) << c.rule;
}

TEST_F(FileLayer, EndOfFileBeforeAnyByteOfAField) {
  // Leading blanks do not count as a byte of a field: three blanks alone raise the error, and so
  // do two blanks before a byte 26.
  for (const std::string& bytes : {""s, "   "s, "\x1a\"a\""s, "  \x1a"s}) {
    files.files[name] = bytes;
    file.openForReading(name);
    EXPECT_EQ(errorOf([&] { file.readField(); }), ErrorCode::inputPastEndOfFile) << bytes;
    EXPECT_TRUE(file.isOpen()) << "a failed read leaves the file open";
    file.closeFile();
  }
}

TEST_F(FileLayer, OpeningErrors) {
  EXPECT_EQ(errorOf([&] { file.openForReading(name); }), ErrorCode::fileNotFound);
  EXPECT_FALSE(file.isOpen());
  files.files[name] = "\"a\"";
  file.openForReading(name);
  EXPECT_EQ(errorOf([&] { file.openForReading(name); }), ErrorCode::fileAlreadyOpen);
  EXPECT_EQ(errorOf([&] { file.openForWriting(name); }), ErrorCode::fileAlreadyOpen);
  // The refused openings must not move the read position either, so the first field is still to
  // come.
  EXPECT_EQ(file.readField(), "a") << "the open file is untouched";
  file.closeFile();
  file.openForWriting(name);
  EXPECT_EQ(errorOf([&] { file.openForReading(name); }), ErrorCode::fileAlreadyOpen);
}

TEST_F(FileLayer, UnreadBytesGoPastByte26) {
  // The literal is split because c and d are hexadecimal digits and would otherwise become part of
  // the \x escape.
  files.files[name] = "ab\x1a" "cd";
  file.openForReading(name);
  EXPECT_EQ(file.unreadBytes(), "ab\x1a" "cd");
  EXPECT_EQ(file.readField(), "ab");
  EXPECT_EQ(file.unreadBytes(), "\x1a" "cd") << "the field rules stop at the byte 26";
  EXPECT_EQ(errorOf([&] { file.readField(); }), ErrorCode::inputPastEndOfFile);
  file.closeFile();
  EXPECT_EQ(file.unreadBytes(), "") << "nothing is unread once the file is closed";
}

TEST_F(FileLayer, WritesRecordsByteForByteOneWriteEach) {
  files.files[name] = "old";
  file.openForWriting(name);
  // Taken after the opening, so that creating the file is not counted with the two writes.
  int before = files.operationsSoFar();
  file.writeRecord("AB", "\x20\x4e\0\0"s);
  // Quotes, byte 0, byte 26 and line ends inside a field go out unchanged, without any escape.
  file.writeRecord("\"\0\x1a\r\n,"s, "");
  EXPECT_EQ(files.operationsSoFar() - before, 2);
  EXPECT_EQ(files.files[name], "old") << "nothing reaches the name before the close";
  file.closeFile();
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(files.files[name], "\"AB\",\"\x20\x4e\0\0\"\r\n\"\"\0\x1a\r\n,\",\"\"\r\n"s);
}

// create, one write, flush, close, commit: whichever fails, the old file stays.
TEST_F(FileLayer, FailedSaveKeepsTheOldFile) {
  for (int k = 1; k <= 5; ++k) {
    files.files[name] = "old";
    files.failOperation(k, ErrorCode::diskFull);
    // With k at 1 or 2 the exception leaves the action before closeFile is reached, so the failing
    // call itself has to give the file up. With 3 to 5 the error comes out of closeFile.
    EXPECT_EQ(errorOf([&] {
                file.openForWriting(name);
                file.writeRecord("A", "B");
                file.closeFile();
              }),
              ErrorCode::diskFull)
        << k;
    EXPECT_FALSE(file.isOpen()) << k;
    EXPECT_EQ(files.files[name], "old") << k;
    // The set failure strikes once, so this save succeeds. Without a record it replaces "old" by
    // an empty file.
    file.openForWriting(name);
    file.closeFile();
    EXPECT_EQ(files.files[name], "") << "the next save works again after failure " << k;
  }
}

TEST_F(FileLayer, AbandonedWriteLeavesTheOldFile) {
  files.files[name] = "old";
  file.openForWriting(name);
  file.writeRecord("A", "B");
  file.abandonFile();
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(files.files[name], "old");
}

std::string bytes(std::initializer_list<int> codes) {
  std::string text;
  for (int code : codes) text += static_cast<char>(code);
  return text;
}

TEST(PackedScore, PacksRoundedLittleEndian) {
  struct Case {
    float value;
    std::string packed;
  };
  // Values are rounded to the nearest integer, an exact half to the even one, and stored in two's
  // complement, lowest byte first. So 20000 is 78 * 256 + 32 and begins with 32, 78; 2.5 becomes
  // 2, and -3.5 becomes -4, which is 252, 255, 255, 255. The last two rows are the smallest and
  // largest floats that fit into 32 bits.
  const std::vector<Case> cases = {
      {20000, bytes({32, 78, 0, 0})},
      {10000, bytes({16, 39, 0, 0})},
      {10240, bytes({0, 40, 0, 0})},
      {0, bytes({0, 0, 0, 0})},
      {-1, bytes({255, 255, 255, 255})},
      {-500, bytes({12, 254, 255, 255})},
      {0.5f, bytes({0, 0, 0, 0})},
      {1.5f, bytes({2, 0, 0, 0})},
      {2.5f, bytes({2, 0, 0, 0})},
      {2.6f, bytes({3, 0, 0, 0})},
      {-2.5f, bytes({254, 255, 255, 255})},
      {-3.5f, bytes({252, 255, 255, 255})},
      {-2147483648.0f, bytes({0, 0, 0, 128})},
      {2147483520.0f, bytes({128, 255, 255, 127})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(packScore(c.value), c.packed) << c.value;
    // nearbyint rounds halves to even in the default rounding mode, the same rule that packScore
    // follows.
    EXPECT_EQ(unpackScore(c.packed), std::nearbyint(c.value)) << c.value;
  }
}

TEST(PackedScore, OutOfRangeAndShortTextAreIllegal) {
  // The two finite values are the nearest floats outside the 32-bit range: 2 to the 31st, and the
  // first float below its negative.
  for (float value : {2147483648.0f, -2147483904.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()})
    EXPECT_EQ(errorOf([&] { packScore(value); }), ErrorCode::illegalFunctionCall) << value;
  for (const std::string& text : {""s, "a"s, "abc"s})
    EXPECT_EQ(errorOf([&] { unpackScore(text); }), ErrorCode::illegalFunctionCall) << text.size();
  EXPECT_EQ(unpackScore(bytes({1, 1, 0, 0, 99})), 257) << "only the first four bytes count";
}

}  // namespace
}  // namespace morvidan::testing
