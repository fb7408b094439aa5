/*
 * Turns scores into 4-byte strings and back, and reads and writes one sequential file through a
 * FileSystem. A SequentialFile is closed, reading or writing, and the field and record operations
 * raise an error in the wrong state. Reading loads the bytes into memory once, and a cursor then
 * moves through them field by field up to end_. Writing passes each record on and takes effect at
 * closeFile(). Failures while writing go through failWriting(), which drops the new file and
 * closes before raising; the others go through check(), which only raises.
 */
#include "console/Files.h"

#include <algorithm>
#include <cstdint>

#include "console/Text.h"

namespace morvidan {

namespace {

constexpr char blank = ' ';
constexpr char quote = '"';
constexpr char comma = ',';
constexpr char lineFeed = 10;
constexpr char carriageReturn = 13;
constexpr char endOfFile = 26;
constexpr char nul = 0;
constexpr std::size_t packedLength = 4;

}  // namespace

// 500 is 0x1F4 and packs to the bytes F4 01 00 00; -1 packs to four bytes FF, since the cast to
// unsigned keeps the two's complement bits.
std::string packScore(float value) {
  auto bits = static_cast<std::uint32_t>(wholeNumber(value, "packScore"));
  std::string packed(packedLength, nul);
  for (std::size_t i = 0; i < packedLength; ++i) packed[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return packed;
}

float unpackScore(std::string_view packed) {
  if (packed.size() < packedLength) raise(ErrorCode::illegalFunctionCall, "unpackScore");
  std::uint32_t bits = 0;
  // The step through unsigned char matters where char is signed: a byte F4 would otherwise widen
  // to FFFFFFF4 and set all the higher bits.
  for (std::size_t i = 0; i < packedLength; ++i)
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(packed[i])) << (8 * i);
  return static_cast<float>(static_cast<std::int32_t>(bits));
}

void SequentialFile::openForReading(const std::string& name) {
  if (isOpen()) raise(ErrorCode::fileAlreadyOpen, "openForReading");
  // Read into a local first, so that a failed read raises with this object still closed and
  // unchanged.
  std::string bytes;
  check(files_.readAll(name, bytes), "openForReading");
  bytes_ = std::move(bytes);
  position_ = 0;
  // Without a byte 26 find() gives npos, the largest size, and min() then picks the length.
  end_ = std::min(bytes_.find(endOfFile), bytes_.size());
  state_ = State::reading;
}

void SequentialFile::openForWriting(const std::string& name) {
  if (isOpen()) raise(ErrorCode::fileAlreadyOpen, "openForWriting");
  if (auto failure = files_.create(name)) failWriting(*failure, "openForWriting");
  state_ = State::writing;
}

void SequentialFile::lockFile(const std::string& name) {
  bool waited = false;
  auto whileHeld = [this, &waited] {
    waited = true;
    if (whileHeld_) whileHeld_();
  };
  // A destructor runs afterWait_ however the wait ends: lock gained, lock failed, or an exception
  // thrown out of whileHeld_. It stays silent when the lock came without waiting.
  struct WaitOver {
    const bool& waited;
    const std::function<void()>& afterWait;
    ~WaitOver() {
      if (waited && afterWait) afterWait();
    }
  } over{waited, afterWait_};
  check(files_.lock(name, whileHeld), "lockFile");
}

void SequentialFile::unlockFile() { files_.unlock(); }

void SequentialFile::keepDamaged(const std::string& name) { check(files_.keepDamaged(name), "keepDamaged"); }

void SequentialFile::keepInJournal(const std::string& name, std::string_view line) {
  check(files_.appendJournal(name, line), "keepInJournal");
}

std::string SequentialFile::journal(const std::string& name) {
  std::string lines;
  if (files_.readJournal(name, lines)) return "";
  return lines;
}

FileSystem::Status FileSystem::appendJournal(const std::string&, std::string_view) {
  return ErrorCode::permissionDenied;
}

FileSystem::Status FileSystem::readJournal(const std::string&, std::string& lines) {
  lines.clear();
  return std::nullopt;
}

void FileSystem::removeJournal(const std::string&) {}

std::string FileSystem::journalName(const std::string&) const { return ""; }

void SequentialFile::check(FileSystem::Status status, const char* place) {
  if (status) raise(*status, place, files_.lastFailure());
}

std::string SequentialFile::readField() {
  if (state_ != State::reading) raise(ErrorCode::illegalFunctionCall, "readField");
  skipBlanks();
  // Tested after the blanks are skipped, so a file with only blanks left counts as ended.
  if (atEnd()) raise(ErrorCode::inputPastEndOfFile, "readField");
  std::string field = bytes_[position_] == quote ? quotedField() : unquotedField();
  skipSeparator();
  return field;
}

bool SequentialFile::atEnd() const { return position_ >= end_; }

void SequentialFile::skipBlanks() {
  while (!atEnd() && bytes_[position_] == blank) ++position_;
}

// Everything up to the closing quote belongs to the field, separators and line
// ends included; the end of the file closes it too.
std::string SequentialFile::quotedField() {
  ++position_;
  std::string field;
  while (!atEnd() && bytes_[position_] != quote) {
    if (bytes_[position_] != nul) field += bytes_[position_];
    ++position_;
  }
  // There is no closing quote to step over when the end of the file closed the field.
  if (!atEnd()) ++position_;
  return field;
}

// Runs to a comma or a line end. A line feed is dropped, and a carriage return
// right after one is taken as a continued line rather than the field's end.
std::string SequentialFile::unquotedField() {
  std::string field;
  bool afterLineFeed = false;
  while (!atEnd()) {
    char byte = bytes_[position_];
    // With A, B, 10, 13, C and a comma the field is ABC: the 10 sets the flag, so the 13 does not
    // end the field, and the comma does.
    if (byte == comma || (byte == carriageReturn && !afterLineFeed)) break;
    afterLineFeed = byte == lineFeed;
    if (byte != nul && byte != lineFeed && byte != carriageReturn) field += byte;
    ++position_;
  }
  while (!field.empty() && field.back() == blank) field.pop_back();
  return field;
}

// Consumes one comma, or a 13 with the 10 that may follow. Any other byte stays as the start of
// the next field, and two commas in a row give an empty unquoted field between them.
void SequentialFile::skipSeparator() {
  skipBlanks();
  if (atEnd()) return;
  if (bytes_[position_] == comma) {
    ++position_;
  } else if (bytes_[position_] == carriageReturn) {
    ++position_;
    if (!atEnd() && bytes_[position_] == lineFeed) ++position_;
  }
}

void SequentialFile::writeRecord(std::string_view first, std::string_view second) {
  if (state_ != State::writing) raise(ErrorCode::illegalFunctionCall, "writeRecord");
  std::string record;
  // The 7 are four quotes, the comma, 13 and 10.
  record.reserve(first.size() + second.size() + 7);
  record += quote;
  record += first;
  record += quote;
  record += comma;
  record += quote;
  record += second;
  record += quote;
  record += carriageReturn;
  record += lineFeed;
  if (auto failure = files_.write(record)) failWriting(*failure, "writeRecord");
}

// Each step runs only if the one before succeeded, because failWriting() throws; the name is
// therefore not replaced before the bytes are flushed and the new file closed. A file open for
// reading is just forgotten.
void SequentialFile::closeFile() {
  if (state_ == State::writing) {
    if (auto failure = files_.flush()) failWriting(*failure, "closeFile");
    if (auto failure = files_.close()) failWriting(*failure, "closeFile");
    if (auto failure = files_.commit()) failWriting(*failure, "closeFile");
  }
  reset();
}

void SequentialFile::abandonFile() {
  if (state_ == State::writing) files_.abandon();
  reset();
}

void SequentialFile::reset() {
  state_ = State::closed;
  bytes_.clear();
  position_ = 0;
  end_ = 0;
}

void SequentialFile::failWriting(ErrorCode error, const char* place) {
  // Taken before abandon(), so that the detail belongs to the operation that failed.
  std::string detail = files_.lastFailure();
  files_.abandon();
  reset();
  raise(error, place, std::move(detail));
}

// The view points into bytes_, so it must not be used after the file is closed or opened again. It
// is empty unless the file is open for reading.
std::string_view SequentialFile::unreadBytes() const {
  if (state_ != State::reading) return {};
  return std::string_view(bytes_).substr(position_);
}

}  // namespace morvidan
