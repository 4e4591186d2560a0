#include "DialogTemplateBuilder.h"

DialogTemplateBuilder::DialogTemplateBuilder(DWORD dialogStyle, short width, short height, const std::string& text,
                                             Form templateForm)
    : form(templateForm), style(dialogStyle), cx(width), cy(height), caption(text) {}

DialogTemplateBuilder& DialogTemplateBuilder::at(short left, short top) {
  x = left;
  y = top;
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::exStyle(DWORD value) {
  extended = value;
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::control(const std::string& className, const std::string& text, int id,
                                                      DWORD controlStyle, short left, short top, short width,
                                                      short height) {
  items.push_back(Item{className, 0, text, id, controlStyle, left, top, width, height});
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::control(WORD classOrdinal, const std::string& text, int id,
                                                      DWORD controlStyle, short left, short top, short width,
                                                      short height) {
  items.push_back(Item{"", classOrdinal, text, id, controlStyle, left, top, width, height});
  return *this;
}

namespace {

using Format = templates::DialogTemplateFormat;

// The tests' texts are ASCII, which is its own UTF-16.
std::u16string unitsOf(const std::string& text) {
  std::u16string units;
  for (char c : text) units.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return units;
}

}  // namespace

LPCDLGTEMPLATEA DialogTemplateBuilder::get() {
  Format::Contents t;
  t.form = form == Form::extended ? Format::Form::extended : Format::Form::plain;
  t.exStyle = extended;
  t.style = style;
  t.x = x;
  t.y = y;
  t.cx = cx;
  t.cy = cy;
  t.caption = unitsOf(caption);
  t.font.pointSize = 8;
  t.font.weight = 400;
  t.font.charset = 1;  // DEFAULT_CHARSET
  t.font.face = unitsOf("MS Shell Dlg");
  for (const Item& item : items) {
    Format::Item written;
    written.style = item.style | WS_CHILD | WS_VISIBLE;
    written.x = item.x;
    written.y = item.y;
    written.cx = item.cx;
    written.cy = item.cy;
    written.id = static_cast<DWORD>(item.id);
    written.windowClass = item.className.empty() ? Format::Name::ofOrdinal(item.classOrdinal)
                                                 : Format::Name::ofText(unitsOf(item.className));
    written.text = Format::Name::ofText(unitsOf(item.text));
    t.items.push_back(std::move(written));
  }
  bytes = Format::encode(t);
  return reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data());
}
