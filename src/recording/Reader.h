#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "recording/Format.h"

namespace morvidan::recording {

// A file that cannot be used as a recording, and the line that shows it
// (0 when no line does: an empty file, one that cannot be read).
struct Unusable {
  long line = 0;
  std::string reason;
};

// The most clock readings a recording may hold in all. A game's calibration
// makes some 300 000 on a fast machine, the rest of a game a few hundred;
// each reading costs its replay up to some microseconds of the calibration's
// empty loop, so this bounds the time any file's replay takes.
inline constexpr std::uint64_t mostReadings = 32'000'000;

// Where a reader takes a recording's bytes from: a file's stream, or bytes
// already in memory (the page's, which does without the streams).
class Source {
 public:
  virtual ~Source() = default;
  // Up to `size` more bytes into `buffer`: how many, 0 at the end.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
  // The source could not be read.
  virtual bool failed() const = 0;
};

class StreamSource : public Source {
 public:
  explicit StreamSource(std::istream& in) : in_(in) {}
  std::size_t read(char* buffer, std::size_t size) override;
  bool failed() const override { return in_.bad(); }

 private:
  std::istream& in_;
};

class TextSource : public Source {
 public:
  explicit TextSource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read(char* buffer, std::size_t size) override;
  bool failed() const override { return false; }

 private:
  std::string_view bytes_;
};

// The events of a recording one by one, from the header on; memory stays
// bounded by the longest line whatever the file holds.
class Reader {
 public:
  // Reads the header; throws Unusable when it is not a recording of this version.
  explicit Reader(Source& in, std::uint64_t readingsAllowed = mostReadings);
  explicit Reader(std::istream& in, std::uint64_t readingsAllowed = mostReadings);

  // The next event, none at the end; throws Unusable for a line that holds none.
  std::optional<Event> next();
  // The line of the event last given (the header's is 1).
  long line() const { return line_; }

 private:
  // The next line without its end; false at the end of the file, a last
  // line without its end left unread.
  bool readLine(std::string& line);
  [[noreturn]] void refuse(std::string reason) const;
  // More of the file into the buffer when it is used up; false at the end.
  bool fill();
  void readHeader();

  std::unique_ptr<StreamSource> stream_;
  Source& in_;
  bool ended_ = false;
  std::array<char, 64 * 1024> buffer_{};
  std::size_t at_ = 0;
  std::size_t filled_ = 0;
  std::string lineText_;
  long line_ = 0;
  std::uint64_t readings_ = 0;
  std::uint64_t readingsAllowed_;
};

// What a whole recording holds, read through without playing it.
struct Contents {
  long games = 0;  // end lines
  long keys = 0;
  long reads = 0;
  long lines = 0;
};
// Throws Unusable for any line that holds no event, and for a file with no
// game in it (no table read, no key, no end).
Contents checkRecording(Source& in);
Contents checkRecording(std::istream& in);

}  // namespace morvidan::recording
