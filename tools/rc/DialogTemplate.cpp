/*
 * Writes a dialog straight into a ByteWriter, header first and then one record per control in
 * script order. Fields carry no tags or offsets, so a reader finds them only by position and the
 * order of the calls here is the format itself.
 */
#include "tools/rc/DialogTemplate.h"

#include "tools/rc/ByteWriter.h"

namespace rc {

namespace {

// An ordinal is two words, 0xFFFF and then the number, so 0x80 goes out as FFFF 0080; anything
// else is written as a string.
void nameOrOrdinal(ByteWriter& out, const NameOrOrdinal& value) {
  if (value.ordinal) {
    out.word(0xFFFF);
    out.word(*value.ordinal);
  } else {
    out.string(value.text);
  }
}

void coordinates(ByteWriter& out, int16_t x, int16_t y, int16_t cx, int16_t cy) {
  for (int16_t v : {x, y, cx, cy}) out.word(static_cast<uint16_t>(v));
}

void control(ByteWriter& out, const DialogControl& c) {
  // Each item starts on a DWORD boundary, counted from the template's start.
  out.alignToDword();
  out.dword(c.helpId);
  out.dword(c.exStyle);
  out.dword(c.style);
  coordinates(out, c.x, c.y, c.cx, c.cy);
  out.dword(c.id);
  nameOrOrdinal(out, c.windowClass);
  nameOrOrdinal(out, c.text);
  out.word(0);  // no creation data
}

}  // namespace

std::vector<uint8_t> encodeDialogTemplate(const Dialog& dialog) {
  ByteWriter out;
  out.word(1);       // dlgVer
  out.word(0xFFFF);  // signature of the extended template
  out.dword(dialog.helpId);
  out.dword(dialog.exStyle);
  out.dword(dialog.style);
  out.word(static_cast<uint16_t>(dialog.controls.size()));
  coordinates(out, dialog.x, dialog.y, dialog.cx, dialog.cy);
  nameOrOrdinal(out, dialog.menu);
  nameOrOrdinal(out, dialog.windowClass);
  out.string(dialog.caption);
  // The font fields exist only under this style bit, by which a reader knows whether to expect
  // them.
  if ((dialog.style & DS_SETFONT) != 0) {
    out.word(dialog.font.pointSize);
    out.word(dialog.font.weight);
    out.byte(dialog.font.italic);
    out.byte(dialog.font.charset);
    out.string(dialog.font.face);
  }
  for (const DialogControl& c : dialog.controls) control(out, c);
  return out.bytes();
}

}  // namespace rc
