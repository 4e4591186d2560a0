// A window object that records, in order, every handler call with the
// arguments it got, every message its filter and its default procedure saw,
// and its final message; its handlers answer as the test tells them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/WindowBase.h"

// One argument as a number, so that the tests can compare any kind of part.
template <typename Part>
uint64_t argument(Part part) {
  if constexpr (std::is_pointer<Part>::value) {
    return reinterpret_cast<uintptr_t>(part);
  } else {
    return static_cast<uint64_t>(static_cast<uintptr_t>(part));
  }
}

class RecordingWindow : public WindowBase {
 public:
  struct Event {
    std::string name;
    std::vector<uint64_t> arguments;
    // currentMessage when the event happened.
    UINT current;
  };

  std::vector<Event> events;

  // What flag handlers (and onEraseBkgnd) return.
  bool flagAnswer = false;
  // What value handlers return.
  LRESULT valueAnswer = 0;
  // Written by onEraseBkgnd into the result when set.
  std::optional<LRESULT> eraseWrites;
  // filterMessage claims this message, writing claimWrites when that is set.
  std::optional<UINT> claimedMessage;
  std::optional<LRESULT> claimWrites;
  // Answered by defaultProcedure instead of the real one when set, for objects without a window.
  std::optional<LRESULT> defaultAnswer;
  // lpCreateParams of the creation record onCreate got; the record itself is gone by the time tests look.
  void* creationParameter = nullptr;
  // Whether the handle was still mapped to this object when onNcDestroy ran.
  bool mappedInNcDestroy = false;

  // Handler calls only: the events whose name starts with "on", onFinalMessage excepted.
  std::vector<Event> handlerCalls() const;
  int countOf(const std::string& name) const;
  // Position of the first event of that name, -1 when none.
  int positionOf(const std::string& name) const;
  // Messages that defaultProcedure got.
  int defaultedCount(UINT message) const;

  LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool filterMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void onFinalMessage() override;

  bool onActivate(UINT state, HWND otherWindow, UINT minimised) override;
  bool onActivateApp(WPARAM active, LPARAM threadId) override;
  bool onCaptureChanged(HWND gainingWindow) override;
  bool onChar(WPARAM character, UINT repeatCount, LPARAM keyData) override;
  bool onClose() override;
  bool onCommand(HWND control, UINT id, UINT code) override;
  bool onCreate(CREATESTRUCTA* creation) override;
  LRESULT onCtlColorBtn(HDC context, HWND control) override;
  LRESULT onCtlColorDlg(HDC context, HWND dialog) override;
  LRESULT onCtlColorEdit(HDC context, HWND control) override;
  LRESULT onCtlColorListBox(HDC context, HWND control) override;
  LRESULT onCtlColorScrollBar(HDC context, HWND control) override;
  LRESULT onCtlColorStatic(HDC context, HWND control) override;
  bool onDestroy() override;
  bool onDrawItem(WPARAM controlId, DRAWITEMSTRUCT* item) override;
  bool onDrawItemReflected(WPARAM controlId, DRAWITEMSTRUCT* item) override;
  bool onEraseBkgnd(HDC context, LRESULT* result) override;
  LRESULT onGetDlgCode(MSG* message) override;
  LRESULT onHelp(HELPINFO* help) override;
  bool onHScroll(UINT code, UINT position, HWND scrollBar) override;
  bool onInitDialog() override;
  bool onKeyDown(WPARAM virtualKey, UINT repeatCount, LPARAM keyData) override;
  bool onKeyUp(WPARAM virtualKey, UINT repeatCount, LPARAM keyData) override;
  bool onKillFocus(HWND receivingWindow) override;
  bool onLButtonDblClk(WPARAM keyFlags, LPARAM position) override;
  bool onLButtonDown(WPARAM keyFlags, LPARAM position) override;
  bool onLButtonUp(WPARAM keyFlags, LPARAM position) override;
  bool onMButtonDblClk(WPARAM keyFlags, LPARAM position) override;
  bool onMButtonDown(WPARAM keyFlags, LPARAM position) override;
  bool onMButtonUp(WPARAM keyFlags, LPARAM position) override;
  bool onMeasureItem(WPARAM controlId, MEASUREITEMSTRUCT* item) override;
  bool onMeasureItemReflected(WPARAM controlId, MEASUREITEMSTRUCT* item) override;
  bool onMenuChar(UINT character, UINT menuType, HMENU menu) override;
  bool onMenuSelect(UINT item, UINT itemFlags, HMENU menu) override;
  bool onMouseMove(WPARAM keyFlags, LPARAM position) override;
  bool onMouseWheel(UINT keyFlags, UINT delta, LPARAM position) override;
  bool onMove(UINT x, UINT y) override;
  bool onMoving(WPARAM edge, RECT* rect) override;
  bool onNcDestroy() override;
  LRESULT onNcHitTest(LPARAM screenPosition) override;
  bool onNcPaint(WPARAM region) override;
  LRESULT onNotify(WPARAM controlId, NMHDR* header) override;
  LRESULT onNotifyReflected(WPARAM controlId, NMHDR* header) override;
  bool onPaint(WPARAM context) override;
  bool onRButtonDblClk(WPARAM keyFlags, LPARAM position) override;
  bool onRButtonDown(WPARAM keyFlags, LPARAM position) override;
  bool onRButtonUp(WPARAM keyFlags, LPARAM position) override;
  bool onSetFocus(HWND losingWindow) override;
  bool onSettingChange(WPARAM changeFlag, LPARAM section) override;
  bool onSize(UINT width, UINT height, WPARAM sizeType) override;
  bool onSizing(WPARAM edge, RECT* rect) override;
  bool onSysCommand(WPARAM command, LPARAM position) override;
  bool onTimer(WPARAM timerId) override;
  bool onVScroll(UINT code, UINT position, HWND scrollBar) override;

 private:
  bool flag(const char* name, std::vector<uint64_t> arguments);
  LRESULT value(const char* name, std::vector<uint64_t> arguments);
  void record(const char* name, std::vector<uint64_t> arguments);
};
