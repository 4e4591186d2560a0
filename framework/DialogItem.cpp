/*
 * Binds to a dialog's control by id and reads its text through messages.
 */
#include "framework/DialogItem.h"

DialogItem::DialogItem(int id, const WindowHandle* parent) {
  handle = GetDlgItem(parent != nullptr ? parent->handle : nullptr, id);
}

std::string DialogItem::getText() const {
  LRESULT length = SendMessageA(handle, WM_GETTEXTLENGTH, 0, 0);
  if (length < 0) length = 0;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  LRESULT copied = SendMessageA(handle, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(&text[0]));
  if (copied < 0) copied = 0;
  // A length of 3 gives a buffer of 4; a copied count of 4 or more is cut to 3.
  text.resize(static_cast<std::size_t>(copied) < text.size() ? static_cast<std::size_t>(copied) : text.size() - 1);
  return text;
}
