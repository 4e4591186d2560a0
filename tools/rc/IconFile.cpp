/*
 * Reads an .ico file held in memory and rebuilds its directory for use as a resource.
 * IconFile::parse checks the header, the directory's length and each image's range before it
 * copies that image out, then fillFormat completes planes and bit count. groupDirectory relies on
 * this and writes the stored values without checking them again.
 */
#include "tools/rc/IconFile.h"

#include <cstring>

#include "platform/templates/LittleEndianBytes.h"

namespace rc {

namespace {

constexpr size_t directorySize = 6;
constexpr size_t entrySize = 16;
constexpr size_t bitmapHeaderSize = 40;
const char pngSignature[] = "\x89PNG\r\n\x1a\n";

// Little-endian: bytes 34 12 give 0x1234.
uint16_t word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

uint32_t dword(const uint8_t* at) {
  return static_cast<uint32_t>(word(at)) | static_cast<uint32_t>(word(at + 2)) << 16;
}

uint16_t word(const std::string& bytes, size_t at) { return word(reinterpret_cast<const uint8_t*>(bytes.data()) + at); }

uint32_t dword(const std::string& bytes, size_t at) {
  return dword(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
}

// A bitmap starts with the size of its own header, which must be at least 40 and fit in the image.
// Passing this test also guarantees the bytes that fillFormat reads.
bool isBitmap(const std::vector<uint8_t>& image) {
  if (image.size() < bitmapHeaderSize) return false;
  const uint32_t headerSize = dword(image.data());
  return headerSize >= bitmapHeaderSize && headerSize <= image.size();
}

bool isPng(const std::vector<uint8_t>& image) {
  return image.size() >= 8 && std::memcmp(image.data(), pngSignature, 8) == 0;
}

// A directory entry may leave planes and bit count 0; the group directory
// should carry the real values, since Windows chooses an image by them, so
// they come from the image itself.
void fillFormat(IconFile::Image& image) {
  if (isPng(image.bytes)) {
    // A PNG has no bitmap header to read, so fixed values fill the fields that are still 0.
    if (image.planes == 0) image.planes = 1;
    if (image.bitCount == 0) image.bitCount = 32;
    return;
  }
  // Offsets 12 and 14 are the planes and bit count of a 40-byte bitmap header. isBitmap must have
  // passed, or these reads could leave the buffer.
  if (image.planes == 0) image.planes = word(image.bytes.data() + 12);
  if (image.bitCount == 0) image.bitCount = word(image.bytes.data() + 14);
}

}  // namespace

std::optional<IconFile> IconFile::parse(const std::string& bytes, std::string& whyNot) {
  if (bytes.size() < directorySize || word(bytes, 0) != 0) {
    whyNot = "not an icon file";
    return std::nullopt;
  }
  if (word(bytes, 2) != 1) {
    whyNot = word(bytes, 2) == 2 ? "a cursor file, not an icon" : "not an icon file";
    return std::nullopt;
  }
  const size_t count = word(bytes, 4);
  if (count == 0) {
    whyNot = "the icon holds no images";
    return std::nullopt;
  }
  // Two images need 6 + 2 * 16 = 38 bytes; past this check the entries can be read without further
  // bound tests.
  if (bytes.size() < directorySize + count * entrySize) {
    whyNot = "the icon's directory is cut short";
    return std::nullopt;
  }
  IconFile icon;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = directorySize + i * entrySize;
    const std::string number = std::to_string(i + 1);
    // Size and offset are held in 64 bits so that their sum cannot wrap: 0xFFFFFFF0 + 0x20 is
    // 0x100000010 and fails the test, where 32 bits would give 0x10.
    const uint64_t size = dword(bytes, entry + 8);
    const uint64_t offset = dword(bytes, entry + 12);
    if (offset + size > bytes.size()) {
      whyNot = "image " + number + " lies beyond the end of the file";
      return std::nullopt;
    }
    Image image;
    image.width = static_cast<uint8_t>(bytes[entry]);
    image.height = static_cast<uint8_t>(bytes[entry + 1]);
    image.colorCount = static_cast<uint8_t>(bytes[entry + 2]);
    image.planes = word(bytes, entry + 4);
    image.bitCount = word(bytes, entry + 6);
    image.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
    if (!isBitmap(image.bytes) && !isPng(image.bytes)) {
      whyNot = "image " + number + " is neither a bitmap nor a PNG";
      return std::nullopt;
    }
    fillFormat(image);
    icon.images_.push_back(std::move(image));
  }
  return icon;
}

std::vector<uint8_t> IconFile::groupDirectory(uint16_t firstId) const {
  templates::LittleEndianBytes out;
  out.word(0);  // reserved
  out.word(1);  // icons, not cursors
  out.word(static_cast<uint16_t>(images_.size()));
  uint16_t id = firstId;
  for (const Image& image : images_) {
    out.byte(image.width);
    out.byte(image.height);
    out.byte(image.colorCount);
    out.byte(0);
    out.word(image.planes);
    out.word(image.bitCount);
    out.dword(static_cast<uint32_t>(image.bytes.size()));
    // An entry ends in a 16-bit resource id where the file has a 32-bit offset, so it takes 14
    // bytes instead of 16. Ids follow the order of images(), and the RT_ICON resources must be
    // numbered the same way.
    out.word(id++);
  }
  return out.bytes();
}

}  // namespace rc
