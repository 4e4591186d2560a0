/*
 * Lays out each entry in one growing byte buffer through entry(), then returns the bytes as a
 * string.
 */
#include "tools/rc/ResFileWriter.h"

#include "platform/templates/LittleEndianBytes.h"

namespace rc {

namespace {

// Five dwords and six words precede the data in entry(): 20 + 12 = 32 bytes.
constexpr uint32_t headerSize = 32;

void entry(templates::LittleEndianBytes& out, uint16_t type, uint16_t name, uint16_t memoryFlags,
           const std::vector<uint8_t>& data) {
  // Counts the data without its padding: 5 bytes are recorded as 5, though 3 more follow for
  // alignment.
  out.dword(static_cast<uint32_t>(data.size()));
  out.dword(headerSize);
  out.word(0xFFFF);
  out.word(type);
  out.word(0xFFFF);
  out.word(name);
  out.dword(0);  // data version
  out.word(memoryFlags);
  out.word(0);   // language neutral
  out.dword(0);  // version
  out.dword(0);  // characteristics
  out.raw(data);
  out.alignToDword();
}

}  // namespace

std::string writeResFile(const std::vector<Resource>& resources) {
  templates::LittleEndianBytes out;
  entry(out, 0, 0, 0, {});
  for (const Resource& r : resources) entry(out, r.type, r.name, r.memoryFlags, r.data);
  return std::string(out.bytes().begin(), out.bytes().end());
}

}  // namespace rc
