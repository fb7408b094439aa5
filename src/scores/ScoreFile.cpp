#include <array>
#include <set>
#include <string_view>
#include <utility>

#include "scores/Scores.h"

namespace morvidan {

namespace {

struct DefaultEntry {
  const char* name;
  float score;
};

constexpr std::array<DefaultEntry, tableSize> defaultTable{{
    {"VOREN", 20000},
    {"TALI", 18000},
    {"MURO", 15000},
    {"ISKA", 13000},
    {"PELO", 10000},
}};

constexpr std::size_t packedLength = 4;

// Scores first, then every name's characters, each weighed by its position
// (1 for the first), all added one by one in single precision.
float checkValue(const ScoreTable& table) {
  float check = 0;
  for (int i = 1; i <= tableSize; ++i) check += unpackScore(table.scorePacked[i]);
  for (int i = 1; i <= tableSize; ++i) {
    float position = 0;
    for (unsigned char code : table.scoreNames[i]) {
      position += 1;
      check += static_cast<float>(code) * position;
    }
  }
  return check;
}

bool checkHolds(const ScoreTable& table) { return checkValue(table) == unpackScore(table.scorePacked[checkSlot]); }

// The six records exactly as saveScores writes them: quote, name, quote comma
// quote, the four packed bytes as they stand, quote, 13, 10. Taking the packed
// bytes raw brings back every score and every name the game can store, which
// the field rules cannot (they drop byte 0 and stop at a quote or a byte 26).
// A name may itself hold the bytes of a record's end, so every split of the
// file into six such records is tried, and only one whose check holds is
// taken; the file is otherwise left to the field rules.
class LayoutReader {
 public:
  explicit LayoutReader(std::string_view bytes) : bytes_(bytes) {}

  bool read(ScoreTable& table) {
    if (bytes_.size() > checkSlot * (recordOverhead + longestName)) return false;
    if (search(1, 0) != Outcome::accepted) return false;
    fill(table);
    return true;
  }

 private:
  enum class Outcome { noRecords, checkFails, accepted };
  static constexpr std::size_t recordOverhead = 11;
  static constexpr std::size_t longestName = 255;
  // Bounds the search on a file built to have very many splits.
  static constexpr long searchSteps = 1'000'000;

  Outcome search(int record, std::size_t start) {
    if (record > checkSlot) return start == bytes_.size() ? completeSplit() : Outcome::noRecords;
    if (start >= bytes_.size() || bytes_[start] != '"' || deadEnds_.contains({record, start})) return Outcome::noRecords;
    Outcome found = Outcome::noRecords;
    for (std::size_t length = 0; length <= longestName && start + recordOverhead + length <= bytes_.size(); ++length) {
      if (--stepsLeft_ < 0) return Outcome::noRecords;
      if (!recordAt(start, length)) continue;
      nameLengths_[record] = length;
      Outcome outcome = search(record + 1, start + recordOverhead + length);
      if (outcome == Outcome::accepted) return outcome;
      if (outcome == Outcome::checkFails) found = outcome;
    }
    if (found == Outcome::noRecords) deadEnds_.insert({record, start});
    return found;
  }

  Outcome completeSplit() const {
    ScoreTable candidate;
    fill(candidate);
    return checkHolds(candidate) ? Outcome::accepted : Outcome::checkFails;
  }

  bool recordAt(std::size_t start, std::size_t length) const {
    std::size_t tail = start + 1 + length;
    return bytes_.substr(tail, 3) == "\",\"" && bytes_[tail + 7] == '"' && bytes_[tail + 8] == 13 &&
           bytes_[tail + 9] == 10;
  }

  void fill(ScoreTable& table) const {
    std::size_t start = 0;
    for (int i = 1; i <= checkSlot; ++i) {
      std::size_t length = nameLengths_[i];
      table.scoreNames[i] = std::string(bytes_.substr(start + 1, length));
      table.scorePacked[i] = std::string(bytes_.substr(start + length + 4, packedLength));
      table.scoreValues[i] = unpackScore(table.scorePacked[i]);
      start += recordOverhead + length;
    }
  }

  std::string_view bytes_;
  std::array<std::size_t, checkSlot + 1> nameLengths_{};
  // Places from which the rest of the file splits into no records at all.
  std::set<std::pair<int, std::size_t>> deadEnds_;
  long stepsLeft_ = searchSteps;
};

// Any other file is read field by field; the zero bytes that the field rules
// dropped from the top of a small score are put back.
void readByFields(SequentialFile& file, ScoreTable& table) {
  for (int i = 1; i <= checkSlot; ++i) {
    table.scoreNames[i] = file.readField();
    std::string packed = file.readField();
    if (packed.size() < packedLength) packed.resize(packedLength, '\0');
    table.scorePacked[i] = std::move(packed);
    table.scoreValues[i] = unpackScore(table.scorePacked[i]);
  }
}

void readTable(Game& game) {
  SequentialFile& file = game.console.file();
  file.openForReading(scoreFileName);
  LayoutReader layout(file.unreadBytes());
  if (!layout.read(game.state.scores)) readByFields(file, game.state.scores);
  file.closeFile();
}

void putDefaultTable(ScoreTable& table) {
  for (int i = 1; i <= tableSize; ++i) {
    table.scoreNames[i] = defaultTable[i - 1].name;
    table.scoreValues[i] = defaultTable[i - 1].score;
  }
}

// Packed before the file is opened, so that a score that cannot be packed
// fails without a file half written.
void packTable(ScoreTable& table) {
  for (int i = 1; i <= tableSize; ++i) table.scorePacked[i] = packScore(table.scoreValues[i]);
  table.scoreNames[checkSlot] = "";
  table.scorePacked[checkSlot] = packScore(checkValue(table));
}

void writeTable(SequentialFile& file, const ScoreTable& table) {
  file.openForWriting(scoreFileName);
  for (int k = 1; k <= checkSlot; ++k) file.writeRecord(table.scoreNames[k], table.scorePacked[k]);
  file.closeFile();
}

// The default table was just written. When it does not come back intact the
// file system is at fault, and writing it again would go round for ever.
void readBackDefaults(Game& game) {
  try {
    readTable(game);
  } catch (const RuntimeError&) {
    raise(ErrorCode::deviceIOError, "loadScores");
  }
  if (!checkHolds(game.state.scores)) raise(ErrorCode::deviceIOError, "verifyScores");
}

}  // namespace

void loadScores(Game& game) {
  readTable(game);
  verifyScores(game);
}

void verifyScores(Game& game) {
  if (checkHolds(game.state.scores)) return;
  saveScores(game);
}

void saveScores(Game& game) {
  SequentialFile& file = game.console.file();
  ScoreTable& table = game.state.scores;
  // A read that failed part-way leaves the file open. A file being written
  // never is: its failures drop the new file, so nothing half written is kept.
  if (file.isOpen()) file.abandonFile();
  bool recovering = game.state.firstLoad == 1;
  if (recovering) putDefaultTable(table);
  packTable(table);
  writeTable(file, table);
  if (recovering) readBackDefaults(game);
}

}  // namespace morvidan
