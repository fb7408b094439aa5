#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "console/MemoryFiles.h"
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

// A record of the file as it stands: a name and the bytes of a packed score.
struct Record {
  std::string name;
  std::string packed;
  bool operator==(const Record&) const = default;
};
// The five entries' records, then the check record.
constexpr std::size_t recordCount = tableSize + 1;
using Records = std::array<Record, recordCount>;

constexpr double packLimit = 2147483648.0;
// The most a new entry brings to the check value: a score below 2^24 (a game
// ends at 10000), and a name of at most 9 keys of at most two bytes each.
constexpr double newEntryScore = 16777216.0;
constexpr double newEntryName = 255.0 * (18 * 19 / 2);

double nameWeight(std::string_view name) {
  double weight = 0;
  double position = 0;
  for (unsigned char code : name) weight += static_cast<double>(code) * ++position;
  return weight;
}

// Whatever entries later games put into the table, its check value can be
// packed: an entry comes in only in place of another, and weighs no more
// than the larger of that one's weight and the most a new entry weighs, so
// the check stays within the sum of these over the five, which this bounds.
bool roomForNewEntries(const Records& records) {
  double bound = 0;
  for (int i = 0; i < tableSize; ++i) {
    bound += std::max(std::abs(static_cast<double>(unpackScore(records[i].packed))), newEntryScore);
    bound += std::max(nameWeight(records[i].name), newEntryName);
  }
  return bound < packLimit;
}

// Scores first, then every name's characters, each weighed by its position
// (1 for the first), all added one by one in single precision.
float checkValue(const Records& records) {
  float check = 0;
  for (int i = 0; i < tableSize; ++i) check += unpackScore(records[i].packed);
  for (int i = 0; i < tableSize; ++i) {
    float position = 0;
    for (unsigned char code : records[i].name) {
      position += 1;
      check += static_cast<float>(code) * position;
    }
  }
  return check;
}

// A stored score that single precision does not hold exactly would be
// written back altered, or could not be packed at all (2147483647 reads as
// 2^31): such a file is damaged, not a table to break every later save.
bool packable(std::string_view packed) {
  float score = unpackScore(packed);
  return score >= -packLimit && score < packLimit && packScore(score) == packed.substr(0, packedLength);
}

// The check value holds, every score can be written back as it was read
// (the table keeps the scores alone, and packing them again gives these
// bytes), and every table a save makes of it can be written too.
bool tableHolds(const Records& records) {
  for (int i = 0; i < tableSize; ++i) {
    if (!packable(records[i].packed)) return false;
  }
  return roomForNewEntries(records) && checkValue(records) == unpackScore(records[tableSize].packed);
}

void takeRecords(ScoreTable& table, const Records& records) {
  for (int i = 0; i < tableSize; ++i) table.entries[i] = {records[i].name, unpackScore(records[i].packed)};
  table.checkRecord = {records[tableSize].name, unpackScore(records[tableSize].packed)};
}

// Packed before the file is opened, so that a score that cannot be packed
// fails without a file half written.
Records recordsOf(const ScoreTable& table) {
  Records records;
  for (int i = 0; i < tableSize; ++i) records[i] = {table.entries[i].name, packScore(table.entries[i].score)};
  records[tableSize] = {"", packScore(checkValue(records))};
  return records;
}

// The six records exactly as saveScores writes them: quote, name, quote comma
// quote, the four packed bytes as they stand, quote, 13, 10. Taking the packed
// bytes raw brings back every score and every name the game can store, which
// the field rules cannot (they drop byte 0 and stop at a quote or a byte 26).
// A name may itself hold the bytes of a record's end, so every split of the
// file's start into six such records is tried, and only one whose check
// holds is taken, whatever follows it (a line end, a byte 26, anything); the
// file is otherwise left to the field rules.
class LayoutReader {
 public:
  explicit LayoutReader(std::string_view bytes)
      : bytes_(bytes.substr(0, std::min(bytes.size(), recordCount * (recordOverhead + longestName)))) {}

