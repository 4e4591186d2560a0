#include "framework/WindowBase.h"

#include "framework/HandleMap.h"
#include "framework/MessageTable.h"
#include "framework/WindowProcedure.h"

LRESULT WindowBase::defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
  if (previousProcedure != nullptr) return CallWindowProcA(previousProcedure, handle, message, wParam, lParam);
  return DefWindowProcA(handle, message, wParam, lParam);
}

WindowBase::~WindowBase() { unsubclassWindow(); }

LRESULT WindowBase::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT defaultResult) {
  currentMessage = message;
  currentWParam = wParam;
  currentLParam = lParam;
  LRESULT result = defaultResult;
  if (filterMessage(message, wParam, lParam, &result)) return result;
  if (message == WM_NCDESTROY) return finishWindow(wParam, lParam, result);
  if (message < MessageTable::size && MessageTable::entry(message)(*this, wParam, lParam, &result)) return result;
  return defaultProcedure(message, wParam, lParam);
}

// The window's last message. The handle leaves HandleMap before the handlers
// run, so nothing they do can reach this object through the old handle; and
// nothing here touches the object after onFinalMessage, which may delete it.
LRESULT WindowBase::finishWindow(WPARAM wParam, LPARAM lParam, LRESULT result) {
  HandleMap::remove(handle);
  if (!MessageTable::entry(WM_NCDESTROY)(*this, wParam, lParam, &result)) {
    result = defaultProcedure(WM_NCDESTROY, wParam, lParam);
  }
  onFinalMessage();
  return result;
}

bool WindowBase::preTranslateMessage(MSG*) { return false; }

bool WindowBase::filterMessage(UINT, WPARAM, LPARAM, LRESULT*) { return false; }

void WindowBase::onFinalMessage() {}

namespace {
WNDPROC procedureOf(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)); }

void setProcedure(HWND window, WNDPROC procedure) {
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
}
}  // namespace

bool WindowBase::subclassWindow() {
  if (previousProcedure != nullptr) return false;
  if (handle == nullptr || !IsWindow(handle)) return false;
  WNDPROC procedure = procedureOf(handle);
  WindowBase* owner = HandleMap::find(handle);
  // A window of a framework class was bound at WM_NCCREATE already.
  if (procedure == &windowProcedure) return false;
  previousOwner = owner;
  previousProcedure = procedure;
  HandleMap::insert(handle, this);
  setProcedure(handle, &windowProcedure);
  return true;
}

void WindowBase::unsubclassWindow() {
  if (previousProcedure == nullptr) return;
  // A destroyed window's handle may already name someone else's window or
  // mapping; only a live window gets its procedure and owner back.
  if (handle != nullptr && IsWindow(handle)) {
    setProcedure(handle, previousProcedure);
    HandleMap::insert(handle, previousOwner);
  }
  previousProcedure = nullptr;
  previousOwner = nullptr;
}
