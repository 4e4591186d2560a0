/*
 * Turns what DialogTemplateFormat decodes into a TemplateRecord. `parse` copies the header fields,
 * passes names and strings through the UTF-8 conversion, and builds the items in template order.
 * Creation data is not copied.
 */
#include "platform/posix/user32/dialogs/TemplateRecord.h"

#include "platform/posix/text/Utf8.h"
#include "platform/templates/DialogTemplateFormat.h"

namespace win32posix {
namespace {

using Format = templates::DialogTemplateFormat;

// Joins a surrogate pair into one character, skipping its second unit: 0xD83D 0xDE00 gives 0x10000
// + 0xF400 + 0x200 = 0x1F600. An unpaired half becomes the replacement character.
std::string utf8Of(const std::u16string& units) {
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    bool high = c >= 0xD800 && c < 0xDC00;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;  // a lone surrogate
    }
    Utf8::append(out, c);
  }
  return out;
}

TemplateRecord::Name nameOf(const Format::Name& name) {
  TemplateRecord::Name result;
  result.isOrdinal = name.isOrdinal;
  result.ordinal = name.ordinal;
  result.text = utf8Of(name.text);
  return result;
}

TemplateRecord::Item itemOf(const Format::Item& read, const BYTE* start) {
  TemplateRecord::Item item;
  item.helpId = read.helpId;
  item.style = read.style;
  item.exStyle = read.exStyle;
  item.x = read.x;
  item.y = read.y;
  item.cx = read.cx;
  item.cy = read.cy;
  item.id = read.id;
  item.className = nameOf(read.windowClass);
  // The ordinal stays set beside the filled-in name. Only item classes get this; a menu, a text or
  // the dialog's own class keeps just its number.
  if (item.className.isOrdinal) item.className.text = TemplateRecord::predefinedClass(item.className.ordinal);
  item.text = nameOf(read.text);
  // Points into the caller's template, which must therefore outlive the record's use; null when
  // the item has no creation data.
  if (read.creationCount != 0) item.creationData = start + read.creationOffset;
  return item;
}

}  // namespace

std::string TemplateRecord::predefinedClass(WORD ordinal) { return Format::className(ordinal); }

bool TemplateRecord::parse(const void* data, size_t size, TemplateRecord* result) {
  if (data == nullptr || result == nullptr) return false;
  Format::Contents read;
  if (!Format::decode(data, size, &read)) return false;
  // Filled apart and moved out at the end, so a failed parse leaves `*result` untouched.
  TemplateRecord t;
  t.extended = read.form == Format::Form::extended;
  t.helpId = read.helpId;
  t.style = read.style;
  t.exStyle = read.exStyle;
  t.x = read.x;
  t.y = read.y;
  t.cx = read.cx;
  t.cy = read.cy;
  t.menu = nameOf(read.menu);
  t.className = nameOf(read.windowClass);
  t.caption = utf8Of(read.caption);
  t.hasFont = read.hasFont();
  if (t.hasFont) {
    t.font.pointSize = read.font.pointSize;
    t.font.weight = read.font.weight;
    t.font.italic = read.font.italic;
    t.font.charSet = read.font.charset;
    t.font.faceName = utf8Of(read.font.face);
  }
  for (const Format::Item& item : read.items) t.items.push_back(itemOf(item, static_cast<const BYTE*>(data)));
  *result = std::move(t);
  return true;
}

}  // namespace win32posix
