/*
 * Collects a dialog's style, position, font and controls in one description and encodes it into
 * template bytes only when get() is called. The setters return the builder, so a test can chain
 * them in a single statement. Controls are appended in call order, and since the dialog manager
 * creates them in template order, that order also decides how Tab moves between them.
 */
#include "DialogTemplateBuilder.h"

namespace {

using Format = templates::DialogTemplateFormat;

}  // namespace

DialogTemplateBuilder::DialogTemplateBuilder(DWORD dialogStyle, short width, short height, const std::string& text,
                                             Form templateForm) {
  dialog.form = templateForm == Form::extended ? Format::Form::extended : Format::Form::plain;
  dialog.style = dialogStyle;
  dialog.cx = width;
  dialog.cy = height;
  dialog.caption = text;
  dialog.font.pointSize = 8;
  dialog.font.weight = 400;
  dialog.font.charset = 1;  // DEFAULT_CHARSET
  dialog.font.face = "MS Shell Dlg";
}

DialogTemplateBuilder& DialogTemplateBuilder::at(short left, short top) {
  dialog.x = left;
  dialog.y = top;
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::exStyle(DWORD value) {
  dialog.exStyle = value;
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::control(const std::string& className, const std::string& text, int id,
                                                      DWORD controlStyle, short left, short top, short width,
                                                      short height) {
  dialog.items.push_back(Format::Item::of(Format::NameOrOrdinal::ofText(className), text, static_cast<DWORD>(id),
                                          controlStyle | WS_CHILD | WS_VISIBLE, left, top, width, height));
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::control(WORD classOrdinal, const std::string& text, int id,
                                                      DWORD controlStyle, short left, short top, short width,
                                                      short height) {
  // A literal such as 0x80 selects this overload, because an int converts to WORD but not to
  // std::string.
  dialog.items.push_back(Format::Item::of(Format::NameOrOrdinal::ofOrdinal(classOrdinal), text, static_cast<DWORD>(id),
                                          controlStyle | WS_CHILD | WS_VISIBLE, left, top, width, height));
  return *this;
}

LPCDLGTEMPLATEA DialogTemplateBuilder::get() {
  // Encodes afresh on each call, so a second get() also ends the life of the pointer from the
  // first one.
  bytes = Format::encode(dialog);
  return reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data());
}
