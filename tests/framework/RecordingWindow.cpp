#include "tests/framework/RecordingWindow.h"

#include <utility>

#include "framework/HandleMap.h"

std::vector<RecordingWindow::Event> RecordingWindow::handlerCalls() const {
  std::vector<Event> calls;
  for (const Event& event : events) {
    if (event.name.rfind("on", 0) == 0 && event.name != "onFinalMessage") calls.push_back(event);
  }
  return calls;
}

int RecordingWindow::countOf(const std::string& name) const {
  int found = 0;
  for (const Event& event : events) found += event.name == name ? 1 : 0;
  return found;
}

int RecordingWindow::positionOf(const std::string& name) const {
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int RecordingWindow::defaultedCount(UINT message) const {
  int found = 0;
  for (const Event& event : events) {
    found += event.name == "defaultProcedure" && event.arguments[0] == message ? 1 : 0;
  }
  return found;
}

void RecordingWindow::record(const char* name, std::vector<uint64_t> arguments) {
  events.push_back(Event{name, std::move(arguments), currentMessage});
}

bool RecordingWindow::flag(const char* name, std::vector<uint64_t> arguments) {
  record(name, std::move(arguments));
  return flagAnswer;
}

LRESULT RecordingWindow::value(const char* name, std::vector<uint64_t> arguments) {
  record(name, std::move(arguments));
  return valueAnswer;
}

LRESULT RecordingWindow::defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
  record("defaultProcedure", {message});
  if (defaultAnswer) return *defaultAnswer;
  return WindowBase::defaultProcedure(message, wParam, lParam);
}

bool RecordingWindow::filterMessage(UINT message, WPARAM, LPARAM, LRESULT* result) {
  record("filterMessage", {message});
  if (!claimedMessage || *claimedMessage != message) return false;
  if (claimWrites) *result = *claimWrites;
  return true;
}

void RecordingWindow::onFinalMessage() { record("onFinalMessage", {}); }

