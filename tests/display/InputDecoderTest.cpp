// Terminal bytes to key presses, characters and clicks.
#include <gtest/gtest.h>

#include "platform/posix/display/terminal/InputDecoder.h"
#include "platform/win32.h"

using win32posix::InputDecoder;
using win32posix::InputEvent;

namespace {

// The type stays as InputEvent sets it by default, and describe() compares it, so that default has
// to match what the decoder gives for a key.
InputEvent key(int vk, bool shift = false, bool control = false, bool alt = false) {
  InputEvent e;
  e.virtualKey = vk;
  e.shift = shift;
  e.control = control;
  e.alt = alt;
  return e;
}

// Takes the whole UTF-8 sequence of one character, so a euro sign is one event of three bytes.
InputEvent character(const std::string& bytes, bool alt = false) {
  InputEvent e;
  e.type = InputEvent::Type::character;
  e.character = bytes;
  e.alt = alt;
  return e;
}

// Cells count from 0 here, while SGR reports count from 1: "10;5" arrives as column 9, row 4.
InputEvent click(int column, int row, bool pressed) {
  InputEvent e;
  e.type = InputEvent::Type::mouse;
  e.column = column;
  e.row = row;
  e.pressed = pressed;
  return e;
}

// notches: away from the user (up) when positive.
InputEvent wheel(int column, int row, int notches, bool shift = false, bool control = false) {
  // Starts from a click that is not pressed, since describe() compares that field for wheel events
  // too.
  InputEvent e = click(column, row, false);
  e.type = InputEvent::Type::wheel;
  e.notches = notches;
  e.shift = shift;
  e.control = control;
  return e;
}

// Events are compared through this text, which also makes a mismatch readable. A field left out
// here is not compared, so a difference in it would go unnoticed.
std::string describe(const std::vector<InputEvent>& events) {
  std::string text;
  for (const InputEvent& e : events) {
    text += "{type " + std::to_string(static_cast<int>(e.type)) + " vk " + std::to_string(e.virtualKey) + " '" +
            e.character + "' s" + std::to_string(e.shift) + " c" + std::to_string(e.control) + " a" +
            std::to_string(e.alt) + " @" + std::to_string(e.column) + "," + std::to_string(e.row) + " p" +
            std::to_string(e.pressed) + " n" + std::to_string(e.notches) + "}";
  }
  return text;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<InputEvent> expected;
};

}  // namespace

TEST(InputDecoder, DecodesWhatTerminalsSend) {
  // Modifiers in key sequences are 1 plus a bit sum: 2 is Shift (1 + 1), 5 is Control (1 + 4).
  // Mouse buttons add 4 for Shift, 16 for Control and 32 for motion to the base, where 64 is wheel
  // up and 65 wheel down: 69 is down with Shift, 80 up with Control, and 96 is motion and dropped.
  // X10 sends each value as a byte with 32 added, cells counting from 1, so char(33 + 4) is column
  // 4 counted from 0, and char(35) is button value 3, a release. SGR marks a release by a final
  // "m" instead.
  const Case cases[] = {
      {"tab", "\t", {key(VK_TAB)}},
      {"shift tab", "\x1b[Z", {key(VK_TAB, true)}},
      {"enter", "\r", {key(VK_RETURN)}},
      {"space", " ", {character(" ")}},
      {"backspace", "\x7f", {key(VK_BACK)}},
      {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {key(VK_UP), key(VK_DOWN), key(VK_RIGHT), key(VK_LEFT)}},
      {"application arrows", "\x1bOA\x1bOD", {key(VK_UP), key(VK_LEFT)}},
      {"home and end", "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1bOH\x1bOF",
       {key(VK_HOME), key(VK_END), key(VK_HOME), key(VK_END), key(VK_HOME), key(VK_END)}},
      {"delete", "\x1b[3~", {key(VK_DELETE)}},
      {"shift arrow", "\x1b[1;2D", {key(VK_LEFT, true)}},
      {"control end", "\x1b[1;5F", {key(VK_END, false, true)}},
      {"alt letter", "\x1bo", {character("o", true)}},
      {"alt capital", "\x1bO", {}},  // waits: it may be the start of SS3
      {"control letter", "\x01", {key('A', false, true)}},
      {"printable", "aZ~", {character("a"), character("Z"), character("~")}},
      {"utf-8", "\xC3\xA9\xE2\x82\xAC", {character("\xC3\xA9"), character("\xE2\x82\xAC")}},
      {"stray continuation byte", "\x80x", {character("x")}},
      {"broken sequence", "\xC3x", {character("x")}},
      {"x10 click", std::string("\x1b[M") + char(32) + char(33 + 4) + char(33 + 2) + "\x1b[M" + char(35) +
                        char(33 + 4) + char(33 + 2),
       {click(4, 2, true), click(4, 2, false)}},
      {"sgr click", "\x1b[<0;10;5M\x1b[<0;10;5m", {click(9, 4, true), click(9, 4, false)}},
      {"sgr right button, motion and sideways wheel ignored", "\x1b[<2;1;1M\x1b[<32;3;3M\x1b[<66;1;1M\x1b[<67;1;1M", {}},
      {"sgr wheel", "\x1b[<64;10;5M\x1b[<65;10;6M", {wheel(9, 4, 1), wheel(9, 5, -1)}},
      {"sgr wheel with shift and control", "\x1b[<69;2;2M\x1b[<80;2;2M", {wheel(1, 1, -1, true), wheel(1, 1, 1, false, true)}},
      {"sgr wheel motion ignored", "\x1b[<96;2;2M", {}},
      {"x10 wheel", std::string("\x1b[M") + char(32 + 64) + char(33 + 7) + char(33 + 3) + "\x1b[M" + char(32 + 65) +
                        char(33 + 7) + char(33 + 3),
       {wheel(7, 3, 1), wheel(7, 3, -1)}},
      {"unknown sequence dropped", "\x1b[99xq", {character("q")}},
  };
  for (const Case& c : cases) {
    // A new decoder for each case keeps bytes that one leaves waiting, as "alt capital" does, out
    // of the next. There is no flush, so an empty expectation covers both ignored and waiting
    // input.
    InputDecoder decoder;
    EXPECT_EQ(describe(decoder.feed(c.bytes)), describe(c.expected)) << c.name;
  }
}

