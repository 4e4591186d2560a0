// What a dialog driver waits for: a top-level window of this process picked by
// caption, class, a control it holds or its owner, and by whether a user could
// work with it now (visible and enabled, unless the query says otherwise).
#pragma once

#include <optional>
#include <string>

#include "platform/win32.h"

class WindowQuery {
 public:
  // The class the dialog manager gives dialogs and message boxes.
  static const char* const dialogClass;

  // A dialog (or message box) with this caption.
  static WindowQuery dialog(const std::string& caption);
  // A message box with this caption; see MessageBoxView for what counts as one.
  static WindowQuery messageBox(const std::string& caption);

  WindowQuery& withCaption(const std::string& caption);
  WindowQuery& withClass(const std::string& className);
  // Tells apart windows that share a caption, as Kelvane's settings dialog and
  // its message boxes do.
  WindowQuery& withControl(int id);
  WindowQuery& ownedBy(HWND owner);
  WindowQuery& evenIfHidden();
  WindowQuery& evenIfDisabled();

  // Whether a top-level window belongs to this process and fits.
  bool matches(HWND window) const;
  // For failure reports: `the window with caption "Kelvane" and class "#32770" (visible, enabled)`.
  std::string describe() const;

 private:
  std::optional<std::string> caption;
  std::optional<std::string> className;
  std::optional<int> control;
  std::optional<HWND> owner;
  bool onlyMessageBoxes = false;
  bool mustBeVisible = true;
  bool mustBeEnabled = true;
};
