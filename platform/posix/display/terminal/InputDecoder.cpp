#include "platform/posix/display/terminal/InputDecoder.h"

#include <algorithm>
#include <string_view>

#include "platform/text/Utf8.h"
#include "platform/win32.h"

namespace win32posix {
namespace {

constexpr char escapeByte = '\x1b';

InputEvent key(int virtualKey, bool shift = false, bool control = false, bool alt = false) {
  InputEvent event;
  event.virtualKey = virtualKey;
  event.shift = shift;
  event.control = control;
  event.alt = alt;
  return event;
}

InputEvent mouse(int column, int row, bool pressed) {
  InputEvent event;
  event.type = InputEvent::Type::mouse;
  event.column = column;
  event.row = row;
  event.pressed = pressed;
  return event;
}

// A control byte as the key that sends it; false for one that means nothing here.
bool controlKey(unsigned char byte, InputEvent* event) {
  switch (byte) {
    case '\r':
    case '\n':
      *event = key(VK_RETURN);
      return true;
    case '\t':
      *event = key(VK_TAB);
      return true;
    case 0x7F:
    case 0x08:
      *event = key(VK_BACK);
      return true;
    default:
      break;
  }
  if (byte >= 0x01 && byte <= 0x1A) {
    *event = key('A' + byte - 1, false, true);
    return true;
  }
  return false;
}

// The xterm modifier parameter: 1 plus Shift 1, Alt 2, Control 4.
void applyModifiers(int parameter, InputEvent* event) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  event->shift = event->shift || (bits & 1) != 0;
  event->alt = event->alt || (bits & 2) != 0;
  event->control = event->control || (bits & 4) != 0;
}

// The key a final letter of CSI or SS3 names: arrows, Home, End, Shift+Tab.
int letterKey(char final) {
  switch (final) {
    case 'A':
      return VK_UP;
    case 'B':
      return VK_DOWN;
    case 'C':
      return VK_RIGHT;
    case 'D':
      return VK_LEFT;
    case 'H':
      return VK_HOME;
    case 'F':
      return VK_END;
    case 'Z':
      return VK_TAB;
    default:
      return 0;
  }
}

// The key of "CSI n ~".
int tildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return VK_HOME;
    case 2:
      return VK_INSERT;
    case 3:
      return VK_DELETE;
    case 4:
    case 8:
      return VK_END;
    case 5:
      return VK_PRIOR;
    case 6:
      return VK_NEXT;
    default:
      return 0;
  }
}

std::vector<int> numbersOf(const std::string& parameters) {
  std::vector<int> numbers(1, 0);
  for (char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9' && numbers.back() < 100000) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

// The vertical wheel is buttons 4 and 5 (64 and 65 with the modifier bits);
// 66 and 67, a wheel turned sideways, mean nothing here.
void addWheel(int code, int column, int row, std::vector<InputEvent>& out) {
  if ((code & 3) > 1) return;
  InputEvent event = mouse(column, row, false);
  event.type = InputEvent::Type::wheel;
  event.notches = (code & 3) == 0 ? 1 : -1;
  event.shift = (code & 4) != 0;
  event.alt = (code & 8) != 0;
  event.control = (code & 16) != 0;
  out.push_back(event);
}

// Of the buttons only the left one counts, and the wheel; motion is no click.
void addMouse(int code, int column, int row, bool released, std::vector<InputEvent>& out) {
  if ((code & 32) != 0) return;
  if ((code & 64) != 0) {
    // A wheel has no release; an old-style report of one would be no turn.
    if (!released) addWheel(code, column, row, out);
    return;
  }
  if ((code & 3) != 0) return;
  out.push_back(mouse(column, row, !released));
}

enum class Step { done, incomplete };

// scanned: how far into an unfinished control sequence an earlier read has
// already looked for its end, so that a long one arriving in many pieces is
// read once, not again from its start with every piece.
Step escape(std::string_view buffer, size_t* used, std::vector<InputEvent>& out, bool final, size_t* scanned);
Step controlSequence(std::string_view buffer, size_t* used, std::vector<InputEvent>& out, size_t* scanned);

Step decodeOne(std::string_view buffer, size_t* used, std::vector<InputEvent>& out, bool final, size_t* scanned) {
  auto byte = static_cast<unsigned char>(buffer[0]);
  *used = 1;
  if (byte == static_cast<unsigned char>(escapeByte)) return escape(buffer, used, out, final, scanned);
  InputEvent event;
  if (byte < 0x20 || byte == 0x7F) {
    if (controlKey(byte, &event)) out.push_back(event);
    return Step::done;
  }
  size_t length = Utf8::sequenceLength(byte);
  if (length == 0) return Step::done;  // a stray continuation byte: nothing typed
  if (buffer.size() < length) {
    if (!final) return Step::incomplete;
    *used = buffer.size();
    return Step::done;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(buffer[i]) & 0xC0) != 0x80) {
      *used = i;  // broken: drop what was read and start again at this byte
      return Step::done;
    }
  }
  event.type = InputEvent::Type::character;
  event.character = std::string(buffer.substr(0, length));
  out.push_back(event);
  *used = length;
  return Step::done;
}

