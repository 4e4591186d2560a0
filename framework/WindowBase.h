// The base of every window object: what binds it to its window, the dispatcher
// that every message of a bound window passes through, and one typed handler
// per routed message.
//
// Handler arguments: a word taken out of wParam or lParam arrives as a UINT,
// zero-extended (a negative coordinate arrives as 32768..65535); a part that is
// a handle or a pointer arrives with its type; any other whole part arrives as
// the WPARAM or LPARAM it was, so nothing is cut short where those are 64 bits.
// Flag handlers return true for handled. Value handlers return the message's
// result, and 0 counts as not handled. The base versions all decline.
//
// A bound object must outlive the mapping of its handle: the destructor does
// not unmap it (see unsubclassWindow). Whoever passes an object to the system as
// creation parameter (lpCreateParams, or the value of WM_INITDIALOG) passes its
// WindowBase address.
#pragma once

#include "framework/WindowHandle.h"
#include "platform/win32.h"

class WindowBase : public WindowHandle {
 public:
  // Set only while this object subclasses a window; unprocessed messages go there.
  WNDPROC previousProcedure = nullptr;
  // The object mapped to the handle when subclassing began (possibly none).
  WindowBase* previousOwner = nullptr;
  // The message being dispatched to this object, or the last one.
  UINT currentMessage = 0;
  WPARAM currentWParam = 0;
  LPARAM currentLParam = 0;
  // A dialog's mode, read by dialogProcedure when it binds and unbinds the
  // window: a window bound at WM_INITDIALOG enters ModelessDialogList only when
  // this is false. It lives here so that the procedure needs no knowledge of
  // Dialog, which uses it as its own `modal` flag and sets it before its window
  // exists. Anything else bound at WM_INITDIALOG counts as modal, so it is never
  // listed unless it says otherwise.
  bool modal = true;

  WindowBase() = default;

