/*
 * Classifies a window by the classes of its children and reads its texts and button ids from the
 * same child list. The message and id readers do not check what they are given, so looksLikeOne
 * should have accepted the window first.
 */
#include "tests/support/MessageBoxView.h"

#include "tests/support/WindowInspector.h"
#include "tests/support/WindowQuery.h"

namespace {

bool isStatic(HWND control) { return WindowInspector::hasClass(control, "Static"); }
bool isButton(HWND control) { return WindowInspector::hasClass(control, "Button"); }

}  // namespace

bool MessageBoxView::looksLikeOne(HWND window) {
  if (!WindowInspector::hasClass(window, WindowQuery::dialogClass)) return false;
  bool hasStatic = false;
  bool hasButton = false;
  for (HWND child : WindowInspector::children(window)) {
    if (isStatic(child)) {
      hasStatic = true;
    } else if (isButton(child)) {
      hasButton = true;
    } else {
      // One child of another class, such as an edit field, is enough to rule the dialog out.
      return false;
    }
  }
  return hasStatic && hasButton;
}

std::string MessageBoxView::message(HWND window) {
  std::string joined;
  for (HWND child : WindowInspector::children(window)) {
    if (!isStatic(child)) continue;
    std::string text = WindowInspector::text(child);
    if (text.empty()) continue;
    // The separator goes in only between texts, so an icon without text adds no blank line.
    if (!joined.empty()) joined += '\n';
    joined += text;
  }
  return joined;
}

std::vector<int> MessageBoxView::buttonIds(HWND window) {
  std::vector<int> ids;
  for (HWND child : WindowInspector::children(window)) {
    if (isButton(child)) ids.push_back(GetDlgCtrlID(child));
  }
  return ids;
}

std::string MessageBoxView::buttonName(int id) {
  // The index is the button's id: 6 gives "IDYES", while 0 or 8 falls through to the plain number.
  static const char* const names[] = {"0", "IDOK", "IDCANCEL", "IDABORT", "IDRETRY", "IDIGNORE", "IDYES", "IDNO"};
  if (id > 0 && id < static_cast<int>(sizeof names / sizeof names[0])) return names[id];
  return std::to_string(id);
}
