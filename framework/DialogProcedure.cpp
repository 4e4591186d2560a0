/*
 * Routes a dialog's messages to its object. WM_INITDIALOG brings the object's pointer and enters
 * it in HandleMap, where later messages find it until WM_NCDESTROY removes the entry.
 */
#include "framework/DialogProcedure.h"

#include "framework/HandleMap.h"
#include "framework/ModelessDialogList.h"
#include "framework/WindowBase.h"

namespace {
WindowBase* bind(HWND window, WindowBase* object) {
  if (object == nullptr) return nullptr;
  object->handle = window;
  HandleMap::insert(window, object);
  // The flag must be set before the window is created and keep its value until unbind, so that the
  // list gains and loses the same handle.
  if (!object->modal) {
    ModelessDialogList::lock();
    ModelessDialogList::insert(window);
    ModelessDialogList::unlock();
  }
  return object;
}

void unbind(HWND window, const WindowBase* object) {
  HandleMap::remove(window);
  if (object != nullptr && !object->modal) {
    ModelessDialogList::lock();
    ModelessDialogList::remove(window);
    ModelessDialogList::unlock();
  }
}
}  // namespace

INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowBase* object = HandleMap::find(window);
  if (message == WM_INITDIALOG) {
    object = bind(window, reinterpret_cast<WindowBase*>(lParam));
  } else if (message == WM_NCDESTROY) {
    // The object was looked up before this removal, so it still receives WM_NCDESTROY below.
    unbind(window, object);
  }
  // FALSE lets the dialog manager do its own processing, also for the messages
  // that arrive before WM_INITDIALOG, such as WM_SETFONT.
  if (object == nullptr) return FALSE;
  return static_cast<INT_PTR>(object->handleMessage(message, wParam, lParam, TRUE));
}
