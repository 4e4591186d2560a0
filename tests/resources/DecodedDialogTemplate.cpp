#include "tests/resources/DecodedDialogTemplate.h"

namespace {

constexpr uint32_t DS_SETFONT_BIT = 0x40;

class Cursor {
 public:
  Cursor(const unsigned char* bytes, size_t size) : bytes_(bytes), size_(size) {}

  bool word(uint16_t& value) {
    if (!need(2)) return false;
    value = static_cast<uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
  }
  bool dword(uint32_t& value) {
    uint16_t low = 0, high = 0;
    if (!word(low) || !word(high)) return false;
    value = static_cast<uint32_t>(low) | static_cast<uint32_t>(high) << 16;
    return true;
  }
  bool coordinate(int16_t& value) {
    uint16_t raw = 0;
    if (!word(raw)) return false;
    value = static_cast<int16_t>(raw);
    return true;
  }
  bool byte(uint8_t& value) {
    if (!need(1)) return false;
    value = bytes_[pos_++];
    return true;
  }
  bool string(std::string& text) {
    for (uint16_t unit = 0; word(unit) && unit != 0;) {
      if (unit >= 0x80) return fail("a string holds a character beyond ASCII");
      text += static_cast<char>(unit);
    }
    return whyNot_.empty();
  }
  bool nameOrOrdinal(DecodedDialogTemplate::NameOrOrdinal& value) {
    if (!need(2)) return false;
    if (bytes_[pos_] == 0xFF && bytes_[pos_ + 1] == 0xFF) {
      pos_ += 2;
      value.isOrdinal = true;
      return word(value.ordinal);
    }
    return string(value.text);
  }
  // Item records start on DWORD boundaries counted from the template's start.
  void alignToDword() { pos_ = (pos_ + 3) & ~static_cast<size_t>(3); }
  size_t position() const { return pos_; }
  const std::string& whyNot() const { return whyNot_; }

 private:
  bool need(size_t count) {
    if (pos_ + count <= size_) return true;
    return fail("the template ends early, at byte " + std::to_string(size_));
  }
  bool fail(const std::string& message) {
    if (whyNot_.empty()) whyNot_ = message;
    return false;
  }

  const unsigned char* bytes_;
  size_t size_;
  size_t pos_ = 0;
  std::string whyNot_;
};

bool header(Cursor& in, DecodedDialogTemplate& t, uint16_t& count) {
  return in.word(t.version) && in.word(t.signature) && in.dword(t.helpId) && in.dword(t.exStyle) && in.dword(t.style) &&
         in.word(count) && in.coordinate(t.x) && in.coordinate(t.y) && in.coordinate(t.cx) && in.coordinate(t.cy) &&
         in.nameOrOrdinal(t.menu) && in.nameOrOrdinal(t.windowClass) && in.string(t.title);
}

bool font(Cursor& in, DecodedDialogTemplate& t) {
  t.hasFont = (t.style & DS_SETFONT_BIT) != 0;
  if (!t.hasFont) return true;
  return in.word(t.pointSize) && in.word(t.weight) && in.byte(t.italic) && in.byte(t.charset) && in.string(t.face);
}

bool control(Cursor& in, DecodedDialogTemplate::Control& c) {
  in.alignToDword();
  return in.dword(c.helpId) && in.dword(c.exStyle) && in.dword(c.style) && in.coordinate(c.x) && in.coordinate(c.y) &&
         in.coordinate(c.cx) && in.coordinate(c.cy) && in.dword(c.id) && in.nameOrOrdinal(c.windowClass) &&
         in.nameOrOrdinal(c.text) && in.word(c.extraCount);
}

}  // namespace

std::optional<DecodedDialogTemplate> DecodedDialogTemplate::decode(const unsigned char* bytes, size_t size,
                                                                   std::string& whyNot) {
  Cursor in(bytes, size);
  DecodedDialogTemplate t;
  uint16_t count = 0;
  bool ok = header(in, t, count) && font(in, t);
  for (uint16_t i = 0; ok && i < count; ++i) {
    Control c;
    ok = control(in, c);
    // Creation data would follow here; ours has none, and reading it is
    // left until a template needs it.
    if (ok && c.extraCount != 0) {
      whyNot = "control " + std::to_string(i + 1) + " carries creation data";
      return std::nullopt;
    }
    t.controls.push_back(c);
  }
  if (!ok) {
    whyNot = in.whyNot();
    return std::nullopt;
  }
  t.end = in.position();
  return t;
}
