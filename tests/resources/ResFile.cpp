/*
 * Walks the file's bytes from record to record by the sizes each header gives, and copies out the
 * data of numbered resources into a map by type and name. An empty file gives an empty map, not an
 * error.
 */
#include "tests/resources/ResFile.h"

#include <fstream>
#include <iterator>

namespace {

uint32_t dwordAt(const std::vector<unsigned char>& bytes, size_t at) {
  // The top byte is widened before its shift, as 0x80 << 24 does not fit an int.
  return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) |
         static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t wordAt(const std::vector<unsigned char>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Header: DataSize, HeaderSize, then TYPE and NAME, each 0xFFFF and a number
// or a zero-terminated UTF-16 string, then version and flags fields.
constexpr size_t ordinalHeaderSize = 32;

}  // namespace

std::optional<ResFile> ResFile::read(const std::string& path, std::string& whyNot) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    whyNot = "cannot open " + path;
    return std::nullopt;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ResFile file;
  size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < ordinalHeaderSize) {
      whyNot = path + ": a header is cut short at byte " + std::to_string(at);
      return std::nullopt;
    }
    const uint32_t dataSize = dwordAt(bytes, at);
    const uint32_t headerSize = dwordAt(bytes, at + 4);
    if (headerSize < ordinalHeaderSize || bytes.size() - at - headerSize < dataSize) {
      whyNot = path + ": the resource at byte " + std::to_string(at) + " runs past the end";
      return std::nullopt;
    }
    const bool numbered = wordAt(bytes, at + 8) == 0xFFFF && wordAt(bytes, at + 12) == 0xFFFF;
    // The empty record that opens a 32-bit .res file has no data and is dropped here, as is any
    // other resource without bytes.
    if (numbered && dataSize != 0) {
      const Key key{wordAt(bytes, at + 10), wordAt(bytes, at + 14)};
      const auto data = bytes.begin() + static_cast<std::ptrdiff_t>(at + headerSize);
      // A repeated type and name replaces the earlier data.
      file.resources_[key].assign(data, data + dataSize);
    }
    at += headerSize + dataSize;
    // Headers start on DWORD boundaries: a 32-byte header with 5 bytes of data ends at 37, and the
    // next starts at 40.
    at = (at + 3) & ~static_cast<size_t>(3);
  }
  return file;
}
