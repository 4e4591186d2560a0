// Turns the bytes a terminal sends into key presses, characters and mouse
// clicks: control bytes, the escape sequences of the cursor and editing keys
// (with their modifier parameter), Shift+Tab, Alt+key as Escape and the key,
// UTF-8 characters, and xterm mouse reports in both the old and the SGR form:
// the left button's clicks and the turns of the wheel.
//
// A sequence may arrive in pieces, so an incomplete one waits for more bytes.
// Escape alone is also the start of every sequence: it counts as the Escape
// key only once the terminal has been quiet for a moment, when the caller
// says so with flush(). Each byte is looked at once however the sequence is
// split, so decoding takes time in proportion to what arrives.
#pragma once

#include <string>
#include <vector>

#include "platform/posix/display/InputEvent.h"

namespace win32posix {

class InputDecoder {
 public:
  std::vector<InputEvent> feed(const std::string& bytes);
  std::vector<InputEvent> flush();
  bool pending() const { return !buffer.empty(); }

 private:
  std::vector<InputEvent> drain(bool final);

  std::string buffer;
  // How much of the unfinished sequence at the buffer's start has been looked through.
  size_t scanned = 0;
};

}  // namespace win32posix
