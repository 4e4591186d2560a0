/*
 * Decodes a dialog template, plain or extended, into a DialogTemplate. The parse function peeks at
 * the first two words to tell the forms apart, then starts again from offset 0 and reads the
 * header once and an item for each one the header counts. The Reader's failure flag is sticky:
 * after a read past the end, later fields come out as zero, so the helpers read on unchecked and
 * parse tests the flag. The caller's result is written only on success.
 */
#include "platform/posix/user32/DialogTemplate.h"

#include <cstring>

#include "platform/posix/user32/Utf8.h"

namespace win32posix {
namespace {

// Reads little-endian fields from the template, never past its end.
class Reader {
 public:
  Reader(const BYTE* bytes, size_t length) : start(bytes), size(length) {}

  bool ok() const { return good; }
  size_t offset() const { return position; }
  const BYTE* here() const { return start + position; }

  // Built from single bytes, so neither the host's byte order nor the address's alignment matters:
  // 34 12 gives 0x1234. A failed read gives 0 and does not move.
  WORD word() {
    if (!need(2)) return 0;
    WORD value = static_cast<WORD>(start[position] | (start[position + 1] << 8));
    position += 2;
    return value;
  }
  DWORD dword() {
    // The low word needs its own statement, because C++ does not fix the order of two calls joined
    // by the | operator.
    DWORD low = word();
    return low | (static_cast<DWORD>(word()) << 16);
  }
  short shortValue() { return static_cast<short>(word()); }
  BYTE byte() {
    if (!need(1)) return 0;
    return start[position++];
  }
  void skip(size_t count) {
    if (need(count)) position += count;
  }
  // Items start on 4-byte boundaries, counted from the template's start: the
  // template itself is so aligned on Windows, and a copy elsewhere need not be.
  void alignToDword() { position = (position + 3) & ~static_cast<size_t>(3); }

  std::string string() {
    std::u16string units;
    for (WORD unit = word(); good && unit != 0; unit = word()) units.push_back(static_cast<char16_t>(unit));
    return utf8Of(units);
  }
  // One word decides among three forms: 0 is an empty name, 0xFFFF announces an ordinal in the
  // next word, and anything else is already the first character of a string.
  DialogTemplate::Name name() {
    DialogTemplate::Name result;
    WORD first = word();
    if (first == 0xFFFF) {
      result.isOrdinal = true;
      result.ordinal = word();
    } else if (first != 0) {
      // Steps back so that string reads that first character again.
      position -= 2;
      result.text = string();
    }
    return result;
  }

 private:
  bool need(size_t count) {
    if (good && position + count <= size) return true;
    good = false;
    return false;
  }

  static std::string utf8Of(const std::u16string& units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
      char32_t c = units[i];
      bool high = c >= 0xD800 && c < 0xDC00;
      if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
        // For D83D DE00 the halves give 0x3D << 10 = 0xF400 and 0x200, so c becomes 0x1F600. The
        // ++i consumes the low half.
        c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
      } else if (c >= 0xD800 && c < 0xE000) {
        c = 0xFFFD;  // a lone surrogate
      }
      Utf8::append(out, c);
    }
    return out;
  }

  const BYTE* start;
  size_t size;
  size_t position = 0;
  bool good = true;
};

void readHeader(Reader& in, DialogTemplate& t, WORD* itemCount) {
  // The two forms order their fields differently: the extended one puts the help id and extended
  // style before the style.
  if (t.extended) {
    in.skip(4);  // version 1 and the 0xFFFF signature
    t.helpId = in.dword();
    t.exStyle = in.dword();
    t.style = in.dword();
  } else {
    t.style = in.dword();
    t.exStyle = in.dword();
  }
  *itemCount = in.word();
  t.x = in.shortValue();
  t.y = in.shortValue();
  t.cx = in.shortValue();
  t.cy = in.shortValue();
  t.menu = in.name();
  t.className = in.name();
  t.caption = in.string();
  // The font fields exist only with this style bit; reading them without it would swallow the
  // start of the first item.
  if ((t.style & DS_SETFONT) == 0) return;
  t.hasFont = true;
  t.font.pointSize = in.word();
  if (t.extended) {
    t.font.weight = in.word();
    t.font.italic = in.byte();
    t.font.charSet = in.byte();
  }
  t.font.faceName = in.string();
}

DialogTemplate::Item readItem(Reader& in, bool extended) {
  DialogTemplate::Item item;
  in.alignToDword();
  if (extended) {
    item.helpId = in.dword();
    item.exStyle = in.dword();
    item.style = in.dword();
  } else {
    item.style = in.dword();
    item.exStyle = in.dword();
  }
  item.x = in.shortValue();
  item.y = in.shortValue();
  item.cx = in.shortValue();
  item.cy = in.shortValue();
  // The id takes four bytes in the extended form and two in the plain one.
  item.id = extended ? in.dword() : in.word();
  item.className = in.name();
  if (item.className.isOrdinal) item.className.text = DialogTemplate::predefinedClass(item.className.ordinal);
  item.text = in.name();
  // The extended form counts the creation bytes after the count; the plain
  // form's count includes its own word.
  WORD count = in.word();
  // Four creation bytes are announced as 4 in the extended form and as 6 in the plain one; a plain
  // count of 0 or 1 means none follow.
  size_t following = extended ? count : (count >= 2 ? count - 2u : 0u);
  // This is the address of the count word itself, inside the bytes given to parse, not of the data
  // after it.
  if (count != 0) item.creationData = in.here() - 2;
  in.skip(following);
  return item;
}

}  // namespace

std::string DialogTemplate::predefinedClass(WORD ordinal) {
  switch (ordinal) {
    case 0x0080:
      return "Button";
    case 0x0081:
      return "Edit";
    case 0x0082:
      return "Static";
    case 0x0083:
      return "ListBox";
    case 0x0084:
      return "ScrollBar";
    case 0x0085:
      return "ComboBox";
    default:
      return "";
  }
}

bool DialogTemplate::parse(const void* data, size_t size, DialogTemplate* result) {
  if (data == nullptr || result == nullptr) return false;
  Reader in(static_cast<const BYTE*>(data), size);
  DialogTemplate t;
  WORD version = in.word();
  WORD signature = in.word();
  if (!in.ok()) return false;
  // In a plain template these four bytes are the style, so only this exact pair of words selects
  // the extended form.
  t.extended = version == 1 && signature == 0xFFFF;
  in = Reader(static_cast<const BYTE*>(data), size);
  WORD itemCount = 0;
  readHeader(in, t, &itemCount);
  // Stops at the first failed item, so a large count over short data does not fill the list with
  // empty items.
  for (WORD i = 0; i < itemCount && in.ok(); ++i) t.items.push_back(readItem(in, t.extended));
  if (!in.ok()) return false;
  *result = std::move(t);
  return true;
}

}  // namespace win32posix
