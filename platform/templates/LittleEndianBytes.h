// Little-endian output for the binary resource formats, with DWORD
// alignment counted from the start: what the dialog templates and the
// resource compiler's other formats are written with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace templates {

class LittleEndianBytes {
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
  void raw(const std::vector<uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  // Pads with zeros to the next multiple of four.
  void alignToDword() {
    while (bytes_.size() % 4 != 0) byte(0);
  }
  size_t size() const { return bytes_.size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace templates
