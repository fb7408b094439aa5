// Placeholder until this subsystem is built.
#include "console/Files.h"

#include <stdexcept>

namespace morvidan {

std::string packScore(float) { throw std::logic_error("packScore is not built yet"); }
float unpackScore(std::string_view) { throw std::logic_error("unpackScore is not built yet"); }
void SequentialFile::openForReading(const std::string&) { throw std::logic_error("openForReading is not built yet"); }
void SequentialFile::openForWriting(const std::string&) { throw std::logic_error("openForWriting is not built yet"); }
std::string SequentialFile::readField() { throw std::logic_error("readField is not built yet"); }
void SequentialFile::writeRecord(std::string_view, std::string_view) { throw std::logic_error("writeRecord is not built yet"); }
void SequentialFile::closeFile() { throw std::logic_error("closeFile is not built yet"); }
std::string_view SequentialFile::unreadBytes() const { throw std::logic_error("unreadBytes is not built yet"); }
void SequentialFile::consume(std::size_t) { throw std::logic_error("consume is not built yet"); }
void SequentialFile::rewind() { throw std::logic_error("rewind is not built yet"); }

}  // namespace morvidan
