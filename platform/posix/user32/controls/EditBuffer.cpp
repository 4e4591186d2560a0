/*
 * Edits a byte string through two offsets, caret and anchor, whose span is the selection. Deleting
 * with nothing selected first stretches the anchor over the neighbouring character, so deletions
 * and typed bytes alike go through replaceSelection, which then collapses both offsets. Edits and
 * moves don't scroll; the view follows when scrollToCaret is called.
 */
#include "platform/posix/user32/controls/EditBuffer.h"

#include <algorithm>

namespace win32posix {
namespace {

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

size_t EditBuffer::previous(size_t position) const {
  if (position == 0) return 0;
  // In "aé" (61 C3 A9), position 3 steps to 2, finds the continuation byte A9 and goes on to 1.
  --position;
  while (position > 0 && isContinuation(text[position])) --position;
  return position;
}

size_t EditBuffer::next(size_t position) const {
  if (position >= text.size()) return text.size();
  ++position;
  while (position < text.size() && isContinuation(text[position])) ++position;
  return position;
}

// Without Shift an arrow key leaves the selection behind and moves on from the caret.
void EditBuffer::move(Move where, bool extendSelection) {
  switch (where) {
    case Move::left:
      state.caret = previous(state.caret);
      break;
    case Move::right:
      state.caret = next(state.caret);
      break;
    case Move::home:
      state.caret = 0;
      break;
    case Move::end:
      state.caret = text.size();
      break;
  }
  if (!extendSelection) state.anchor = state.caret;
}

void EditBuffer::replaceSelection(const std::string& replacement) {
  size_t start = state.selectionStart();
  text.replace(start, state.selectionEnd() - start, replacement);
  state.caret = state.anchor = start + replacement.size();
}

bool EditBuffer::deleteBackward() {
  if (state.caret == state.anchor) {
    if (state.caret == 0) return false;
    state.anchor = previous(state.caret);
  }
  replaceSelection(std::string());
  return true;
}

bool EditBuffer::deleteForward() {
  if (state.caret == state.anchor) {
    if (state.caret >= text.size()) return false;
    state.anchor = next(state.caret);
  }
  replaceSelection(std::string());
  return true;
}

void EditBuffer::type(char byte, bool* refused) {
  // The limit counts bytes that survive the edit: with 10 bytes, a limit of 10 and 3 selected, 7
  // are kept and the byte fits. A refused byte still deletes the selection.
  size_t kept = text.size() - (state.selectionEnd() - state.selectionStart());
  *refused = kept >= state.limit;
  replaceSelection(*refused ? std::string() : std::string(1, byte));
}

void EditBuffer::select(WPARAM start, LPARAM end) {
  size_t length = text.size();
  if (static_cast<INT>(start) == -1) {
    state.anchor = state.caret;
    return;
  }
  // Offsets are clamped but not ordered, so the caret may land before the anchor.
  state.anchor = std::min<size_t>(static_cast<DWORD>(start), length);
  state.caret = std::min<size_t>(static_cast<DWORD>(end), length);
}

void EditBuffer::reset() { state.caret = state.anchor = state.firstVisible = 0; }

// Scrolls only as far as needed: back to the caret when it went left of the
// view, or so that the caret stands right after the last character shown.
void EditBuffer::scrollToCaret(int visibleCharacters) {
  // The text may have shrunk since the last scroll.
  state.firstVisible = std::min(state.firstVisible, text.size());
  if (state.caret < state.firstVisible) {
    state.firstVisible = state.caret;
    return;
  }
  size_t earliest = state.caret;
  for (int shown = 0; shown < visibleCharacters && earliest > 0; ++shown) earliest = previous(earliest);
  // With 8 characters visible and an ASCII caret at 20, earliest is 12: a view at 5 moves to 12,
  // one at 15 stays.
  state.firstVisible = std::max(state.firstVisible, earliest);
}

}  // namespace win32posix
