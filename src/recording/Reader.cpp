/*
 * Reads a recording line by line and gives its events, with memory bounded by one buffer and one
 * line. The constructors check the header at once; each call of next then pulls a line through
 * readLine, which refills the buffer by fill from a Source, and passes it to parseEvent. Trouble
 * leaves as a thrown Unusable with the current line number, while a last line cut short counts as
 * the end. checkRecording runs a Reader to its end and counts what it finds.
 */
#include "recording/Reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace morvidan::recording {

namespace {

bool isLineByte(unsigned char byte) { return byte >= ' ' && byte < 0x7f; }

}  // namespace

std::size_t StreamSource::read(char* buffer, std::size_t size) {
  // A short read at the end of the file sets the stream's fail state, so the call after it stops
  // here with 0, while gcount still reported the bytes of the last piece.
  if (!in_) return 0;
  in_.read(buffer, static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(in_.gcount());
}

std::size_t TextSource::read(char* buffer, std::size_t size) {
  const std::size_t taken = std::min(size, bytes_.size());
  std::memcpy(buffer, bytes_.data(), taken);
  // The view shrinks from the front, so it is its own read position; the bytes behind it must
  // outlive the source.
  bytes_.remove_prefix(taken);
  return taken;
}

Reader::Reader(Source& in, std::uint64_t readingsAllowed) : in_(in), readingsAllowed_(readingsAllowed) {
  readHeader();
}

Reader::Reader(std::istream& in, std::uint64_t readingsAllowed)
    : stream_(std::make_unique<StreamSource>(in)), in_(*stream_), readingsAllowed_(readingsAllowed) {
  readHeader();
}

void Reader::readHeader() {
  std::string header;
  if (!readLine(header)) {
    if (in_.failed()) refuse("cannot be read");
    refuse(line_ == 0 ? "an empty file, not a recording" : "not a morvidan recording (one line without its end)");
  }
  const std::string start = std::string(magic) + " ";
  if (header.rfind(start, 0) != 0) refuse("not a morvidan recording (its first line is not \"" + start + "VERSION\")");
  const std::string_view rest = std::string_view(header).substr(start.size());
  int version = 0;
  auto result = std::from_chars(rest.data(), rest.data() + rest.size(), version);
  // The number must end the line or be followed by a space: "1 name" gives version 1, "1x" is
  // refused.
  if (result.ec != std::errc{} || (result.ptr != rest.data() + rest.size() && *result.ptr != ' ')) {
    refuse("no format version after " + std::string(magic));
  }
  if (version != formatVersion) {
    refuse("a recording of format version " + std::string(rest.substr(0, result.ptr - rest.data())) +
           "; this program reads version " + std::to_string(formatVersion));
  }
}

void Reader::refuse(std::string reason) const { throw Unusable{line_, std::move(reason)}; }

bool Reader::fill() {
  if (at_ < filled_) return true;
  // Once a read has given nothing, the source is not asked again.
  if (ended_) return false;
  filled_ = in_.read(buffer_.data(), buffer_.size());
  at_ = 0;
  ended_ = filled_ == 0;
  return !ended_;
}

bool Reader::readLine(std::string& line) {
  line.clear();
  // Tested before the line is counted, so the end of the file does not add a line; line_ still 0
  // tells readHeader that the file was empty.
  if (!fill()) return false;
  ++line_;
  for (;;) {
    // Every line is written whole with its end: one without is what a
    // killed program left half written.
    if (!fill()) return false;
    const char* start = buffer_.data() + at_;
    const std::size_t left = filled_ - at_;
    const char* newline = static_cast<const char*>(std::memchr(start, '\n', left));
    const std::size_t length = newline != nullptr ? static_cast<std::size_t>(newline - start) : left;
    if (std::memchr(start, '\0', length) != nullptr) refuse("a NUL byte, not text");
    // Checked before the piece is added, so a file without line ends cannot make the line grow
    // past the limit.
    if (line.size() + length > longestLine) refuse("a line longer than " + std::to_string(longestLine) + " bytes");
    line.append(start, length);
    at_ += length;
    if (newline != nullptr) break;
  }
  ++at_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  for (unsigned char character : line) {
    if (!isLineByte(character)) refuse("a byte that is not plain text");
  }
  return true;
}

std::optional<Event> Reader::next() {
  while (readLine(lineText_)) {
    if (lineText_.find_first_not_of(' ') == std::string::npos || lineText_[0] == '#') continue;
    LineError error;
    std::optional<Event> event = parseEvent(lineText_, error);
    if (!event) refuse("not an event: " + error.reason);
    if (event->kind == Event::Kind::clock) {
      // A line counts for all the readings it stands for: "clock 5 1000" adds 1000, not 1.
      readings_ += event->count;
      if (readings_ > readingsAllowed_) refuse("more clock readings than " + std::to_string(readingsAllowed_) + " in all");
    }
    return event;
  }
  // readLine gives false for the end and for a broken source alike; only here are the two told
  // apart.
  if (in_.failed()) refuse("cannot be read to its end");
  return std::nullopt;
}

Contents checkRecording(std::istream& in) {
  StreamSource source(in);
  return checkRecording(source);
}

Contents checkRecording(Source& in) {
  Reader reader(in);
  Contents contents;
  while (std::optional<Event> event = reader.next()) {
    if (event->kind == Event::Kind::end) ++contents.games;
    if (event->kind == Event::Kind::key) ++contents.keys;
    if (event->kind == Event::Kind::read) ++contents.reads;
  }
  // Counts the header, blank lines and # lines too, not only events.
  contents.lines = reader.line();
  // Every game reads the table as it starts.
  if (contents.games + contents.keys + contents.reads == 0) {
    throw Unusable{0, "no game in it (no table read, no key, no end)"};
  }
  return contents;
}

}  // namespace morvidan::recording