Step escape(std::string_view buffer, size_t* used, std::vector<InputEvent>& out, bool final, size_t* scanned) {
  if (buffer.size() == 1) {
    if (!final) return Step::incomplete;
    out.push_back(key(VK_ESCAPE));
    return Step::done;
  }
  char second = buffer[1];
  if (second == '[') {
    Step step = controlSequence(buffer, used, out, scanned);
    if (step == Step::incomplete && final) {
      // Nothing followed after all: Alt and the bracket key.
      out.push_back(InputEvent{InputEvent::Type::character, 0, "[", false, false, true, 0, 0, false});
      *used = 2;
      return Step::done;
    }
    return step;
  }
  if (second == 'O') {
    if (buffer.size() < 3) {
      if (!final) return Step::incomplete;
      // Alt+Shift+O, as the bytes say.
      out.push_back(InputEvent{InputEvent::Type::character, 0, "O", false, false, true, 0, 0, false});
      *used = 2;
      return Step::done;
    }
    if (int vk = letterKey(buffer[2])) out.push_back(key(vk));
    *used = 3;
    return Step::done;
  }
  if (second == escapeByte) {
    out.push_back(key(VK_ESCAPE));
    return Step::done;
  }
  // Alt and a key: the terminal sends Escape, then what the key sends alone.
  std::vector<InputEvent> inner;
  size_t innerUsed = 0;
  size_t innerScanned = 0;
  if (decodeOne(buffer.substr(1), &innerUsed, inner, final, &innerScanned) == Step::incomplete) {
    return Step::incomplete;
  }
  for (InputEvent& event : inner) {
    event.alt = true;
    out.push_back(event);
  }
  *used = 1 + innerUsed;
  return Step::done;
}

// ESC [ parameters final, or ESC [ M and three bytes of an old-style mouse report.
Step controlSequence(std::string_view buffer, size_t* used, std::vector<InputEvent>& out, size_t* scanned) {
  if (buffer.size() < 3) return Step::incomplete;
  if (buffer[2] == 'M') {
    if (buffer.size() < 6) return Step::incomplete;
    int code = static_cast<unsigned char>(buffer[3]) - 32;
    int column = static_cast<unsigned char>(buffer[4]) - 33;
    int row = static_cast<unsigned char>(buffer[5]) - 33;
    // The old form does not say which button came up; a release is taken as the left one's.
    bool released = (code & 3) == 3;
    addMouse(released ? code & ~3 : code, column, row, released, out);
    *used = 6;
    return Step::done;
  }
  size_t end = std::max<size_t>(2, *scanned);
  while (end < buffer.size() && (static_cast<unsigned char>(buffer[end]) < 0x40 ||
                                 static_cast<unsigned char>(buffer[end]) > 0x7E)) {
    if (static_cast<unsigned char>(buffer[end]) < 0x20) {
      *used = end;  // broken off by a control byte, which starts what comes next
      return Step::done;
    }
    ++end;
  }
  if (end >= buffer.size()) {
    *scanned = end;
    return Step::incomplete;
  }
  *used = end + 1;
  std::string parameters(buffer.substr(2, end - 2));
  char final = buffer[end];
  if (!parameters.empty() && parameters[0] == '<') {
    std::vector<int> n = numbersOf(parameters.substr(1));
    if (n.size() == 3 && (final == 'M' || final == 'm')) addMouse(n[0], n[1] - 1, n[2] - 1, final == 'm', out);
    return Step::done;
  }
  std::vector<int> n = numbersOf(parameters);
  int vk = final == '~' ? tildeKey(n[0]) : letterKey(final);
  if (vk == 0) return Step::done;  // a key this layer has no use for
  InputEvent event = key(vk, final == 'Z');
  if (n.size() > 1) applyModifiers(n[1], &event);
  out.push_back(event);
  return Step::done;
}

}  // namespace

std::vector<InputEvent> InputDecoder::feed(const std::string& bytes) {
  buffer += bytes;
  return drain(false);
}

std::vector<InputEvent> InputDecoder::flush() { return drain(true); }

std::vector<InputEvent> InputDecoder::drain(bool final) {
  std::vector<InputEvent> out;
  size_t at = 0;
  // What was scanned belongs to the sequence at the buffer's start, and only to it.
  size_t resume = scanned;
  scanned = 0;
  while (at < buffer.size()) {
    size_t used = 0;
    if (decodeOne(std::string_view(buffer).substr(at), &used, out, final, &resume) == Step::incomplete) {
      scanned = resume;
      break;
    }
    at += used;
    resume = 0;
  }
  buffer.erase(0, at);
  return out;
}

}  // namespace win32posix
