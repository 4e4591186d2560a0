/*
 * Turns template bytes into a Dialog through Format::decode, then refuses forms that are not
 * extended, creation data and text beyond ASCII. Each refusal sets whyNot and returns nothing;
 * success leaves whyNot as it was.
 */
#include "tests/resources/DecodedDialogTemplate.h"

namespace {

using Format = templates::DialogTemplateFormat;

bool ascii(const std::string& text) {
  for (char c : text) {
    // Where char is signed, 0xC3 is -61 and would pass as below 0x80 without the cast.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool ascii(const Format::Item& item) { return ascii(item.windowClass.text) && ascii(item.text.text); }

}  // namespace

std::optional<Format::Dialog> decodeDialogTemplate(const unsigned char* bytes, size_t size, std::string& whyNot) {
  Format::Dialog t;
  if (!Format::decode(bytes, size, &t)) {
    whyNot = "the template ends early, at byte " + std::to_string(size);
    return std::nullopt;
  }
  if (!t.extended()) {
    whyNot = "the template is not in the extended form";
    return std::nullopt;
  }
  // The first string beyond ASCII ends the loop, so creation data in a later control then goes
  // unreported.
  bool texts = ascii(t.menu.text) && ascii(t.windowClass.text) && ascii(t.caption) && ascii(t.font.face);
  for (size_t i = 0; texts && i < t.items.size(); ++i) {
    texts = ascii(t.items[i]);
    // Creation data would follow here; ours has none, and reading it is
    // left until a template needs it.
    if (texts && t.items[i].creationCount != 0) {
      whyNot = "control " + std::to_string(i + 1) + " carries creation data";
      return std::nullopt;
    }
  }
  if (!texts) {
    whyNot = "a string holds a character beyond ASCII";
    return std::nullopt;
  }
  return t;
}
