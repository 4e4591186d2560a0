// The concrete base of every window object: creating its own window, from a
// class the framework registers on demand (create) or from any existing class
// and a rectangle (createEx).
#pragma once

#include "framework/WindowBase.h"

class Window : public WindowBase {
 public:
  Window() = default;
  ~Window() override = default;

  // Last chance to change the creation record that create fills.
  virtual void preCreate(CREATESTRUCTA* creation);
  virtual bool create(HWND parent);
  virtual bool createEx(LPCSTR className, const RECT* rect, LPCSTR windowName, DWORD style, DWORD exStyle,
                        HWND parent, HMENU menuOrId);

 private:
  bool finishCreation();
};
