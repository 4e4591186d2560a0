#include "framework/Window.h"

#include "framework/EntryPoint.h"
#include "framework/WindowClass.h"
#include "framework/WindowProcedure.h"

void Window::preCreate(CREATESTRUCTA*) {}

bool Window::create(HWND parent) {
  CREATESTRUCTA record{};
  record.hInstance = instanceHandle;
  record.x = record.y = record.cx = record.cy = CW_USEDEFAULT;
  preCreate(&record);

  HWND useParent = parent != nullptr ? parent : record.hwndParent;
  WindowClass windowClass;
  windowClass.registerClass(record.lpszClass);  // creation goes on even if this fails
  createHandle(record.dwExStyle, windowClass.lpszClassName, record.lpszName, static_cast<DWORD>(record.style),
               record.x, record.y, record.cx, record.cy, useParent, record.hMenu, record.hInstance, static_cast<WindowBase*>(this));
  return finishCreation();
}

bool Window::createEx(LPCSTR className, const RECT* rect, LPCSTR windowName, DWORD style, DWORD exStyle,
                      HWND parent, HMENU menuOrId) {
  RECT r = rect != nullptr ? *rect : RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
  // Wrapping 32-bit arithmetic: the default rectangle yields CW_USEDEFAULT sizes.
  int width = static_cast<int>(static_cast<uint32_t>(r.right) - static_cast<uint32_t>(r.left));
  int height = static_cast<int>(static_cast<uint32_t>(r.bottom) - static_cast<uint32_t>(r.top));
  createHandle(exStyle, className, windowName, style, r.left, r.top, width, height, parent, menuOrId, instanceHandle,
               static_cast<WindowBase*>(this));
  return finishCreation();
}

// A window whose procedure is someone else's (a system control class, or a
// class registered elsewhere) is brought onto the framework's road by
// subclassing it.
bool Window::finishCreation() {
  if (handle == nullptr) {
    onFinalMessage();
    return false;
  }
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(handle, GWLP_WNDPROC)) != windowProcedure) subclassWindow();
  return true;
}