  bool read(Records& records) {
    if (search(0, 0) != Outcome::accepted) return false;
    fill(records);
    return true;
  }
  // The bytes of the six records read.
  std::size_t length() const {
    std::size_t total = 0;
    for (std::size_t name : nameLengths_) total += recordOverhead + name;
    return total;
  }

 private:
  enum class Outcome { noRecords, checkFails, accepted };
  static constexpr std::size_t recordOverhead = 11;
  static constexpr std::size_t longestName = 255;
  // Bounds the search on a file built to have very many splits.
  static constexpr long searchSteps = 1'000'000;

  Outcome search(std::size_t record, std::size_t start) {
    if (record == recordCount) return completeSplit();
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
    Records candidate;
    fill(candidate);
    return tableHolds(candidate) ? Outcome::accepted : Outcome::checkFails;
  }

  bool recordAt(std::size_t start, std::size_t length) const {
    std::size_t tail = start + 1 + length;
    return bytes_.substr(tail, 3) == "\",\"" && bytes_[tail + 7] == '"' && bytes_[tail + 8] == 13 &&
           bytes_[tail + 9] == 10;
  }

  void fill(Records& records) const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < recordCount; ++i) {
      std::size_t length = nameLengths_[i];
      records[i] = {std::string(bytes_.substr(start + 1, length)),
                    std::string(bytes_.substr(start + length + 4, packedLength))};
      start += recordOverhead + length;
    }
  }

  std::string_view bytes_;
  std::array<std::size_t, recordCount> nameLengths_{};
  // Places from which the rest of the file splits into no records at all.
  std::set<std::pair<std::size_t, std::size_t>> deadEnds_;
  long stepsLeft_ = searchSteps;
};

// Any other file is read field by field; the zero bytes that the field rules
// dropped from the top of a small score are put back.
void readByFields(SequentialFile& file, Records& records) {
  for (Record& record : records) {
    record.name = file.readField();
    record.packed = file.readField();
    if (record.packed.size() < packedLength) record.packed.resize(packedLength, '\0');
  }
}

// The records at the start of the bytes not yet read; how many bytes the
// whole-layout reader took, 0 where the field rules read them.
std::size_t readRecords(SequentialFile& file, Records& records) {
  LayoutReader layout(file.unreadBytes());
  if (layout.read(records)) return layout.length();
  readByFields(file, records);
  return 0;
}

// The table on disk into the game's; whether its check holds.
bool readTable(Game& game) {
  SequentialFile& file = game.console.file();
  file.openForReading(scoreFileName);
  Records records;
  readRecords(file, records);
  file.closeFile();
  takeRecords(game.state.scores, records);
  return tableHolds(records);
}

void putDefaultTable(ScoreTable& table) {
  for (int i = 0; i < tableSize; ++i) table.entries[i] = {defaultTable[i].name, defaultTable[i].score};
}

void writeTable(SequentialFile& file, const ScoreTable& table) {
  const Records records = recordsOf(table);
  file.openForWriting(scoreFileName);
  for (const Record& record : records) file.writeRecord(record.name, record.packed);
  file.closeFile();
}

// The default table was just written. When it does not come back intact the
// file system is at fault, and writing it again would go round for ever.
void readBackDefaults(Game& game) {
  bool holds = false;
  try {
    holds = readTable(game);
  } catch (const RuntimeError&) {
    raise(ErrorCode::deviceIOError, "loadScores");
  }
  if (!holds) raise(ErrorCode::deviceIOError, "verifyScores");
}

// Held from the reading of the table on disk to the end of its writing, so
// that no other game's save comes between the two.
class TableLock {
 public:
  explicit TableLock(SequentialFile& file) : file_(file) { file_.lockFile(scoreFileName); }
  ~TableLock() { file_.unlockFile(); }
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;

 private:
  SequentialFile& file_;
};

enum class OnDisk { missing, damaged, sound };