bool RecordingWindow::onActivate(UINT state, HWND otherWindow, UINT minimised) {
  return flag("onActivate", {argument(state), argument(otherWindow), argument(minimised)});
}
bool RecordingWindow::onActivateApp(WPARAM active, LPARAM threadId) {
  return flag("onActivateApp", {argument(active), argument(threadId)});
}
bool RecordingWindow::onCaptureChanged(HWND gainingWindow) {
  return flag("onCaptureChanged", {argument(gainingWindow)});
}
bool RecordingWindow::onChar(WPARAM character, UINT repeatCount, LPARAM keyData) {
  return flag("onChar", {argument(character), argument(repeatCount), argument(keyData)});
}
bool RecordingWindow::onClose() { return flag("onClose", {}); }
bool RecordingWindow::onCommand(HWND control, UINT id, UINT code) {
  return flag("onCommand", {argument(control), argument(id), argument(code)});
}
bool RecordingWindow::onCreate(CREATESTRUCTA* creation) {
  creationParameter = creation == nullptr ? nullptr : creation->lpCreateParams;
  return flag("onCreate", {argument(creation)});
}
LRESULT RecordingWindow::onCtlColorBtn(HDC context, HWND control) {
  return value("onCtlColorBtn", {argument(context), argument(control)});
}
LRESULT RecordingWindow::onCtlColorDlg(HDC context, HWND dialog) {
  return value("onCtlColorDlg", {argument(context), argument(dialog)});
}
LRESULT RecordingWindow::onCtlColorEdit(HDC context, HWND control) {
  return value("onCtlColorEdit", {argument(context), argument(control)});
}
LRESULT RecordingWindow::onCtlColorListBox(HDC context, HWND control) {
  return value("onCtlColorListBox", {argument(context), argument(control)});
}
LRESULT RecordingWindow::onCtlColorScrollBar(HDC context, HWND control) {
  return value("onCtlColorScrollBar", {argument(context), argument(control)});
}
LRESULT RecordingWindow::onCtlColorStatic(HDC context, HWND control) {
  return value("onCtlColorStatic", {argument(context), argument(control)});
}
bool RecordingWindow::onDestroy() { return flag("onDestroy", {}); }
bool RecordingWindow::onDrawItem(WPARAM controlId, DRAWITEMSTRUCT* item) {
  return flag("onDrawItem", {argument(controlId), argument(item)});
}
bool RecordingWindow::onDrawItemReflected(WPARAM controlId, DRAWITEMSTRUCT* item) {
  return flag("onDrawItemReflected", {argument(controlId), argument(item)});
}
bool RecordingWindow::onEraseBkgnd(HDC context, LRESULT* result) {
  if (eraseWrites) *result = *eraseWrites;
  return flag("onEraseBkgnd", {argument(context)});
}
LRESULT RecordingWindow::onGetDlgCode(MSG* message) { return value("onGetDlgCode", {argument(message)}); }
LRESULT RecordingWindow::onHelp(HELPINFO* help) { return value("onHelp", {argument(help)}); }
bool RecordingWindow::onHScroll(UINT code, UINT position, HWND scrollBar) {
  return flag("onHScroll", {argument(code), argument(position), argument(scrollBar)});
}
bool RecordingWindow::onInitDialog() { return flag("onInitDialog", {}); }
bool RecordingWindow::onKeyDown(WPARAM virtualKey, UINT repeatCount, LPARAM keyData) {
  return flag("onKeyDown", {argument(virtualKey), argument(repeatCount), argument(keyData)});
}
bool RecordingWindow::onKeyUp(WPARAM virtualKey, UINT repeatCount, LPARAM keyData) {
  return flag("onKeyUp", {argument(virtualKey), argument(repeatCount), argument(keyData)});
}
bool RecordingWindow::onKillFocus(HWND receivingWindow) { return flag("onKillFocus", {argument(receivingWindow)}); }
bool RecordingWindow::onLButtonDblClk(WPARAM keyFlags, LPARAM position) {
  return flag("onLButtonDblClk", {argument(keyFlags), argument(position)});
}
bool RecordingWindow::onLButtonDown(WPARAM keyFlags, LPARAM position) {
  return flag("onLButtonDown", {argument(keyFlags), argument(position)});
}
bool RecordingWindow::onLButtonUp(WPARAM keyFlags, LPARAM position) {
  return flag("onLButtonUp", {argument(keyFlags), argument(position)});
}
bool RecordingWindow::onMButtonDblClk(WPARAM keyFlags, LPARAM position) {
  return flag("onMButtonDblClk", {argument(keyFlags), argument(position)});
}
bool RecordingWindow::onMButtonDown(WPARAM keyFlags, LPARAM position) {
  return flag("onMButtonDown", {argument(keyFlags), argument(position)});
}
bool RecordingWindow::onMButtonUp(WPARAM keyFlags, LPARAM position) {
  return flag("onMButtonUp", {argument(keyFlags), argument(position)});
}
bool RecordingWindow::onMeasureItem(WPARAM controlId, MEASUREITEMSTRUCT* item) {
  return flag("onMeasureItem", {argument(controlId), argument(item)});
}
bool RecordingWindow::onMeasureItemReflected(WPARAM controlId, MEASUREITEMSTRUCT* item) {
  return flag("onMeasureItemReflected", {argument(controlId), argument(item)});
}
bool RecordingWindow::onMenuChar(UINT character, UINT menuType, HMENU menu) {
  return flag("onMenuChar", {argument(character), argument(menuType), argument(menu)});
}
bool RecordingWindow::onMenuSelect(UINT item, UINT itemFlags, HMENU menu) {
  return flag("onMenuSelect", {argument(item), argument(itemFlags), argument(menu)});
}
bool RecordingWindow::onMouseMove(WPARAM keyFlags, LPARAM position) {
  return flag("onMouseMove", {argument(keyFlags), argument(position)});
}
bool RecordingWindow::onMouseWheel(UINT keyFlags, UINT delta, LPARAM position) {
  return flag("onMouseWheel", {argument(keyFlags), argument(delta), argument(position)});
}
bool RecordingWindow::onMove(UINT x, UINT y) { return flag("onMove", {argument(x), argument(y)}); }
bool RecordingWindow::onMoving(WPARAM edge, RECT* rect) { return flag("onMoving", {argument(edge), argument(rect)}); }
bool RecordingWindow::onNcDestroy() {
  mappedInNcDestroy = HandleMap::find(handle) == this;
  return flag("onNcDestroy", {});
}
LRESULT RecordingWindow::onNcHitTest(LPARAM screenPosition) {
  return value("onNcHitTest", {argument(screenPosition)});
}
bool RecordingWindow::onNcPaint(WPARAM region) { return flag("onNcPaint", {argument(region)}); }
LRESULT RecordingWindow::onNotify(WPARAM controlId, NMHDR* header) {
  return value("onNotify", {argument(controlId), argument(header)});
}
LRESULT RecordingWindow::onNotifyReflected(WPARAM controlId, NMHDR* header) {
  return value("onNotifyReflected", {argument(controlId), argument(header)});
}
bool RecordingWindow::onPaint(WPARAM context) { return flag("onPaint", {argument(context)}); }
bool RecordingWindow::onRButtonDblClk(WPARAM keyFlags, LPARAM position) {
  return flag("onRButtonDblClk", {argument(keyFlags), argument(position)});
}
bool RecordingWindow::onRButtonDown(WPARAM keyFlags, LPARAM position) {
  return flag("onRButtonDown", {argument(keyFlags), argument(position)});
}
bool RecordingWindow::onRButtonUp(WPARAM keyFlags, LPARAM position) {
  return flag("onRButtonUp", {argument(keyFlags), argument(position)});
}
bool RecordingWindow::onSetFocus(HWND losingWindow) { return flag("onSetFocus", {argument(losingWindow)}); }
bool RecordingWindow::onSettingChange(WPARAM changeFlag, LPARAM section) {
  return flag("onSettingChange", {argument(changeFlag), argument(section)});
}
bool RecordingWindow::onSize(UINT width, UINT height, WPARAM sizeType) {
  return flag("onSize", {argument(width), argument(height), argument(sizeType)});
}
bool RecordingWindow::onSizing(WPARAM edge, RECT* rect) { return flag("onSizing", {argument(edge), argument(rect)}); }
bool RecordingWindow::onSysCommand(WPARAM command, LPARAM position) {
  return flag("onSysCommand", {argument(command), argument(position)});
}
bool RecordingWindow::onTimer(WPARAM timerId) { return flag("onTimer", {argument(timerId)}); }
bool RecordingWindow::onVScroll(UINT code, UINT position, HWND scrollBar) {
  return flag("onVScroll", {argument(code), argument(position), argument(scrollBar)});
}
