#include "terminal/KeyDecoder.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "terminal/Keys.h"

namespace morvidan {
namespace {

constexpr char escape = '\x1b';
// Longer than any key a terminal sends; a longer run is noise and dropped.
constexpr std::size_t longestSequence = 32;
// A string a terminal sends (a title, a colour, a clipboard's text) longer
// than this never ends as far as keys go: what came is dropped.
constexpr std::size_t longestString = 4096;
// ESC [ M and three bytes: a mouse report in the oldest form.
constexpr std::size_t mouseReportLength = 6;

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) open a
// string that BEL or ESC \ ends.
bool opensString(char byte) { return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X'; }

bool isParameter(unsigned char byte) { return byte >= 0x30 && byte <= 0x3f; }
bool isIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x2f; }
bool isFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7e; }
// The three bytes of a mouse report are 32 or more: an ESC or another control
// among them starts what follows a bare ESC [ M, which is then no report.
bool mouseReportSoFar(std::string_view bytes) {
  for (std::size_t k = 3; k < std::min(bytes.size(), mouseReportLength); ++k) {
    if (static_cast<unsigned char>(bytes[k]) < 0x20) return false;
  }
  return true;
}
bool allDigits(std::string_view bytes) {
  for (char byte : bytes) {
    if (byte < '0' || byte > '9') return false;
  }
  return true;
}

}  // namespace

DecodedCharacter decodeCharacter(std::string_view bytes) {
  std::mbstate_t state{};
  wchar_t character = 0;
  std::size_t length = std::mbrtowc(&character, bytes.data(), bytes.size(), &state);
  if (length == static_cast<std::size_t>(-2)) return {0, 0};
  if (length == static_cast<std::size_t>(-1)) return {-1, 0};
  // A NUL byte decodes with length 0: it is one byte long all the same.
  if (length == 0) length = 1;
  return {static_cast<int>(length), static_cast<char32_t>(character)};
}

KeyDecoder::KeyDecoder(std::vector<KeyDefinition> definitions) : definitions_(std::move(definitions)) {}

void KeyDecoder::feed(std::string_view bytes, std::deque<std::string>& keys) {
  pending_.append(bytes);
  decode(keys);
}

void KeyDecoder::giveUp(std::deque<std::string>& keys) {
  if (pending_.empty()) return;
  std::size_t taken = pending_[0] == escape ? pending_.size() : 1;
  if (pending_ == std::string(1, escape)) keys.emplace_back(1, escape);
  pending_.erase(0, taken);
  decode(keys);
}

void KeyDecoder::decode(std::deque<std::string>& keys) {
  std::size_t position = 0;
  while (position < pending_.size()) {
    Step step = stepAt(std::string_view(pending_).substr(position));
    if (step.outcome == Outcome::needMore) break;
    if (!step.key.empty()) keys.push_back(std::move(step.key));
    position += step.length;
  }
  pending_.erase(0, position);
}

KeyDecoder::Step KeyDecoder::stepAt(std::string_view bytes) const {
  if (bytes[0] == escape) return escapeAt(bytes);
  DecodedCharacter decoded = decodeCharacter(bytes);
  if (decoded.length == 0) return {Outcome::needMore, 0, ""};
  if (decoded.length < 0) return {Outcome::key, 1, ""};
  return {Outcome::key, static_cast<std::size_t>(decoded.length), keyForCharacter(decoded.character)};
}

// ESC [ and ESC O introduce the sequences of cursor, function and keypad
// keys; ESC ESC and one of them is the same key with Alt; a string the
// terminal sends is no key; ESC and anything else is Alt with a character,
// unless the terminal description names it.
KeyDecoder::Step KeyDecoder::escapeAt(std::string_view bytes) const {
  if (bytes.size() < 2) return {Outcome::needMore, 0, ""};
  if (bytes[1] == '[' || bytes[1] == 'O') return namedSequence(bytes);
  if (opensString(bytes[1])) return controlString(bytes);
  if (bytes[1] == escape) {
    if (bytes.size() < 3) return {Outcome::needMore, 0, ""};
    if (bytes[2] != '[' && bytes[2] != 'O') return {Outcome::key, 2, ""};  // Alt with Esc
    Step inner = namedSequence(bytes.substr(1));
    if (inner.outcome == Outcome::key) ++inner.length;
    return inner;
  }
  return altKey(bytes);
}

