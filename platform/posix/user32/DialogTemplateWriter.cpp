/*
 * Builds a plain-form dialog template with a font as a growing list of 16-bit words. The
 * constructor writes the whole header with an item count of zero; addItem then appends one item at
 * a time and raises that count in place, so the words form a complete template after each call.
 */
#include "platform/posix/user32/DialogTemplateWriter.h"

namespace win32posix {
namespace {

constexpr size_t itemCountWord = 4;  // after style and extended style

// Template strings are UTF-16; this layer's texts are UTF-8.
std::vector<WORD> utf16Of(const std::string& text) {
  std::vector<WORD> units;
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    char32_t c = byte;
    size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    // Keeps the lead byte's payload bits. For E2 82 AC the length is 3 and the mask 0x0F, leaving
    // 2; the two following bytes make it 0x82 and then 0x20AC.
    if (length > 1) c = byte & (0xFF >> (length + 1));
    for (size_t k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
    i += length;
    if (c >= 0x10000) {
      // 0x1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
      c -= 0x10000;
      units.push_back(static_cast<WORD>(0xD800 + (c >> 10)));
      units.push_back(static_cast<WORD>(0xDC00 + (c & 0x3FF)));
    } else {
      units.push_back(static_cast<WORD>(c));
    }
  }
  return units;
}

}  // namespace

DialogTemplateWriter::DialogTemplateWriter(DWORD style, DWORD exStyle, Rect rect, const std::string& caption,
                                           WORD pointSize, const std::string& faceName) {
  // The font bit is forced on because a point size and face name are written below; without it a
  // reader would take them for the first item.
  dword(style | DS_SETFONT);
  dword(exStyle);
  words.push_back(0);  // the item count, raised by addItem
  words.push_back(static_cast<WORD>(rect.x));
  words.push_back(static_cast<WORD>(rect.y));
  words.push_back(static_cast<WORD>(rect.cx));
  words.push_back(static_cast<WORD>(rect.cy));
  words.push_back(0);  // no menu
  words.push_back(0);  // the predefined dialog class
  string(caption);
  words.push_back(pointSize);
  string(faceName);
}

void DialogTemplateWriter::addItem(DWORD style, Rect rect, WORD id, WORD classOrdinal, const std::string& text) {
  // Padding goes before an item, not after it, so the last item ends without any.
  alignToDword();
  dword(style);
  dword(0);
  words.push_back(static_cast<WORD>(rect.x));
  words.push_back(static_cast<WORD>(rect.y));
  words.push_back(static_cast<WORD>(rect.cx));
  words.push_back(static_cast<WORD>(rect.cy));
  words.push_back(id);
  // Marks the class as an ordinal, which the next word holds, instead of a name.
  words.push_back(0xFFFF);
  words.push_back(classOrdinal);
  string(text);
  words.push_back(0);  // no creation data
  ++words[itemCountWord];
}

void DialogTemplateWriter::dword(DWORD value) {
  words.push_back(LOWORD(value));
  words.push_back(HIWORD(value));
}

void DialogTemplateWriter::string(const std::string& text) {
  for (WORD unit : utf16Of(text)) words.push_back(unit);
  words.push_back(0);
}

void DialogTemplateWriter::alignToDword() {
  // A word is two bytes, so an even count ends on a 4-byte boundary: 33 words become 34.
  if (words.size() % 2 != 0) words.push_back(0);
}

}  // namespace win32posix
