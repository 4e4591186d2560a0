/*
 * Copies a parsed dialog, field by field, into the contents structure of DialogTemplateFormat and
 * lets its encode produce the bytes. Names go through nameOf and plain text through unitsOf, so
 * the widening to UTF-16 happens in one place; no offset, padding or count is worked out here.
 */
#include "tools/rc/DialogEncoding.h"

#include "platform/templates/DialogTemplateFormat.h"

namespace rc {

namespace {

using Format = templates::DialogTemplateFormat;

// The scripts hold ASCII only, so each byte is its own UTF-16 code unit.
std::u16string unitsOf(const std::string& text) {
  std::u16string units;
  // The step through uint8_t stops a negative char from being sign-extended: byte 0x80 becomes
  // 0x0080, not 0xFF80.
  for (char c : text) units.push_back(static_cast<char16_t>(static_cast<uint8_t>(c)));
  return units;
}

// The ordinal wins when one is set, and the text is then ignored.
Format::Name nameOf(const NameOrOrdinal& value) {
  return value.ordinal ? Format::Name::ofOrdinal(*value.ordinal) : Format::Name::ofText(unitsOf(value.text));
}

Format::Item itemOf(const DialogControl& c) {
  Format::Item item;
  item.helpId = c.helpId;
  item.exStyle = c.exStyle;
  item.style = c.style;
  item.x = c.x;
  item.y = c.y;
  item.cx = c.cx;
  item.cy = c.cy;
  item.id = c.id;
  item.windowClass = nameOf(c.windowClass);
  item.text = nameOf(c.text);
  return item;
}

}  // namespace

std::vector<uint8_t> encodeDialogTemplate(const DialogResource& dialog) {
  Format::Contents t;
  t.form = Format::Form::extended;
  t.helpId = dialog.helpId;
  t.exStyle = dialog.exStyle;
  t.style = dialog.style;
  t.x = dialog.x;
  t.y = dialog.y;
  t.cx = dialog.cx;
  t.cy = dialog.cy;
  t.menu = nameOf(dialog.menu);
  t.windowClass = nameOf(dialog.windowClass);
  t.caption = unitsOf(dialog.caption);
  t.font.pointSize = dialog.font.pointSize;
  t.font.weight = dialog.font.weight;
  t.font.italic = dialog.font.italic;
  t.font.charset = dialog.font.charset;
  t.font.face = unitsOf(dialog.font.face);
  for (const DialogControl& c : dialog.controls) t.items.push_back(itemOf(c));
  return Format::encode(t);
}

}  // namespace rc
