#include "terminal/KeyDecoder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <deque>
#include <string>
#include <vector>

namespace morvidan {
namespace {

using Keys = std::vector<std::string>;

std::string scan(int code) { return std::string{'\0', static_cast<char>(code)}; }
const std::string up = scan('H');
const std::string right = scan('M');
const std::string esc = "\x1b";

// Shows control bytes and bytes above 127 as \xNN in failure messages.
std::string visible(const std::string& bytes) {
  std::string shown;
  for (unsigned char byte : bytes) {
    if (byte >= 0x20 && byte < 0x7f) {
      shown += static_cast<char>(byte);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      shown += code;
    }
  }
  return shown;
}

// Keys are decoded in the locale's character set: UTF-8 here unless a test says otherwise.
class KeyDecoding : public ::testing::Test {
 protected:
  void SetUp() override { useCharacterSet("C.UTF-8"); }
  void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }
  void useCharacterSet(const char* locale) { ASSERT_NE(std::setlocale(LC_CTYPE, locale), nullptr) << locale; }

  // The keys from the pieces fed one after another, and whether bytes still wait.
  Keys feed(std::initializer_list<std::string> pieces) {
    std::deque<std::string> keys;
    for (const std::string& piece : pieces) decoder.feed(piece, keys);
    return Keys(keys.begin(), keys.end());
  }
  Keys giveUp() {
    std::deque<std::string> keys;
    decoder.giveUp(keys);
    return Keys(keys.begin(), keys.end());
  }

  KeyDecoder decoder;

