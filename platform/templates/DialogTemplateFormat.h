// The one model of a dialog template and the one description of its bytes,
// shared by the resource compiler (a host tool), the POSIX dialog manager and
// the tests, so that what one writes the others read. It needs nothing but
// the standard library and the layer's text encodings (platform/text).
//
// Two forms: the extended one (DLGTEMPLATEEX and its DLGITEMTEMPLATEEX items,
// which resource compilers write for DIALOGEX) and the plain DLGTEMPLATE.
// Every field is little-endian. A menu, class or text is either 0xFFFF and a
// 16-bit ordinal, or a zero-terminated UTF-16 string (a lone zero when
// empty); the model holds the strings in UTF-8. A font follows the caption
// only when the style holds DS_SETFONT. Each item starts on a DWORD boundary
// counted from the template's start, so the template itself must be
// DWORD-aligned wherever it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/Utf16.h"
#include "platform/templates/LittleEndianBytes.h"

namespace templates {

struct DialogTemplateFormat {
  enum class Form { extended, plain };

  // The extended form opens with these two words where the plain one has its style.
  static constexpr uint16_t extendedVersion = 1;
  static constexpr uint16_t extendedSignature = 0xFFFF;
  static constexpr uint16_t ordinalMarker = 0xFFFF;
  static constexpr uint32_t setFontStyle = 0x40;  // DS_SETFONT

  // The predefined classes a template may name by ordinal.
  static constexpr uint16_t buttonClass = 0x0080;
  static constexpr uint16_t editClass = 0x0081;
  static constexpr uint16_t staticClass = 0x0082;
  static constexpr uint16_t listBoxClass = 0x0083;
  static constexpr uint16_t scrollBarClass = 0x0084;
  static constexpr uint16_t comboBoxClass = 0x0085;

  // A menu, class or text: a 16-bit ordinal, or a string (an empty one by default).
  struct NameOrOrdinal {
    bool isOrdinal = false;
    uint16_t ordinal = 0;
    std::string text;

    static NameOrOrdinal ofOrdinal(uint16_t value) { return NameOrOrdinal{true, value, {}}; }
    static NameOrOrdinal ofText(std::string value) { return NameOrOrdinal{false, 0, std::move(value)}; }
    bool empty() const { return !isOrdinal && text.empty(); }
  };

  // The plain form holds only the point size and the face.
  struct Font {
    uint16_t pointSize = 0;
    uint16_t weight = 0;
    uint8_t italic = 0;
    uint8_t charset = 0;
    std::string face;
  };

  struct Item {
    uint32_t helpId = 0;  // extended form only
    uint32_t exStyle = 0;
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t id = 0;  // a WORD in the plain form
    NameOrOrdinal windowClass;
    NameOrOrdinal text;  // an ordinal text names a resource (an icon for a static)
    // Read only: the creation data's count and, when it is not 0, where its
    // count word sits in the bytes read. Items are written without any.
    uint16_t creationCount = 0;
    const uint8_t* creationData = nullptr;

    // A control as the in-memory writers make one: a class, a string for
    // its text, an id, a style and a box; nothing else.
    static Item of(NameOrOrdinal windowClass, std::string text, uint32_t id, uint32_t style, int16_t x, int16_t y,
                   int16_t cx, int16_t cy) {
      Item item;
      item.style = style;
      item.x = x;
      item.y = y;
      item.cx = cx;
      item.cy = cy;
      item.id = id;
      item.windowClass = std::move(windowClass);
      item.text = NameOrOrdinal::ofText(std::move(text));
      return item;
    }
  };

  struct Dialog {
    Form form = Form::extended;
    uint32_t helpId = 0;  // extended form only
    uint32_t exStyle = 0;
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;  // empty: the predefined dialog class
    std::string caption;
    Font font;  // only with setFontStyle
    std::vector<Item> items;
    // Read only: where the last item's record ends; nothing follows it.
    size_t end = 0;

    bool extended() const { return form == Form::extended; }
    bool hasFont() const { return (style & setFontStyle) != 0; }
  };

  static std::vector<uint8_t> encode(const Dialog& dialog);
  // Reads the template at `data`, never past `size` bytes. False when the
  // bytes run out before the template does.
  static bool decode(const void* data, size_t size, Dialog* dialog);
  // The predefined class's name ("Button" for 0x80), or "" for another ordinal.
  static const char* className(uint16_t ordinal);

 private:
  class Writer;
  class Reader;
};

class DialogTemplateFormat::Writer : public LittleEndianBytes {
 public:
  void box(int16_t x, int16_t y, int16_t cx, int16_t cy) {
    for (int16_t v : {x, y, cx, cy}) word(static_cast<uint16_t>(v));
  }
  void string(const std::string& text) {
    for (char16_t unit : win32posix::Utf16::fromUtf8(text)) word(static_cast<uint16_t>(unit));
    word(0);
  }
  void name(const NameOrOrdinal& value) {
    if (value.isOrdinal) {
      word(ordinalMarker);
      word(value.ordinal);
    } else {
      string(value.text);
    }
  }
};

class DialogTemplateFormat::Reader {
 public:
  Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  bool ok() const { return good_; }
  size_t offset() const { return pos_; }

