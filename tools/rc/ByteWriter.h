// Little-endian output for the binary resource formats, with Windows'
// UTF-16 strings and DWORD alignment.
#pragma once

#include <cstdint>
#include <string>

#include "platform/templates/LittleEndianBytes.h"

namespace rc {

class ByteWriter : public templates::LittleEndianBytes {
 public:
  // Zero-terminated UTF-16; the scripts hold ASCII only, so each byte is
  // its own code unit.
  void string(const std::string& text) {
    for (char c : text) word(static_cast<uint8_t>(c));
    word(0);
  }
};

}  // namespace rc