TEST(InputDecoder, WaitsForTheRestOfASequenceSplitAcrossReads) {
  // One decoder serves the whole test, because the unfinished bytes are kept in it between calls.
  InputDecoder decoder;
  EXPECT_TRUE(decoder.feed("\x1b[").empty());
  EXPECT_TRUE(decoder.feed("1;").empty());
  // The three reads join to ESC [1;2A, Shift+Up, and the "b" behind it in the same read comes out
  // as well.
  EXPECT_EQ(describe(decoder.feed("2Ab")), describe({key(VK_UP, true), character("b")}));
  EXPECT_TRUE(decoder.feed("\xE2\x82").empty());
  EXPECT_EQ(describe(decoder.feed("\xAC")), describe({character("\xE2\x82\xAC")}));
  EXPECT_FALSE(decoder.pending());
}

// However a long sequence is cut into reads, it decodes as it does in one,
// and what follows it is not lost.
TEST(InputDecoder, DecodesALongSequenceAlikeInAnyPieces) {
  // Leading zeros lengthen a parameter without changing its value, so these are still
  // Control+Right and Delete. In pieces of 1000 the first sequence, 3006 bytes long, spans four
  // reads, and the fourth also brings the "x" and all of the second sequence.
  const std::string bytes = "\x1b[" + std::string(3000, '0') + "1;5Cx\x1b[" + std::string(500, '0') + "3~";
  const std::vector<InputEvent> expected = {key(VK_RIGHT, false, true), character("x"), key(VK_DELETE)};
  for (size_t piece : {size_t{1}, size_t{2}, size_t{7}, size_t{1000}, bytes.size()}) {
    InputDecoder decoder;
    std::vector<InputEvent> events;
    for (size_t at = 0; at < bytes.size(); at += piece) {
      // substr() stops at the end of the string, so the last piece may be shorter.
      for (const InputEvent& e : decoder.feed(bytes.substr(at, piece))) events.push_back(e);
    }
    EXPECT_EQ(describe(events), describe(expected)) << "pieces of " << piece;
    EXPECT_FALSE(decoder.pending()) << "pieces of " << piece;
  }
  // Broken off unfinished, it gives back the bracket and every byte after it.
  InputDecoder decoder;
  for (char c : std::string("\x1b[12")) decoder.feed(std::string(1, c));
  // The Escape is not given back as a key of its own: it becomes Alt on the bracket, and the
  // digits follow as plain characters.
  EXPECT_EQ(describe(decoder.flush()), describe({character("[", true), character("1"), character("2")}));
}

// An Escape byte may be the key or the start of a sequence, and the bytes alone cannot tell which.
// feed() therefore holds it, pending() reports that something is held, and flush() settles it as
// the key.
TEST(InputDecoder, TakesALoneEscapeAsTheKeyOnlyOnceTheTerminalIsQuiet) {
  InputDecoder decoder;
  EXPECT_TRUE(decoder.feed("\x1b").empty());
  EXPECT_TRUE(decoder.pending());
  EXPECT_EQ(describe(decoder.flush()), describe({key(VK_ESCAPE)}));
  EXPECT_FALSE(decoder.pending());
  // Two Escapes: the first is the key, the second waits.
  EXPECT_EQ(describe(decoder.feed("\x1b\x1b")), describe({key(VK_ESCAPE)}));
  EXPECT_EQ(describe(decoder.flush()), describe({key(VK_ESCAPE)}));
  // An unfinished sequence that nothing completes does not swallow what follows.
  EXPECT_TRUE(decoder.feed("\x1bO").empty());
  // The same two bytes could have begun an SS3 key such as ESC O A; once flushed they are read as
  // Alt with a capital O.
  EXPECT_EQ(describe(decoder.flush()), describe({character("O", true)}));
}
