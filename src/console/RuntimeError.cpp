/*
 * Maps error codes to the player's texts and throws them as exceptions. raise() builds a
 * RuntimeError, whose what() is the text from errorText(), while place and detail travel beside it
 * for whoever catches it.
 */
#include "console/RuntimeError.h"

namespace morvidan {

std::string_view errorText(ErrorCode code) {
  // There is no default label, so compilers that check switches over enums can point out a code
  // added without a text.
  switch (code) {
    case ErrorCode::illegalFunctionCall: return "Illegal function call";
    case ErrorCode::fileNotFound: return "File not found";
    case ErrorCode::fileAlreadyOpen: return "File already open";
    case ErrorCode::deviceIOError: return "Device I/O error";
    case ErrorCode::diskFull: return "Disk full";
    case ErrorCode::inputPastEndOfFile: return "Input past end of file";
    case ErrorCode::tooManyFiles: return "Too many files";
    case ErrorCode::permissionDenied: return "Permission denied";
    case ErrorCode::diskNotReady: return "Disk not ready";
    case ErrorCode::diskMediaError: return "Disk-media error";
    case ErrorCode::pathFileAccessError: return "Path/File access error";
    case ErrorCode::pathNotFound: return "Path not found";
    case ErrorCode::outOfMemory: return "Out of memory";
    case ErrorCode::outOfStringSpace: return "Out of string space";
  }
  // Reached only by a value outside the enumerators, which a cast can produce.
  return "Illegal function call";
}

RuntimeError::RuntimeError(ErrorCode code, std::string place, std::string detail)
    : std::runtime_error(std::string(errorText(code))),
      code_(code),
      place_(std::move(place)),
      detail_(std::move(detail)) {}

void raise(ErrorCode code, std::string place, std::string detail) {
  throw RuntimeError(code, std::move(place), std::move(detail));
}

}  // namespace morvidan
