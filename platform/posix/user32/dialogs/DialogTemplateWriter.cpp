#include "platform/posix/user32/dialogs/DialogTemplateWriter.h"

namespace win32posix {
namespace {

using Format = templates::DialogTemplateFormat;

// Template strings are UTF-16; this layer's texts are UTF-8.
std::u16string utf16Of(const std::string& text) {
  std::u16string units;
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    char32_t c = byte;
    size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    if (length > 1) c = byte & (0xFF >> (length + 1));
    for (size_t k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
    i += length;
    if (c >= 0x10000) {
      c -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(c));
    }
  }
  return units;
}

}  // namespace

DialogTemplateWriter::DialogTemplateWriter(DWORD style, DWORD exStyle, Rect rect, const std::string& caption,
                                           WORD pointSize, const std::string& faceName) {
  contents.form = Format::Form::plain;
  contents.style = style | DS_SETFONT;
  contents.exStyle = exStyle;
  contents.x = rect.x;
  contents.y = rect.y;
  contents.cx = rect.cx;
  contents.cy = rect.cy;
  contents.caption = utf16Of(caption);
  contents.font.pointSize = pointSize;
  contents.font.face = utf16Of(faceName);
  bytes = Format::encode(contents);
}

void DialogTemplateWriter::addItem(DWORD style, Rect rect, WORD id, WORD classOrdinal, const std::string& text) {
  Format::Item item;
  item.style = style;
  item.x = rect.x;
  item.y = rect.y;
  item.cx = rect.cx;
  item.cy = rect.cy;
  item.id = id;
  item.windowClass = Format::Name::ofOrdinal(classOrdinal);
  item.text = Format::Name::ofText(utf16Of(text));
  contents.items.push_back(std::move(item));
  bytes = Format::encode(contents);
}

}  // namespace win32posix