// The table on disk as it is now. Only a file that was read and found wanting
// is damaged: one that cannot be read at all is an error, and stays as it is.
OnDisk readAgain(SequentialFile& file, ScoreTable& table) {
  try {
    file.openForReading(scoreFileName);
  } catch (const RuntimeError& error) {
    if (error.code() != ErrorCode::fileNotFound) throw;
    return OnDisk::missing;
  }
  Records records;
  try {
    readRecords(file, records);
  } catch (const RuntimeError&) {
    file.abandonFile();
    return OnDisk::damaged;
  }
  file.closeFile();
  takeRecords(table, records);
  return tableHolds(records) ? OnDisk::sound : OnDisk::damaged;
}

// At start-up the default table replaces a missing or damaged file, unless
// another game has put a sound table there since it was first read.
void recover(Game& game, OnDisk found, const ScoreTable& onDisk) {
  ScoreTable& table = game.state.scores;
  if (found == OnDisk::sound) {
    table = onDisk;
    return;
  }
  putDefaultTable(table);
  writeTable(game.console.file(), table);
  readBackDefaults(game);
}

// After a game its entry goes into the table on disk as the high-score step
// puts a new score into a table, so that what other games stored meanwhile
// stays; when they have pushed it out, nothing is written. A file that is
// missing or damaged gets the table this game showed. A save retried after a
// failure that came once its table was on the disk finds that table there
// with the entry in it, and only writes it again.
void store(Game& game, OnDisk found, ScoreTable& onDisk) {
  const ScoreTable& shown = game.state.scores;
  if (found != OnDisk::sound) {
    writeTable(game.console.file(), shown);
    return;
  }
  std::optional<std::array<ScoreEntry, tableSize>>& savedIn = game.state.entrySavedIn;
  if (savedIn != onDisk.entries) {
    onDisk.newEntry = newEntryAsShown(shown);
    if (!entersTable(onDisk)) return;
    sortScores(onDisk);
    savedIn = onDisk.entries;
  }
  writeTable(game.console.file(), onDisk);
}

// A damaged table is kept beside itself before it is replaced. In a folder
// that lets no copy be made it is left as it is: nothing is written over it,
// the game plays with the default table in memory, and says so when it ends.
bool keptAside(Game& game) {
  try {
    game.console.file().keepDamaged(scoreFileName);
    return true;
  } catch (const RuntimeError& error) {
    if (error.code() != ErrorCode::permissionDenied) throw;
    game.console.note(error.detail() + "; the damaged table is left as it is, the default one played instead");
    if (game.state.tableState == TableState::defaultsNotYetReplaced) putDefaultTable(game.state.scores);
    return false;
  }
}

// A journal line: the score, then the name's bytes in hexadecimal, so that
// any name the game stores comes back whole.
std::string journalLine(const ScoreEntry& entry) {
  constexpr std::string_view digits = "0123456789abcdef";
  std::string line = std::to_string(static_cast<long long>(entry.score)) + " ";
  for (unsigned char byte : entry.name) {
    line += digits[byte >> 4];
    line += digits[byte & 15];
  }
  return line + "\n";
}

// Lines cut by a crash or otherwise not of that form are passed over.
std::vector<ScoreEntry> journalEntries(std::string_view lines) {
  std::vector<ScoreEntry> entries;
  for (std::size_t end = lines.find('\n'); end != std::string_view::npos; end = lines.find('\n')) {
    std::string_view line = lines.substr(0, end);
    lines.remove_prefix(end + 1);
    std::size_t blank = line.find(' ');
    long long score = 0;
    auto [last, failure] = std::from_chars(line.data(), line.data() + std::min(blank, line.size()), score);
    if (blank == std::string_view::npos || failure != std::errc() || last != line.data() + blank) continue;
    std::string_view hex = line.substr(blank + 1);
    std::string name;
    bool whole = hex.size() % 2 == 0;
    for (std::size_t at = 0; whole && at < hex.size(); at += 2) {
      unsigned byte = 0;
      auto [stop, bad] = std::from_chars(hex.data() + at, hex.data() + at + 2, byte, 16);
      whole = bad == std::errc() && stop == hex.data() + at + 2;
      name += static_cast<char>(byte);
    }
    if (whole) entries.push_back({name, static_cast<float>(score)});
  }
  return entries;
}

}  // namespace