  virtual LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam);
  virtual ~WindowBase();
  virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT defaultResult);
  // Asked by the message pump before a queued message of this window is
  // translated and dispatched; true consumes it.
  virtual bool preTranslateMessage(MSG* message);
  // First chance at every message; true means handled with the value left in result.
  virtual bool filterMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // After the window's last message, and when creating the window failed.
  virtual void onFinalMessage();

  virtual bool onActivate(UINT /*state*/, HWND /*otherWindow*/, UINT /*minimised*/) { return false; }
  virtual bool onActivateApp(WPARAM /*active*/, LPARAM /*threadId*/) { return false; }
  virtual bool onCaptureChanged(HWND /*gainingWindow*/) { return false; }
  virtual bool onChar(WPARAM /*character*/, UINT /*repeatCount*/, LPARAM /*keyData*/) { return false; }
  virtual bool onClose() { return false; }
  virtual bool onCommand(HWND /*control*/, UINT /*id*/, UINT /*code*/) { return false; }
  virtual bool onCreate(CREATESTRUCTA* /*creation*/) { return false; }
  virtual LRESULT onCtlColorBtn(HDC /*context*/, HWND /*control*/) { return 0; }
  virtual LRESULT onCtlColorDlg(HDC /*context*/, HWND /*dialog*/) { return 0; }
  virtual LRESULT onCtlColorEdit(HDC /*context*/, HWND /*control*/) { return 0; }
  virtual LRESULT onCtlColorListBox(HDC /*context*/, HWND /*control*/) { return 0; }
  virtual LRESULT onCtlColorScrollBar(HDC /*context*/, HWND /*control*/) { return 0; }
  virtual LRESULT onCtlColorStatic(HDC /*context*/, HWND /*control*/) { return 0; }
  virtual bool onDestroy() { return false; }
  // Asked after the child control's onDrawItemReflected has declined, if it is bound.
  virtual bool onDrawItem(WPARAM /*controlId*/, DRAWITEMSTRUCT* /*item*/) { return false; }
  // Asked first, on the object of the control that the parent's WM_DRAWITEM names.
  virtual bool onDrawItemReflected(WPARAM /*controlId*/, DRAWITEMSTRUCT* /*item*/) { return false; }
  // May set *result itself; returning true keeps what it set.
  virtual bool onEraseBkgnd(HDC /*context*/, LRESULT* /*result*/) { return false; }
  virtual LRESULT onGetDlgCode(MSG* /*message*/) { return 0; }
  virtual LRESULT onHelp(HELPINFO* /*help*/) { return 0; }
  virtual bool onHScroll(UINT /*code*/, UINT /*position*/, HWND /*scrollBar*/) { return false; }
  virtual bool onInitDialog() { return false; }
  virtual bool onKeyDown(WPARAM /*virtualKey*/, UINT /*repeatCount*/, LPARAM /*keyData*/) { return false; }
  virtual bool onKeyUp(WPARAM /*virtualKey*/, UINT /*repeatCount*/, LPARAM /*keyData*/) { return false; }
  virtual bool onKillFocus(HWND /*receivingWindow*/) { return false; }
  virtual bool onLButtonDblClk(WPARAM /*keyFlags*/, LPARAM /*position*/) { return false; }
  virtual bool onLButtonDown(WPARAM /*keyFlags*/, LPARAM /*position*/) { return false; }
  virtual bool onLButtonUp(WPARAM /*keyFlags*/, LPARAM /*position*/) { return false; }
  virtual bool onMButtonDblClk(WPARAM /*keyFlags*/, LPARAM /*position*/) { return false; }
  virtual bool onMButtonDown(WPARAM /*keyFlags*/, LPARAM /*position*/) { return false; }
  virtual bool onMButtonUp(WPARAM /*keyFlags*/, LPARAM /*position*/) { return false; }
  virtual bool onMeasureItem(WPARAM /*controlId*/, MEASUREITEMSTRUCT* /*item*/) { return false; }
  virtual bool onMeasureItemReflected(WPARAM /*controlId*/, MEASUREITEMSTRUCT* /*item*/) { return false; }
  virtual bool onMenuChar(UINT /*character*/, UINT /*menuType*/, HMENU /*menu*/) { return false; }
  virtual bool onMenuSelect(UINT /*item*/, UINT /*itemFlags*/, HMENU /*menu*/) { return false; }
  virtual bool onMouseMove(WPARAM /*keyFlags*/, LPARAM /*position*/) { return false; }
  virtual bool onMouseWheel(UINT /*keyFlags*/, UINT /*delta*/, LPARAM /*position*/) { return false; }
  virtual bool onMove(UINT /*x*/, UINT /*y*/) { return false; }
  virtual bool onMoving(WPARAM /*edge*/, RECT* /*rect*/) { return false; }
  // Runs after the handle has left HandleMap.
  virtual bool onNcDestroy() { return false; }
  virtual LRESULT onNcHitTest(LPARAM /*screenPosition*/) { return 0; }
  // The region may be 1, meaning the whole frame, so it stays a raw WPARAM.
  virtual bool onNcPaint(WPARAM /*region*/) { return false; }
  // Asked when the sending control's onNotifyReflected produced 0 or the control is not bound.
  virtual LRESULT onNotify(WPARAM /*controlId*/, NMHDR* /*header*/) { return 0; }
  virtual LRESULT onNotifyReflected(WPARAM /*controlId*/, NMHDR* /*header*/) { return 0; }
  virtual bool onPaint(WPARAM /*context*/) { return false; }
  virtual bool onRButtonDblClk(WPARAM /*keyFlags*/, LPARAM /*position*/) { return false; }
  virtual bool onRButtonDown(WPARAM /*keyFlags*/, LPARAM /*position*/) { return false; }
  virtual bool onRButtonUp(WPARAM /*keyFlags*/, LPARAM /*position*/) { return false; }
  virtual bool onSetFocus(HWND /*losingWindow*/) { return false; }
  virtual bool onSettingChange(WPARAM /*flag*/, LPARAM /*section*/) { return false; }
  virtual bool onSize(UINT /*width*/, UINT /*height*/, WPARAM /*sizeType*/) { return false; }
  virtual bool onSizing(WPARAM /*edge*/, RECT* /*rect*/) { return false; }
  virtual bool onSysCommand(WPARAM /*command*/, LPARAM /*position*/) { return false; }
  virtual bool onTimer(WPARAM /*timerId*/) { return false; }
  virtual bool onVScroll(UINT /*code*/, UINT /*position*/, HWND /*scrollBar*/) { return false; }

  // Routes the existing window `handle` through windowProcedure, this object
  // taking over its HandleMap entry. False, changing nothing, when this object
  // already subclasses a window, when there is no such window, or when the
  // window already routes through windowProcedure.
  bool subclassWindow();
  // Gives the window back its own procedure and its previous owner. When the
  // window no longer exists it only forgets the subclassing.
  void unsubclassWindow();

 private:
  LRESULT finishWindow(WPARAM wParam, LPARAM lParam, LRESULT result);
};
