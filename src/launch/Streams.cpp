/*
 * Gives the program two output streams that write straight to file descriptors. Characters reach
 * DescriptorBuffer singly through overflow or in runs through xsputn, and both end in write(2), so
 * no flush is needed for them to appear.
 */
#include "launch/Streams.h"

#include <unistd.h>

#include <cerrno>
#include <streambuf>

namespace morvidan {

namespace {

// Unbuffered: every piece is written at once, whole, or the stream fails.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) {}

 protected:
  int_type overflow(int_type character) override {
    // An eof argument carries no character to send; the answer must then be something other than
    // eof, which would mean failure.
    if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
    char byte = traits_type::to_char_type(character);
    return xsputn(&byte, 1) == 1 ? character : traits_type::eof();
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    std::streamsize sent = 0;
    while (sent < count) {
      // write may take only part of the bytes: if it takes 4 of 10, the next call offers the 6
      // that start at bytes + 4.
      ssize_t written = ::write(descriptor_, bytes + sent, static_cast<std::size_t>(count - sent));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;
      sent += written;
    }
    return sent;
  }

 private:
  int descriptor_;
};

}  // namespace

std::ostream& standardOutput() {
  // The buffer comes before the stream that points to it, so it is built first and destroyed last.
  static DescriptorBuffer buffer(STDOUT_FILENO);
  static std::ostream out(&buffer);
  return out;
}

std::ostream& standardError() {
  static DescriptorBuffer buffer(STDERR_FILENO);
  static std::ostream errors(&buffer);
  return errors;
}

}  // namespace morvidan
