// A window class record with the framework's defaults: the framework's window
// procedure, the standard arrow, the system window colour. registerClass finds
// an existing class of the name or registers this one.
#pragma once

#include "platform/win32.h"

class WindowClass : public WNDCLASSEXA {
 public:
  WindowClass();

  // True when the class exists afterwards, found or newly registered. A class
  // that exists already is adopted: this record then describes it.
  bool registerClass(LPCSTR name);

  ATOM atom = 0;
};

// The class name used when a window object names none.
extern const char* const defaultWindowClassName;
