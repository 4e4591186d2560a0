// The editing rules of a single-line edit, applied to the window's text and
// its EditState: caret movement, typing over the selection within the limit,
// deleting, and the horizontal scroll that keeps the caret in view.
//
// The text is bytes in the ANSI code page, which is UTF-8 here: the caret
// moves over, and deletion removes, whole UTF-8 sequences, so the text never
// holds half a character. Positions set with EM_SETSEL are taken as given.
#pragma once

#include <string>

#include "platform/posix/user32/controls/ControlState.h"

namespace win32posix {

class EditBuffer {
 public:
  EditBuffer(std::string& windowText, EditState& editState) : text(windowText), state(editState) {}

  enum class Move { left, right, home, end };
  void move(Move where, bool extendSelection);
  // Each returns whether the text changed.
  bool deleteBackward();
  bool deleteForward();
  // Replaces the selection with the byte, or with nothing when the limit
  // leaves no room for it; `refused` tells the latter.
  void type(char byte, bool* refused);
  // EM_SETSEL: a start of -1 drops the selection at the caret; other
  // positions are unsigned, so -1 (or any negative value) as the end means
  // the end of the text.
  void select(WPARAM start, LPARAM end);
  void reset();
  void scrollToCaret(int visibleCharacters);

 private:
  size_t previous(size_t position) const;
  size_t next(size_t position) const;
  void replaceSelection(const std::string& replacement);

  std::string& text;
  EditState& state;
};

}  // namespace win32posix
