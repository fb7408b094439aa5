/*
 * Turns an Event into one line of text and back. formatEvent and appendEvent write the line;
 * parseEvent cuts it into words and picks a parser by the first one, and each parser checks the
 * number of words before it uses the rest. A parser fills the Event it is handed and, on failure,
 * leaves a reason in the caller's LineError. File bytes travel as hex and failure words with %
 * escapes, so a space can only separate words. The two directions mirror each other: a change to
 * what one writes needs the same change in what the other accepts.
 */
#include "recording/Format.h"

#include <array>
#include <charconv>
#include <algorithm>
#include <cmath>

#include "console/KeyCodes.h"
#include "console/RuntimeError.h"
#include "recording/Numbers.h"

namespace morvidan::recording {

namespace {

constexpr char hexDigits[] = "0123456789abcdef";
// The bound itself is refused: a clock reading must stay below it, so 86399.99 passes and 86400
// does not.
constexpr double secondsPerDay = 86400.0;
// Far beyond any run, small enough for every sum the replay makes.
constexpr double latestKeySeconds = 1e9;
// Limits the end line's money in both directions, below zero as well as above.
constexpr long long mostMoney = 1'000'000'000'000;
// Tied to an enumerator of ErrorCode: an error code with a higher number would be refused when its
// line is read back.
constexpr int lastErrorNumber = static_cast<int>(ErrorCode::outOfStringSpace);

struct NamedKey {
  std::string_view word;
  std::string key;
};

// The four arrows must stay first, since isArrowKey looks at entries 0 to 3 only. The table is
// built at the first call, as its keys are strings made at run time.
const std::array<NamedKey, 9>& namedKeys() {
  static const std::array<NamedKey, 9> named{{
      {"up", extendedKey(scanCode::up)},
      {"down", extendedKey(scanCode::down)},
      {"left", extendedKey(scanCode::left)},
      {"right", extendedKey(scanCode::right)},
      {"space", " "},
      {"enter", "\r"},
      {"esc", "\x1b"},
      {"backspace", "\b"},
      {"tab", "\t"},
  }};
  return named;
}

// Must hold each operation word that RecordingFiles notes, "lock-wait" included; parseFile refuses
// a line with any other.
constexpr std::array<std::string_view, 8> fileOperations{"lock-wait", "lock",  "keep-damaged", "create",
                                                         "write",     "flush", "close",        "commit"};

// Space is left out, so text made of these bytes stays one word on the line. Taking the byte
// unsigned keeps those above 127 from turning negative and passing as small.
bool plainByte(unsigned char byte) { return byte > ' ' && byte < 0x7f; }

std::string hex(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    text += hexDigits[byte >> 4];
    text += hexDigits[byte & 15];
  }
  return text;
}

// Both cases are read although only small letters are written; -1 stands for a character that is
// no hex digit.
int hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// Refuses an odd number of digits, as half a byte has no meaning; empty text gives empty bytes,
// not a failure.
std::optional<std::string> unhex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t at = 0; at < text.size(); at += 2) {
    int high = hexValue(text[at]);
    int low = hexValue(text[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

// Words of plain bytes; any other byte, and %, as % and two hex digits.
std::string escaped(std::string_view text) {
  std::string word;
  for (unsigned char byte : text) {
    // The % sign is escaped too, or unescaped could not tell it from the start of an escape: "5%
    // left" becomes "5%25%20left".
    if (plainByte(byte) && byte != '%') {
      word += static_cast<char>(byte);
    } else {
      word += '%';
      word += hexDigits[byte >> 4];
      word += hexDigits[byte & 15];
    }
  }
  return word;
}

std::optional<std::string> unescaped(std::string_view word) {
  std::string text;
  for (std::size_t at = 0; at < word.size(); ++at) {
    if (word[at] != '%') {
      text += word[at];
      continue;
    }
    // Both digits must lie inside the word: in "a%4" the sign is at 1, and 1 + 2 reaches the size
    // 3, so it is refused.
    if (at + 2 >= word.size()) return std::nullopt;
    int high = hexValue(word[at + 1]);
    int low = hexValue(word[at + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    text += static_cast<char>(high * 16 + low);
    at += 2;
  }
  return text;
}

// Whole milliseconds, as a reader rounds them: no floating-point text needed.
void appendSeconds(std::string& line, double value) {
  // Rounding comes before the split, so a carry reaches the whole seconds: 12.9996 becomes 13000
  // milliseconds and is written "13.000". A negative time is written as zero.
  const long long milliseconds = std::llround(std::max(value, 0.0) * 1000);
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, milliseconds / 1000).ptr;
  // All three places are written, zeros too: 3046 milliseconds leave 46 here and give "3.046", not
  // "3.46".
  const int fraction = static_cast<int>(milliseconds % 1000);
  *end++ = '.';
  *end++ = static_cast<char>('0' + fraction / 100);
  *end++ = static_cast<char>('0' + fraction / 10 % 10);
  *end++ = static_cast<char>('0' + fraction % 10);
  line.append(digits, end);
}

std::string outcome(const Event& event) {
  if (!event.error) return "ok";
  // Without a detail the third word is left out altogether, which Words::result accepts.
  return "fail " + std::to_string(*event.error) + (event.detail.empty() ? "" : " " + escaped(event.detail));
}

// More than any line kind has, so that a line with too many words is seen.
constexpr std::size_t mostWords = 6;

// The words are views into the line, so the line must outlive them.
struct LineWords {
  std::array<std::string_view, mostWords> words;
  std::size_t count = 0;
};

LineWords wordsOf(std::string_view line) {
  LineWords found;
  std::size_t at = 0;
  // Stops at the sixth word and ignores what follows; the count of six is already too high for
  // every parser, so a longer line is still refused.
  while (at < line.size() && found.count < mostWords) {
    while (at < line.size() && line[at] == ' ') ++at;
    std::size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    // After trailing spaces there is nothing between at and end, so no empty word is stored.
    if (end > at) found.words[found.count++] = line.substr(at, end - at);
    at = end;
  }
  return found;
}

template <typename Number>
std::optional<Number> whole(std::string_view word) {
  Number value{};
  auto result = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up: "12x" stops at the x and is refused, as is a number too large
  // for the type.
  if (result.ec != std::errc{} || result.ptr != word.data() + word.size()) return std::nullopt;
  return value;
}

// Digits with at most one point, optionally an exponent, as %.17g writes
// them; no sign, no infinity, no hex.
std::optional<double> decimal(std::string_view word) {
  constexpr std::size_t longestNumber = 40;
  if (word.empty() || word.size() > longestNumber) return std::nullopt;
  if (word.find_first_not_of("0123456789.e+-") != std::string_view::npos) return std::nullopt;
  // A first character that must be a digit shuts out signs and forms such as ".5"; the set above
  // lets + and - through for the exponent.
  if (word[0] < '0' || word[0] > '9') return std::nullopt;
  return decimalValue(std::string(word));
}

// Reads a line's words; the first failure is kept as the reason.
class Words {
 public:
  Words(std::string_view line, LineError& error) : words_(wordsOf(line)), error_(error) {}

  std::size_t size() const { return words_.count; }
  // Not checked against size(): a slot below mostWords that the line did not fill gives an empty
  // word.
  std::string_view operator[](std::size_t at) const { return words_.words[at]; }
  // Returns false so that a parser can give its reason and leave in one statement.
  bool fail(std::string reason) {
    error_.reason = std::move(reason);
    return false;
  }
  bool count(std::size_t least, std::size_t most, const char* shape) {
    if (size() >= least && size() <= most) return true;
    return fail(std::string("a ") + std::string(words_.words[0]) + " line is " + shape);
  }
  // A missing count leaves the event's own default of 1, which is why formatEvent may omit it. The
  // upper limit is the one the Writer keeps to when it joins equal events.
  bool run(std::size_t at, std::uint64_t& count) {
    if (at >= size()) return true;
    auto value = whole<std::uint64_t>(words_.words[at]);
    if (!value || *value < 1 || *value > longestRun) return fail("a count from 1 to " + std::to_string(longestRun));
    count = *value;
    return true;
  }
  // ok, or fail with an error number and its words.
  bool result(std::size_t at, Event& event) {
    if ((*this)[at] == "ok" && size() == at + 1) return true;
    if ((*this)[at] != "fail" || size() < at + 2 || size() > at + 3) {
      return fail("a file's result is ok, or fail with an error number and its words");
    }
    auto code = whole<int>((*this)[at + 1]);
    if (!code || *code < 0 || *code > lastErrorNumber) return fail("an error number from 0 to " + std::to_string(lastErrorNumber));
    event.error = *code;
    if (size() == at + 3) {
      auto detail = unescaped((*this)[at + 2]);
      if (!detail) return fail("a failure's words with a % not followed by two hex digits");
      event.detail = *detail;
    }
    return true;
  }

 private:
  LineWords words_;
  LineError& error_;
};

bool parseClock(Words& words, Event& event) {
  if (!words.count(2, 3, "clock READING [COUNT]")) return false;
  auto reading = decimal(words[1]);
  if (!reading || *reading < 0 || *reading >= secondsPerDay) return words.fail("a clock reading from 0 to 86400");
  event.value = *reading;
  return words.run(2, event.count);
}

bool parseKey(Words& words, Event& event) {
  if (!words.count(3, 3, "key SECONDS KEY")) return false;
  auto at = decimal(words[1]);
  if (!at || *at < 0 || *at > latestKeySeconds) return words.fail("a key's seconds from 0 on");
  auto key = keyOfWord(words[2]);
  if (!key) return words.fail("a key named as this format names keys");
  // Kept in milliseconds, as they are written.
  event.value = std::round(*at * 1000) / 1000;
  event.text = *key;
  return true;
}

bool parseNone(Words& words, Event& event) { return words.count(1, 2, "none [COUNT]") && words.run(1, event.count); }

bool parseRead(Words& words, Event& event) {
  if (!words.count(2, 4, "read ok [HEX] or read fail NUMBER [WORDS]")) return false;
  if (words[1] == "ok" && words.size() <= 3) {
    // An empty file is written as "read ok" with no third word; the event's text is then left
    // empty.
    if (words.size() == 2) return true;
    auto bytes = unhex(words[2]);
    if (!bytes) return words.fail("a file's bytes as pairs of hex digits");
    event.text = *bytes;
    return true;
  }
  // Also takes "ok" with four words, which result refuses because "ok" must be the last word.
  return words.result(1, event);
}

bool parseFile(Words& words, Event& event) {
  if (!words.count(3, 5, "file OPERATION ok or file OPERATION fail NUMBER [WORDS]")) return false;
  bool known = false;
  for (std::string_view operation : fileOperations) known = known || operation == words[1];
  if (!known) return words.fail("an unknown file operation");
  event.text = std::string(words[1]);
  return words.result(2, event);
}

bool parseEnd(Words& words, Event& event) {
  if (!words.count(3, 3, "end HOW MONEY")) return false;
  bool known = false;
  for (std::string_view how : endWords) known = known || how == words[1];
  if (!known) return words.fail("a game ends by win, bankrupt or escape");
  auto money = whole<long long>(words[2]);
  if (!money || *money < -mostMoney || *money > mostMoney) return words.fail("money as a whole number");
  event.text = std::string(words[1]);
  event.money = *money;
  return true;
}

}  // namespace

// A key, the line of every step, is put together in place: no text of its own.
void appendEvent(std::string& line, const Event& event) {
  // Keys are handled here and the other kinds in formatEvent, which sends keys back to this
  // function. Each kind must be written by one of the two, or they would call each other without
  // end.
  if (event.kind != Event::Kind::key) {
    line += formatEvent(event);
    return;
  }
  line += "key ";
  appendSeconds(line, event.value);
  line += ' ';
  appendKeyWord(line, event.text);
}

std::string formatEvent(const Event& event) {
  auto counted = [&event](std::string line) {
    return event.count == 1 ? line : line + " " + std::to_string(event.count);
  };
  switch (event.kind) {
    // The reading is written with all its digits, unlike a key's time, so that it reads back as
    // the very same number: 100.5 taken three times gives "clock 100.5 3".
    case Event::Kind::clock: return counted("clock " + decimalText(event.value));
    case Event::Kind::key: {
      std::string line;
      appendEvent(line, event);
      return line;
    }
    case Event::Kind::none: return counted("none");
    case Event::Kind::read:
      if (event.error) return "read " + outcome(event);
      return event.text.empty() ? "read ok" : "read ok " + hex(event.text);
    case Event::Kind::file: return "file " + event.text + " " + outcome(event);
    case Event::Kind::end: return "end " + event.text + " " + std::to_string(event.money);
  }
  return {};
}

std::optional<Event> parseEvent(std::string_view line, LineError& error) {
  // Checked before the split, so the parsers meet only printable characters and spaces. Reader has
  // checked its lines already, but this function can be called without it.
  for (unsigned char character : line) {
    if (character < ' ' || character > '~') {
      error.reason = "a byte that is not plain text";
      return std::nullopt;
    }
  }
  Words words(line, error);
  if (words.size() == 0) {
    error.reason = "an empty line";
    return std::nullopt;
  }
  Event event;
  // Stays false for an unknown kind, so that case and a parser's failure leave by the same return.
  bool read = false;
  const std::string_view kind = words[0];
  if (kind == "clock") {
    event.kind = Event::Kind::clock;
    read = parseClock(words, event);
  } else if (kind == "key") {
    event.kind = Event::Kind::key;
    read = parseKey(words, event);
  } else if (kind == "none") {
    event.kind = Event::Kind::none;
    read = parseNone(words, event);
  } else if (kind == "read") {
    event.kind = Event::Kind::read;
    read = parseRead(words, event);
  } else if (kind == "file") {
    event.kind = Event::Kind::file;
    read = parseFile(words, event);
  } else if (kind == "end") {
    event.kind = Event::Kind::end;
    read = parseEnd(words, event);
  } else {
    error.reason = "no event of this kind";
  }
  if (!read) return std::nullopt;
  return event;
}

// Tries the names first, then the byte itself, then # and hex. The byte 1 becomes "#01"; the key #
// is a plain byte and is written as itself.
void appendKeyWord(std::string& line, std::string_view key) {
  for (const NamedKey& named : namedKeys()) {
    if (named.key == key) {
      line += named.word;
      return;
    }
  }
  if (key.size() == 1 && plainByte(static_cast<unsigned char>(key[0]))) {
    line += key;
    return;
  }
  line += '#';
  line += hex(key);
}

std::string keyWord(std::string_view key) {
  std::string word;
  appendKeyWord(word, key);
  return word;
}

std::optional<std::string> keyOfWord(std::string_view word) {
  for (const NamedKey& named : namedKeys()) {
    if (named.word == word) return named.key;
  }
  // Must come before the test for #, so that a lone "#" is read as that key and not as hex with no
  // digits.
  if (word.size() == 1 && plainByte(static_cast<unsigned char>(word[0]))) return std::string(word);
  if (word.size() < 2 || word[0] != '#') return std::nullopt;
  // Hex is accepted for a key that has a shorter word as well: "#61" gives the same key as "a".
  auto bytes = unhex(word.substr(1));
  // One byte, or the byte 0 and a scan code: what pollKey gives.
  if (!bytes || bytes->empty() || bytes->size() > 2) return std::nullopt;
  if (bytes->size() == 2 && (*bytes)[0] != '\0') return std::nullopt;
  return bytes;
}

bool isArrowKey(std::string_view key) {
  for (std::size_t at = 0; at < 4; ++at) {
    if (namedKeys()[at].key == key) return true;
  }
  return false;
}

}  // namespace morvidan::recording
