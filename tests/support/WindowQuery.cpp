/*
 * Builds a description of a window step by step and tests handles against it. The static methods
 * give a starting query, the chained ones change that same object and return it, and matches()
 * requires every condition that was set. An empty optional means the condition is not tested,
 * while visible and enabled are required until switched off. describe() words the same conditions
 * for a report.
 */
#include "tests/support/WindowQuery.h"

#include <sstream>

#include "tests/support/MessageBoxView.h"
#include "tests/support/WindowInspector.h"

const char* const WindowQuery::dialogClass = "#32770";

WindowQuery WindowQuery::dialog(const std::string& caption) {
  WindowQuery query;
  query.caption = caption;
  query.className = dialogClass;
  return query;
}

WindowQuery WindowQuery::messageBox(const std::string& caption) {
  // A message box query is a dialog query with one more test, so the class is still compared
  // first.
  WindowQuery query = dialog(caption);
  query.onlyMessageBoxes = true;
  return query;
}

WindowQuery& WindowQuery::withCaption(const std::string& text) {
  caption = text;
  return *this;
}

WindowQuery& WindowQuery::withClass(const std::string& name) {
  className = name;
  return *this;
}

WindowQuery& WindowQuery::withControl(int id) {
  control = id;
  return *this;
}

WindowQuery& WindowQuery::ownedBy(HWND window) {
  owner = window;
  return *this;
}

WindowQuery& WindowQuery::evenIfHidden() {
  mustBeVisible = false;
  return *this;
}

WindowQuery& WindowQuery::evenIfDisabled() {
  mustBeEnabled = false;
  return *this;
}

// The cheap tests come first: they send no message, and the caption is read
// (with WM_GETTEXT) only from windows that already fit everything else.
bool WindowQuery::matches(HWND window) const {
  if (!WindowInspector::belongsToThisProcess(window)) return false;
  if (mustBeVisible && !IsWindowVisible(window)) return false;
  if (mustBeEnabled && !IsWindowEnabled(window)) return false;
  if (className && !WindowInspector::hasClass(window, *className)) return false;
  // The optional tells "any owner" from "no owner": ownedBy(nullptr) accepts only windows without
  // one.
  if (owner && GetWindow(window, GW_OWNER) != *owner) return false;
  if (control && GetDlgItem(window, *control) == nullptr) return false;
  if (onlyMessageBoxes && !MessageBoxView::looksLikeOne(window)) return false;
  // The whole caption must be equal, case included.
  return !caption || WindowInspector::text(window) == *caption;
}

std::string WindowQuery::describe() const {
  std::ostringstream out;
  out << (onlyMessageBoxes ? "a message box" : "a window");
  // The first condition written is joined by "with" and later ones by "and": caption "A" and
  // control 5 give: a window with caption "A" and control 5 (visible, enabled).
  const char* joint = " with ";
  if (caption) {
    out << joint << "caption " << WindowInspector::quoted(*caption);
    joint = " and ";
  }
  // The class is left out for a message box, as the opening words already imply it.
  if (className && !onlyMessageBoxes) {
    out << joint << "class " << WindowInspector::quoted(*className);
    joint = " and ";
  }
  if (control) {
    out << joint << "control " << *control;
    joint = " and ";
  }
  if (owner) out << joint << "owner " << WindowInspector::handleText(*owner);
  if (mustBeVisible || mustBeEnabled) {
    out << " (" << (mustBeVisible ? "visible" : "") << (mustBeVisible && mustBeEnabled ? ", " : "")
        << (mustBeEnabled ? "enabled" : "") << ")";
  }
  return out.str();
}
