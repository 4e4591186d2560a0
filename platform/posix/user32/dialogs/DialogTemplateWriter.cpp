/*
 * Keeps the dialog as one record and encodes all of it again after construction and after every
 * added item, so the bytes form a complete template at each step; take data() after the last
 * addItem, which replaces them.
 */
#include "platform/posix/user32/dialogs/DialogTemplateWriter.h"

namespace win32posix {
namespace {

using Format = templates::DialogTemplateFormat;

}  // namespace

DialogTemplateWriter::DialogTemplateWriter(DWORD style, DWORD exStyle, Rect rect, const std::string& caption,
                                           WORD pointSize, const std::string& faceName) {
  contents.form = Format::Form::plain;
  // Tells the template's reader that a point size and face name follow the caption.
  contents.style = style | DS_SETFONT;
  contents.exStyle = exStyle;
  contents.x = rect.x;
  contents.y = rect.y;
  contents.cx = rect.cx;
  contents.cy = rect.cy;
  contents.caption = caption;
  contents.font.pointSize = pointSize;
  contents.font.face = faceName;
  bytes = Format::encode(contents);
}

void DialogTemplateWriter::addItem(DWORD style, Rect rect, WORD id, WORD classOrdinal, const std::string& text) {
  contents.items.push_back(Format::Item::of(Format::NameOrOrdinal::ofOrdinal(classOrdinal), text, id, style, rect.x,
                                            rect.y, rect.cx, rect.cy));
  bytes = Format::encode(contents);
}

}  // namespace win32posix