 private:
  std::string saved_ = std::setlocale(LC_CTYPE, nullptr);
};

TEST_F(KeyDecoding, WholeInputsGiveOneKeyEachOrNone) {
  struct Case {
    std::string bytes;
    Keys keys;
  };
  const Case cases[] = {
      {"a", {"a"}},
      {"\r", {"\r"}},
      {"\n", {"\n"}},  // Ctrl+J: a control character, not Enter
      {"\x7f", {"\b"}},
      {"\x1b[C", {right}},
      {"\x1bOC", {right}},
      {"\x1b[1;5A", {up}},  // Ctrl+Up
      {"\x1b[1;5A\x1b[C", {up, right}},
      {"\x1b\x1b[A", {up}},  // Alt+Up
      {"\x1bOM", {"\r"}},     // keypad Enter
      {"\x1b[[A", {scan(59)}},
      {"\x1bx", {}},  // Alt+x is dropped
      {"\x1bN", {}},
      {"\x1bxb", {"b"}},
      {"\x1b\x1bx", {"x"}},  // Alt+Esc is dropped, the x stays
      {"\x1b\xc3\xa9", {}},  // Alt+é
      {"\x1b[<0;3;4M", {}},  // a mouse report
      {"\x1b[" + std::string(40, '1') + "~b", {"b"}},
      {"\x1b[\xff" "a", {"a"}},  // a sequence broken off
      {"\xc3\xa9", {"\x82"}},
      {"\xff", {}},
      {"\x9b", {}},
      {"\x80", {}},
      {"C\xff" "D", {"C", "D"}},
      {"\xc3" "a", {"a"}},
      {"\xe2\x82" "b", {"b"}},
      {"\xe2\x82\xac", {}},  // the euro sign is no glyph of the code page
  };
  for (const Case& c : cases) {
    KeyDecoder fresh;
    std::deque<std::string> keys;
    fresh.feed(c.bytes, keys);
    EXPECT_EQ(Keys(keys.begin(), keys.end()), c.keys) << visible(c.bytes);
    EXPECT_FALSE(fresh.waiting()) << visible(c.bytes);
  }
}

TEST_F(KeyDecoding, TheRestOfAKeyInALaterReadCompletesIt) {
  struct Case {
    std::string first, second;
    Keys keys;
  };
  const Case cases[] = {
      {"\x1b", "[C", {right}},     {"\x1b[", "C", {right}},      {"\x1b[1;", "5A", {up}},
      {"\x1b", "O", {}},           {"\xc3", "\xa9", {"\x82"}},   {"\xe2\x99", "\xa6", {"\x04"}},
      {"\x1b\x1b", "[A", {up}},    {"\x1b", "x", {}},
  };
  for (const Case& c : cases) {
    KeyDecoder fresh;
    std::deque<std::string> keys;
    fresh.feed(c.first, keys);
    EXPECT_TRUE(keys.empty()) << visible(c.first);
    EXPECT_TRUE(fresh.waiting()) << visible(c.first);
    fresh.feed(c.second, keys);
    EXPECT_EQ(Keys(keys.begin(), keys.end()), c.keys) << visible(c.first + c.second);
  }
}

TEST_F(KeyDecoding, WhatNeverGetsItsRestIsEscAloneOrDropped) {
  struct Case {
    std::string bytes;
    Keys keys;
  };
  const Case cases[] = {
      {"\x1b", {esc}}, {"\x1b[", {}}, {"\x1b[1;5", {}}, {"\x1bO", {}}, {"\x1b\x1b", {}},
      {"\xc3", {}},    {"\xe2\x82", {}}, {"\x1b\xc3", {}},
  };
  for (const Case& c : cases) {
    KeyDecoder fresh;
    std::deque<std::string> keys;
    fresh.feed(c.bytes, keys);
    ASSERT_TRUE(fresh.waiting()) << visible(c.bytes);
    fresh.giveUp(keys);
    EXPECT_EQ(Keys(keys.begin(), keys.end()), c.keys) << visible(c.bytes);
    EXPECT_FALSE(fresh.waiting()) << visible(c.bytes);
  }
}

// Reports and replies a terminal sends unasked (left in a mode by another
// program, or answering one): none reaches the game, whole or cut into
// pieces however small, and the key after it is read as itself.
TEST_F(KeyDecoding, TerminalReportsAndStringsAreDroppedWhole) {
  const std::string reports[] = {
      "\x1b[M !N",                      // a click in the oldest mouse form: N would end the game
      "\x1b[M`\xff\xc3",              // its wheel, far right, bytes that are no character
      "\x1b[<0;3;4M",                   // the SGR mouse form
      "\x1b[<64;120;40m",
      "\x1b[32;1;5M",                   // the urxvt mouse form
      "\x1b[24;80R",                    // the cursor's place
      "\x1b[?62;22c",                   // the device attributes
      "\x1b[?1;2$y",                    // a mode's state
      "\x1b]11;rgb:0000/0000/0000\a",  // a colour, ended by BEL
      "\x1b]0;title N\x1b\\",        // a title, ended by ST
      "\x1bP1$r0m\x1b\\",            // a DCS reply
      "\x1bP>|xterm(390)\a",
      "\x1b_Gi=1;OK\x1b\\",          // APC: a picture protocol's answer
      "\x1b^private N\x1b\\",        // PM
      "\x1bXstring N\x1b\\",         // SOS
      "\x1bOP",                          // F1 in the SS3 form is a key; its pair below is not
  };
  for (const std::string& report : reports) {
    bool isKey = report == "\x1bOP";
    for (std::size_t piece : {report.size(), std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
      KeyDecoder fresh;
      std::deque<std::string> keys;
      for (std::size_t at = 0; at < report.size(); at += piece) fresh.feed(report.substr(at, piece), keys);
      fresh.feed("y", keys);
      Keys expected = isKey ? Keys{scan(59), "y"} : Keys{"y"};
      EXPECT_EQ(Keys(keys.begin(), keys.end()), expected) << visible(report) << " in pieces of " << piece;
      EXPECT_FALSE(fresh.waiting()) << visible(report);
    }
  }
}

TEST_F(KeyDecoding, AStringWithoutItsEndIsDroppedWhenTheNextSequenceStartsOrTimeOrLengthRunsOut) {
  EXPECT_EQ(feed({"\x1b]0;cut title N", "\x1b[C", "y"}), (Keys{right, "y"}));
  EXPECT_EQ(feed({"\x1bPno end N"}), Keys{});
  EXPECT_TRUE(decoder.waiting());
  EXPECT_EQ(giveUp(), Keys{});
  EXPECT_FALSE(decoder.waiting());
  EXPECT_EQ(feed({"\x1b[M !"}), Keys{});  // a mouse report cut short
  EXPECT_EQ(giveUp(), Keys{});
  EXPECT_EQ(feed({"N"}), Keys{"N"});
  // A bare ESC [ M followed by a key is no mouse report: the key stays whole.
  Keys beforeKey = feed({"\x1b[M", "\x1b[C"});
  ASSERT_FALSE(beforeKey.empty());
  EXPECT_EQ(beforeKey.back(), right);
  EXPECT_FALSE(decoder.waiting());
  // A string that runs on and on is cut off at a bound: what comes after it
  // counts again, and the bytes waiting stay bounded all the while.
  std::string endless = "\x1b]52;c;" + std::string(5000, 'N');
  std::deque<std::string> keys;
  for (char byte : endless) {
    decoder.feed(std::string(1, byte), keys);
    ASSERT_LE(keys.size(), 5000U - 4096U + 8U);
  }
  EXPECT_GT(keys.size(), 0U);
  EXPECT_LT(keys.size(), 1000U);
}

TEST_F(KeyDecoding, KeysAfterAGivenUpEscAreReadAfresh) {
  EXPECT_EQ(feed({"\x1b"}), Keys{});
  EXPECT_EQ(giveUp(), Keys{esc});
  EXPECT_EQ(feed({"x", "\x1b[C"}), (Keys{"x", right}));
}

TEST_F(KeyDecoding, TheTerminalDescriptionNamesWhatTheStandardFormsDoNot) {
  // A VT52-like terminal's up arrow, and a description naming a number that
  // the standard forms leave out; the standard right arrow stays itself.
  decoder = KeyDecoder({{"\x1b" "A", up}, {"\x1b[25~", scan(61)}, {"\x1b[C", scan(59)}});
  EXPECT_EQ(feed({"\x1b" "A"}), Keys{up});
  EXPECT_EQ(feed({"\x1b", "A"}), Keys{up});
  EXPECT_EQ(feed({"\x1b[25~"}), Keys{scan(61)});
  EXPECT_EQ(feed({"\x1b[C"}), Keys{right});
  EXPECT_EQ(feed({"\x1b" "B"}), Keys{});
}

TEST_F(KeyDecoding, BytesOutsideAsciiAreNoCharactersInTheCLocale) {
  useCharacterSet("C");
  EXPECT_EQ(feed({"\xe9" "a\xc3\xa9" "b"}), (Keys{"a", "b"}));
  EXPECT_FALSE(decoder.waiting());
}

}  // namespace
}  // namespace morvidan