void keepUnsavedEntry(Game& game) {
  SequentialFile& file = game.console.file();
  const ScoreEntry& entry = newEntryAsShown(game.state.scores);
  const std::string winner = "the winner " + entry.name + " (" + std::to_string(static_cast<long long>(entry.score)) + ")";
  try {
    file.keepInJournal(scoreFileName, journalLine(entry));
    game.console.note(winner + " could not be saved in the table; it is kept in " + file.journalName(scoreFileName) +
                      ", which the next start puts into the table");
  } catch (const RuntimeError& error) {
    game.console.note(winner + " could not be saved in the table, nor kept: " + error.detail());
  }
}

// Under the lock, into the table on disk as a save puts an entry in, each
// once (a save that failed late may have put it there already); the
// journal goes once the table holds them. Where this fails, the journal
// stays for a later start.
void putKeptEntries(Game& game) {
  SequentialFile& file = game.console.file();
  const std::vector<ScoreEntry> kept = journalEntries(file.journal(scoreFileName));
  if (kept.empty()) return;
  try {
    TableLock lock(file);
    ScoreTable onDisk;
    if (readAgain(file, onDisk) != OnDisk::sound) return;
    bool changed = false;
    for (const ScoreEntry& entry : kept) {
      if (std::find(onDisk.entries.begin(), onDisk.entries.end(), entry) != onDisk.entries.end()) continue;
      onDisk.newEntry = entry;
      if (!entersTable(onDisk)) continue;
      sortScores(onDisk);
      changed = true;
    }
    if (changed) writeTable(file, onDisk);
    file.dropJournal(scoreFileName);
    if (changed) readTable(game);
  } catch (const RuntimeError& error) {
    if (file.isOpen()) file.abandonFile();
    game.console.note("the winners kept in " + file.journalName(scoreFileName) +
                      " stay there: " + error.detail());
  }
}

void loadScores(Game& game) {
  if (!readTable(game)) saveScores(game);
}

// Under the lock the file is read again: what another game wrote since this
// one read it is kept, and a damaged file is kept beside it before it is
// replaced. A read that failed part-way leaves the file open; a file being
// written never is: its failures drop the new file.
void saveScores(Game& game) {
  SequentialFile& file = game.console.file();
  if (file.isOpen()) file.abandonFile();
  TableLock lock(file);
  ScoreTable onDisk;
  OnDisk found = readAgain(file, onDisk);
  if (found == OnDisk::damaged && !keptAside(game)) return;
  if (game.state.tableState == TableState::defaultsNotYetReplaced) {
    recover(game, found, onDisk);
  } else {
    store(game, found, onDisk);
  }
}

namespace {

// The table that loading these bytes reads, and how many of them it took;
// nullopt when the read fails or its check does not hold.
std::optional<Records> soundTableIn(const std::string& bytes, std::size_t& taken) {
  MemoryFileSystem files;
  files.files[scoreFileName] = bytes;
  SequentialFile file(files);
  Records records;
  std::size_t layout = 0;
  try {
    file.openForReading(scoreFileName);
    layout = readRecords(file, records);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
  // The whole-layout reader looks at the bytes without taking them.
  std::size_t read = std::min(bytes.size(), FileSystem::readLimit);
  taken = layout != 0 ? layout : read - file.unreadBytes().size();
  if (!tableHolds(records)) return std::nullopt;
  return records;
}

}  // namespace

std::optional<std::string> tableAsRead(const std::string& bytes) {
  std::size_t taken = 0;
  std::optional<Records> records = soundTableIn(bytes, taken);
  if (!records) return std::nullopt;
  std::string alone = bytes.substr(0, taken);
  std::size_t again = 0;
  std::optional<Records> reread = soundTableIn(alone, again);
  // The table alone must read back as the same table; else the bytes as read stay whole.
  if (reread == records) return alone;
  return bytes.substr(0, std::min(bytes.size(), FileSystem::readLimit));
}

}  // namespace morvidan
