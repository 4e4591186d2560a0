// One control of a dialog, found by its id. It holds the control's handle so
// that code can send it messages; it neither owns nor registers the control.
#pragma once

#include <string>

#include "framework/Window.h"

class DialogItem : public Window {
 public:
  // Unbound; the owner sets `handle` once the dialog's window exists.
  DialogItem() = default;
  DialogItem(int id, const WindowHandle* parent);
  ~DialogItem() override = default;

  std::string getText() const;
};
