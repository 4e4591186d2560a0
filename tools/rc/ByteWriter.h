// Little-endian output for the binary resource formats, with Windows'
// UTF-16 strings and DWORD alignment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

class ByteWriter {
 public:
  void byte(uint8_t value) { bytes_.push_back(value); }
  void word(uint16_t value) {
    byte(static_cast<uint8_t>(value));
    byte(static_cast<uint8_t>(value >> 8));
  }
  void dword(uint32_t value) {
    word(static_cast<uint16_t>(value));
    word(static_cast<uint16_t>(value >> 16));
  }
  // Zero-terminated UTF-16; the scripts hold ASCII only, so each byte is
  // its own code unit.
  void string(const std::string& text) {
    for (char c : text) word(static_cast<uint8_t>(c));
    word(0);
  }
  void raw(const std::vector<uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  // Pads with zeros to the next multiple of four, counted from the start.
  void alignToDword() {
    while (bytes_.size() % 4 != 0) byte(0);
  }
  size_t size() const { return bytes_.size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace rc