// A control sequence read whole by its grammar (parameters, intermediates,
// one final byte), then named: the standard forms first, whatever the
// terminal description says, then the description's own names.
KeyDecoder::Step KeyDecoder::namedSequence(std::string_view bytes) const {
  char introducer = bytes[1];
  std::size_t end = 2;
  // The Linux console's F1 to F5: ESC [ [ and a letter.
  bool console = introducer == '[' && bytes.size() > 2 && bytes[2] == '[';
  if (console) ++end;
  if (introducer == '[' && bytes.size() > 2 && bytes[2] == 'M' && mouseReportSoFar(bytes)) {
    if (bytes.size() < mouseReportLength) return {Outcome::needMore, 0, ""};
    return {Outcome::key, mouseReportLength, ""};
  }
  while (end < bytes.size() && end < longestSequence) {
    auto byte = static_cast<unsigned char>(bytes[end]);
    // rxvt's Shift form ends a number with $; a reply's $ comes after a mark or a separator.
    bool rxvtShift = byte == '$' && introducer == '[' && end > 2 && allDigits(bytes.substr(2, end - 2));
    if (console || isFinal(byte) || rxvtShift) {
      std::string_view sequence = bytes.substr(0, end + 1);
      std::string key = keyForSequence(introducer, bytes.substr(2, end - 2), static_cast<char>(byte));
      if (key.empty()) {
        for (const KeyDefinition& definition : definitions_) {
          if (definition.sequence == sequence) key = definition.key;
        }
      }
      return {Outcome::key, end + 1, key};
    }
    // Anything else breaks the sequence off: what was read is dropped and the
    // byte is read again as the start of the next key.
    if (!isParameter(byte) && !isIntermediate(byte)) return {Outcome::key, end, ""};
    ++end;
  }
  if (end < longestSequence) return {Outcome::needMore, 0, ""};
  // Noise: dropped up to its final byte as far as it has come.
  while (end < bytes.size() && (isParameter(bytes[end]) || isIntermediate(bytes[end]))) ++end;
  if (end < bytes.size() && isFinal(bytes[end])) ++end;
  return {Outcome::key, end, ""};
}

// Dropped whole at its end: BEL, ESC \, or the ESC of whatever follows
// where the end was lost.
KeyDecoder::Step KeyDecoder::controlString(std::string_view bytes) const {
  for (std::size_t end = 2; end < bytes.size(); ++end) {
    if (end == longestString) return {Outcome::key, end, ""};
    if (bytes[end] == '\a') return {Outcome::key, end + 1, ""};
    if (bytes[end] != escape) continue;
    if (end + 1 == bytes.size()) break;
    return {Outcome::key, bytes[end + 1] == '\\' ? end + 2 : end, ""};
  }
  return {Outcome::needMore, 0, ""};
}

KeyDecoder::Step KeyDecoder::altKey(std::string_view bytes) const {
  std::size_t longest = 0;
  const KeyDefinition* named = nullptr;
  for (const KeyDefinition& definition : definitions_) {
    std::string_view sequence = definition.sequence;
    if (sequence.size() > bytes.size() && sequence.substr(0, bytes.size()) == bytes) {
      return {Outcome::needMore, 0, ""};
    }
    if (sequence.size() > longest && bytes.substr(0, sequence.size()) == sequence) {
      longest = sequence.size();
      named = &definition;
    }
  }
  if (named != nullptr) return {Outcome::key, longest, named->key};
  DecodedCharacter decoded = decodeCharacter(bytes.substr(1));
  if (decoded.length == 0) return {Outcome::needMore, 0, ""};
  return {Outcome::key, 1 + static_cast<std::size_t>(decoded.length < 0 ? 1 : decoded.length), ""};
}

}  // namespace morvidan
