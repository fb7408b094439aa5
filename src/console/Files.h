#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/RuntimeError.h"

namespace morvidan {

// The file system under the game's one file. Every operation reports its
// failure as the error the player would see; nullopt is success, and
// lastFailure() then says what failed in plain words.
// Writing never touches the named file until commit(): the bytes go to a new
// file beside it, which commit() renames over the name. Only where the
// directory takes no new file are they written into the file itself, at flush().
class FileSystem {
 public:
  using Status = std::optional<ErrorCode>;
  // The most of a file that is read: far more than any table.
  static constexpr std::size_t readLimit = 64 * 1024;
  virtual ~FileSystem() = default;

  // The first readLimit bytes of a plain file.
  virtual Status readAll(const std::string& name, std::string& bytes) = 0;
  // Excludes every other game's lock of the file until unlock(). While
  // another game holds it, whileHeld runs between tries (it may end the
  // program): the wait lasts as long as the holder holds it.
  virtual Status lock(const std::string& name, const std::function<void()>& whileHeld) = 0;
  virtual void unlock() = 0;  // never fails
  // Copies the file to its name with ".damaged" appended, over an older copy.
  virtual Status keepDamaged(const std::string& name) = 0;
  virtual Status create(const std::string& name) = 0;  // the new file beside name
  virtual Status write(std::string_view bytes) = 0;
  virtual Status flush() = 0;  // to the disk
  virtual Status close() = 0;
  virtual Status commit() = 0;  // rename the closed new file over name
  // Drops a new file that will not be committed; never fails.
  virtual void abandon() = 0;
  // The last failure: what was done, the file's full path and the reason.
  virtual std::string lastFailure() const = 0;

  // The journal beside the file: entries a save could not put into it, a
  // line each, for the next start. A file system without such a place keeps
  // none: the append fails, the journal reads empty.
  virtual Status appendJournal(const std::string& name, std::string_view line);
  virtual Status readJournal(const std::string& name, std::string& lines);
  virtual void removeJournal(const std::string& name);  // never fails
  // Where the journal is, for the player.
  virtual std::string journalName(const std::string& name) const;
};

// 32-bit signed integer of the rounded value (halves to even), least significant byte first.
std::string packScore(float value);
// The first 4 bytes as that integer; shorter than 4 bytes is "Illegal function call".
float unpackScore(std::string_view packed);

// The sequential file operations of the one file, open for reading or writing.
class SequentialFile {
 public:
  explicit SequentialFile(FileSystem& files) : files_(files) {}

  bool isOpen() const { return state_ != State::closed; }
  void openForReading(const std::string& name);
  void openForWriting(const std::string& name);
  // The next field by the field rules; "Input past end of file" at the end.
  std::string readField();
  // Quote, first, quote comma quote, second, quote, 13, 10: bytes as they are.
  // A failed write drops the new file: the named file keeps its old bytes.
  void writeRecord(std::string_view first, std::string_view second);
  // After writing: flush, close and only then put the new file in place of the
  // name; on any failure the new file is dropped and the old one stays.
  void closeFile();
  // Closes without putting a file being written in place.
  void abandonFile();
  // The game's lock of the named file, held until unlockFile(); while
  // another game holds it, whileHeld runs between tries and afterWait once
  // the wait is over.
  void lockFile(const std::string& name);
  void showLockWait(std::function<void()> whileHeld, std::function<void()> afterWait) {
    whileHeld_ = std::move(whileHeld);
    afterWait_ = std::move(afterWait);
  }
  void unlockFile();
  // Keeps the named file beside it as the latest damaged one before it is replaced.
  void keepDamaged(const std::string& name);
  // The named file's journal: a line appended (on the disk when it returns),
  // every line in it ("" where it cannot be read), dropped, and where it is.
  void keepInJournal(const std::string& name, std::string_view line);
  std::string journal(const std::string& name);
  void dropJournal(const std::string& name) { files_.removeJournal(name); }
  std::string journalName(const std::string& name) const { return files_.journalName(name); }

  // While open for reading: every byte not yet read, a byte 26 included (the
  // field rules stop there; a reader of a fixed layout knows its lengths).
  std::string_view unreadBytes() const;

 private:
  enum class State { closed, reading, writing };
  bool atEnd() const;
  void skipBlanks();
  std::string quotedField();
  std::string unquotedField();
  void skipSeparator();
  void reset();
  void check(FileSystem::Status status, const char* place);
  [[noreturn]] void failWriting(ErrorCode error, const char* place);

  FileSystem& files_;
  std::function<void()> whileHeld_;
  std::function<void()> afterWait_;
  State state_ = State::closed;
  std::string bytes_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;  // the first byte 26, or the size
};

}  // namespace morvidan