  uint16_t word() {
    if (!need(2)) return 0;
    auto value = static_cast<uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return value;
  }
  uint32_t dword() {
    uint32_t low = word();
    return low | static_cast<uint32_t>(word()) << 16;
  }
  int16_t coordinate() { return static_cast<int16_t>(word()); }
  uint8_t byte() {
    if (!need(1)) return 0;
    return bytes_[pos_++];
  }
  void skip(size_t count) {
    if (need(count)) pos_ += count;
  }
  std::string string() {
    std::u16string units;
    for (uint16_t unit = word(); good_ && unit != 0; unit = word()) units.push_back(static_cast<char16_t>(unit));
    return win32posix::Utf16::toUtf8(units);
  }
  NameOrOrdinal name() {
    if (!need(2)) return NameOrOrdinal{};
    if (bytes_[pos_] == 0xFF && bytes_[pos_ + 1] == 0xFF) {
      pos_ += 2;
      return NameOrOrdinal::ofOrdinal(word());
    }
    return NameOrOrdinal::ofText(string());
  }
  void alignToDword() { pos_ = (pos_ + 3) & ~static_cast<size_t>(3); }

 private:
  bool need(size_t count) {
    if (good_ && pos_ + count <= size_) return true;
    good_ = false;
    return false;
  }

  const uint8_t* bytes_;
  size_t size_;
  size_t pos_ = 0;
  bool good_ = true;
};

inline std::vector<uint8_t> DialogTemplateFormat::encode(const Dialog& t) {
  bool extended = t.extended();
  Writer out;
  if (extended) {
    out.word(extendedVersion);
    out.word(extendedSignature);
    out.dword(t.helpId);
    out.dword(t.exStyle);
    out.dword(t.style);
  } else {
    out.dword(t.style);
    out.dword(t.exStyle);
  }
  out.word(static_cast<uint16_t>(t.items.size()));
  out.box(t.x, t.y, t.cx, t.cy);
  out.name(t.menu);
  out.name(t.windowClass);
  out.string(t.caption);
  if (t.hasFont()) {
    out.word(t.font.pointSize);
    if (extended) {
      out.word(t.font.weight);
      out.byte(t.font.italic);
      out.byte(t.font.charset);
    }
    out.string(t.font.face);
  }
  for (const Item& item : t.items) {
    out.alignToDword();
    if (extended) {
      out.dword(item.helpId);
      out.dword(item.exStyle);
      out.dword(item.style);
    } else {
      out.dword(item.style);
      out.dword(item.exStyle);
    }
    out.box(item.x, item.y, item.cx, item.cy);
    if (extended) {
      out.dword(item.id);
    } else {
      out.word(static_cast<uint16_t>(item.id));
    }
    out.name(item.windowClass);
    out.name(item.text);
    out.word(0);  // no creation data
  }
  return out.take();
}

inline bool DialogTemplateFormat::decode(const void* data, size_t size, Dialog* dialog) {
  if (data == nullptr || dialog == nullptr) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  Dialog t;
  {
    Reader probe(bytes, size);
    uint16_t version = probe.word();
    uint16_t signature = probe.word();
    if (!probe.ok()) return false;
    t.form = version == extendedVersion && signature == extendedSignature ? Form::extended : Form::plain;
  }
  bool extended = t.extended();
  Reader in(bytes, size);
  if (extended) {
    in.skip(4);
    t.helpId = in.dword();
    t.exStyle = in.dword();
    t.style = in.dword();
  } else {
    t.style = in.dword();
    t.exStyle = in.dword();
  }
  uint16_t count = in.word();
  t.x = in.coordinate();
  t.y = in.coordinate();
  t.cx = in.coordinate();
  t.cy = in.coordinate();
  t.menu = in.name();
  t.windowClass = in.name();
  t.caption = in.string();
  if (t.hasFont()) {
    t.font.pointSize = in.word();
    if (extended) {
      t.font.weight = in.word();
      t.font.italic = in.byte();
      t.font.charset = in.byte();
    }
    t.font.face = in.string();
  }
  for (uint16_t i = 0; i < count && in.ok(); ++i) {
    Item item;
    in.alignToDword();
    if (extended) {
      item.helpId = in.dword();
      item.exStyle = in.dword();
      item.style = in.dword();
    } else {
      item.style = in.dword();
      item.exStyle = in.dword();
    }
    item.x = in.coordinate();
    item.y = in.coordinate();
    item.cx = in.coordinate();
    item.cy = in.coordinate();
    item.id = extended ? in.dword() : in.word();
    item.windowClass = in.name();
    item.text = in.name();
    const uint8_t* creation = bytes + in.offset();
    item.creationCount = in.word();
    if (item.creationCount != 0) item.creationData = creation;
    // The extended form counts the bytes after the count; the plain form's
    // count includes its own word.
    size_t following = item.creationCount;
    in.skip(extended ? following : (following >= 2 ? following - 2u : 0u));
    t.items.push_back(std::move(item));
  }
  if (!in.ok()) return false;
  t.end = in.offset();
  *dialog = std::move(t);
  return true;
}

inline const char* DialogTemplateFormat::className(uint16_t ordinal) {
  switch (ordinal) {
    case buttonClass:
      return "Button";
    case editClass:
      return "Edit";
    case staticClass:
      return "Static";
    case listBoxClass:
      return "ListBox";
    case scrollBarClass:
      return "ScrollBar";
    case comboBoxClass:
      return "ComboBox";
    default:
      return "";
  }
}

}  // namespace templates
