#include "tests/resources/DecodedDialogTemplate.h"

#include "platform/templates/DialogTemplateFormat.h"

namespace {

using Format = templates::DialogTemplateFormat;

// Copies UTF-16 text that must be ASCII; false when it is not.
bool ascii(const std::u16string& units, std::string& text) {
  for (char16_t unit : units) {
    if (unit >= 0x80) return false;
    text += static_cast<char>(unit);
  }
  return true;
}

bool nameOf(const Format::Name& read, DecodedDialogTemplate::NameOrOrdinal& name) {
  name.isOrdinal = read.isOrdinal;
  name.ordinal = read.ordinal;
  return ascii(read.text, name.text);
}

bool controlOf(const Format::Item& item, DecodedDialogTemplate::Control& c) {
  c.helpId = item.helpId;
  c.exStyle = item.exStyle;
  c.style = item.style;
  c.x = item.x;
  c.y = item.y;
  c.cx = item.cx;
  c.cy = item.cy;
  c.id = item.id;
  c.extraCount = item.creationCount;
  return nameOf(item.windowClass, c.windowClass) && nameOf(item.text, c.text);
}

}  // namespace

std::optional<DecodedDialogTemplate> DecodedDialogTemplate::decode(const unsigned char* bytes, size_t size,
                                                                   std::string& whyNot) {
  Format::Contents read;
  if (!Format::decode(bytes, size, &read)) {
    whyNot = "the template ends early, at byte " + std::to_string(size);
    return std::nullopt;
  }
  if (read.form != Format::Form::extended) {
    whyNot = "the template is not in the extended form";
    return std::nullopt;
  }
  DecodedDialogTemplate t;
  t.helpId = read.helpId;
  t.exStyle = read.exStyle;
  t.style = read.style;
  t.x = read.x;
  t.y = read.y;
  t.cx = read.cx;
  t.cy = read.cy;
  t.hasFont = read.hasFont();
  t.pointSize = read.font.pointSize;
  t.weight = read.font.weight;
  t.italic = read.font.italic;
  t.charset = read.font.charset;
  bool texts = nameOf(read.menu, t.menu) && nameOf(read.windowClass, t.windowClass) && ascii(read.caption, t.title) &&
               ascii(read.font.face, t.face);
  for (size_t i = 0; texts && i < read.items.size(); ++i) {
    Control c;
    texts = controlOf(read.items[i], c);
    // Creation data would follow here; ours has none, and reading it is
    // left until a template needs it.
    if (texts && c.extraCount != 0) {
      whyNot = "control " + std::to_string(i + 1) + " carries creation data";
      return std::nullopt;
    }
    t.controls.push_back(c);
  }
  if (!texts) {
    whyNot = "a string holds a character beyond ASCII";
    return std::nullopt;
  }
  t.end = read.end;
  return t;
}
