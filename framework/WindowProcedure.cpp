#include "framework/WindowProcedure.h"

#include "framework/HandleMap.h"
#include "framework/WindowBase.h"

namespace {
// The window object that the creator passed as lpCreateParams. A WM_NCCREATE
// without its creation record, which only a hand-made message can be, binds
// nothing rather than reading through a null pointer.
WindowBase* creationObject(LPARAM lParam) {
  const CREATESTRUCTA* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
  if (creation == nullptr) return nullptr;
  return static_cast<WindowBase*>(creation->lpCreateParams);
}
}  // namespace

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowBase* object = HandleMap::find(window);
  if (message == WM_NCCREATE) {
    object = creationObject(lParam);
    if (object != nullptr) {
      object->handle = window;
      HandleMap::insert(window, object);
    }
  }
  // Messages before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object yet.
  if (object != nullptr) return object->handleMessage(message, wParam, lParam, 0);
  return DefWindowProcA(window, message, wParam, lParam);
}
