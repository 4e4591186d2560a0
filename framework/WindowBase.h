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
#include "framework/WindowHandlerList.h"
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

#define QUILLON_DECLINING_HANDLER(result, name, parameters, arguments) \
  virtual result name parameters { return declined<result> arguments; }
  QUILLON_WINDOW_HANDLERS(QUILLON_DECLINING_HANDLER)
#undef QUILLON_DECLINING_HANDLER

  // Routes the existing window `handle` through windowProcedure, this object
  // taking over its HandleMap entry. False, changing nothing, when this object
  // already subclasses a window, when there is no such window, or when the
  // window already routes through windowProcedure.
  bool subclassWindow();
  // Gives the window back its own procedure and its previous owner. When the
  // window has been destroyed it only forgets the subclassing.
  void unsubclassWindow();

 private:
  // What every base handler answers: false or 0, whatever it was given.
  template <typename Result, typename... Parts>
  static Result declined(Parts...) {
    return Result();
  }

  LRESULT finishWindow(WPARAM wParam, LPARAM lParam, LRESULT result);
};
