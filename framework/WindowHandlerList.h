// The typed handlers of WindowBase, one entry each, in the one list that
// WindowBase declares them from; a window object that overrides every handler
// (the tests' recording window) expands the same list, so the two stay in step.
//
// QUILLON_WINDOW_HANDLERS(HANDLER) expands HANDLER(result, name, parameters,
// arguments) for each: the result type (bool for a flag handler, LRESULT for a
// value handler), the name, the parenthesised parameter list and the
// parenthesised names of its parameters. WindowBase.h says what the arguments
// hold and what the results mean.
#pragma once

// clang-format off
#define QUILLON_WINDOW_HANDLERS(HANDLER) \
  HANDLER(bool, onActivate, (UINT state, HWND otherWindow, UINT minimised), (state, otherWindow, minimised)) \
  HANDLER(bool, onActivateApp, (WPARAM active, LPARAM threadId), (active, threadId)) \
  HANDLER(bool, onCaptureChanged, (HWND gainingWindow), (gainingWindow)) \
  HANDLER(bool, onChar, (WPARAM character, UINT repeatCount, LPARAM keyData), (character, repeatCount, keyData)) \
  HANDLER(bool, onClose, (), ()) \
  HANDLER(bool, onCommand, (HWND control, UINT id, UINT code), (control, id, code)) \
  HANDLER(bool, onCreate, (CREATESTRUCTA* creation), (creation)) \
  HANDLER(LRESULT, onCtlColorBtn, (HDC context, HWND control), (context, control)) \
  HANDLER(LRESULT, onCtlColorDlg, (HDC context, HWND dialog), (context, dialog)) \
  HANDLER(LRESULT, onCtlColorEdit, (HDC context, HWND control), (context, control)) \
  HANDLER(LRESULT, onCtlColorListBox, (HDC context, HWND control), (context, control)) \
  HANDLER(LRESULT, onCtlColorScrollBar, (HDC context, HWND control), (context, control)) \
  HANDLER(LRESULT, onCtlColorStatic, (HDC context, HWND control), (context, control)) \
  HANDLER(bool, onDestroy, (), ()) \
  /* Asked after the child control's onDrawItemReflected has declined, if it is bound. */ \
  HANDLER(bool, onDrawItem, (WPARAM controlId, DRAWITEMSTRUCT* item), (controlId, item)) \
  /* Asked first, on the object of the control that the parent's WM_DRAWITEM names. */ \
  HANDLER(bool, onDrawItemReflected, (WPARAM controlId, DRAWITEMSTRUCT* item), (controlId, item)) \
  /* May set *result itself; returning true keeps what it set. */ \
  HANDLER(bool, onEraseBkgnd, (HDC context, LRESULT* result), (context, result)) \
  HANDLER(LRESULT, onGetDlgCode, (MSG* message), (message)) \
  HANDLER(LRESULT, onHelp, (HELPINFO* help), (help)) \
  HANDLER(bool, onHScroll, (UINT code, UINT position, HWND scrollBar), (code, position, scrollBar)) \
  HANDLER(bool, onInitDialog, (), ()) \
  HANDLER(bool, onKeyDown, (WPARAM virtualKey, UINT repeatCount, LPARAM keyData), (virtualKey, repeatCount, keyData)) \
  HANDLER(bool, onKeyUp, (WPARAM virtualKey, UINT repeatCount, LPARAM keyData), (virtualKey, repeatCount, keyData)) \
  HANDLER(bool, onKillFocus, (HWND receivingWindow), (receivingWindow)) \
  HANDLER(bool, onLButtonDblClk, (WPARAM keyFlags, LPARAM position), (keyFlags, position)) \
  HANDLER(bool, onLButtonDown, (WPARAM keyFlags, LPARAM position), (keyFlags, position)) \
  HANDLER(bool, onLButtonUp, (WPARAM keyFlags, LPARAM position), (keyFlags, position)) \
  HANDLER(bool, onMButtonDblClk, (WPARAM keyFlags, LPARAM position), (keyFlags, position)) \
  HANDLER(bool, onMButtonDown, (WPARAM keyFlags, LPARAM position), (keyFlags, position)) \
  HANDLER(bool, onMButtonUp, (WPARAM keyFlags, LPARAM position), (keyFlags, position)) \
  HANDLER(bool, onMeasureItem, (WPARAM controlId, MEASUREITEMSTRUCT* item), (controlId, item)) \
  HANDLER(bool, onMeasureItemReflected, (WPARAM controlId, MEASUREITEMSTRUCT* item), (controlId, item)) \
  HANDLER(bool, onMenuChar, (UINT character, UINT menuType, HMENU menu), (character, menuType, menu)) \
  HANDLER(bool, onMenuSelect, (UINT item, UINT itemFlags, HMENU menu), (item, itemFlags, menu)) \
  HANDLER(bool, onMouseMove, (WPARAM keyFlags, LPARAM position), (keyFlags, position)) \
  HANDLER(bool, onMouseWheel, (UINT keyFlags, UINT delta, LPARAM position), (keyFlags, delta, position)) \
  HANDLER(bool, onMove, (UINT x, UINT y), (x, y)) \
  HANDLER(bool, onMoving, (WPARAM edge, RECT* rect), (edge, rect)) \
  /* Runs after the handle has left HandleMap. */ \
  HANDLER(bool, onNcDestroy, (), ()) \
  HANDLER(LRESULT, onNcHitTest, (LPARAM screenPosition), (screenPosition)) \
  /* The region may be 1, meaning the whole frame, so it stays a raw WPARAM. */ \
  HANDLER(bool, onNcPaint, (WPARAM region), (region)) \
  /* Asked when the sending control's onNotifyReflected produced 0 or the control is not bound. */ \
  HANDLER(LRESULT, onNotify, (WPARAM controlId, NMHDR* header), (controlId, header)) \
  HANDLER(LRESULT, onNotifyReflected, (WPARAM controlId, NMHDR* header), (controlId, header)) \
  HANDLER(bool, onPaint, (WPARAM context), (context)) \
  HANDLER(bool, onRButtonDblClk, (WPARAM keyFlags, LPARAM position), (keyFlags, position)) \
  HANDLER(bool, onRButtonDown, (WPARAM keyFlags, LPARAM position), (keyFlags, position)) \
  HANDLER(bool, onRButtonUp, (WPARAM keyFlags, LPARAM position), (keyFlags, position)) \
  HANDLER(bool, onSetFocus, (HWND losingWindow), (losingWindow)) \
  HANDLER(bool, onSettingChange, (WPARAM flag, LPARAM section), (flag, section)) \
  HANDLER(bool, onSize, (UINT width, UINT height, WPARAM sizeType), (width, height, sizeType)) \
  HANDLER(bool, onSizing, (WPARAM edge, RECT* rect), (edge, rect)) \
  HANDLER(bool, onSysCommand, (WPARAM command, LPARAM position), (command, position)) \
  HANDLER(bool, onTimer, (WPARAM timerId), (timerId)) \
  HANDLER(bool, onVScroll, (UINT code, UINT position, HWND scrollBar), (code, position, scrollBar))
// clang-format on
