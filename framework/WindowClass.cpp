#include "framework/WindowClass.h"

#include "framework/EntryPoint.h"
#include "framework/WindowProcedure.h"

const char* const defaultWindowClassName = "Quillon Window";

WindowClass::WindowClass() : WNDCLASSEXA{} {
  cbSize = sizeof(WNDCLASSEXA);
  lpfnWndProc = windowProcedure;
  hInstance = instanceHandle;
  hCursor = LoadCursorA(nullptr, IDC_ARROW);
  hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
}

bool WindowClass::registerClass(LPCSTR name) {
  if (name != nullptr) lpszClassName = name;
  if (lpszClassName == nullptr || lpszClassName[0] == '\0') lpszClassName = defaultWindowClassName;

  WNDCLASSEXA existing{};
  existing.cbSize = sizeof(WNDCLASSEXA);
  if (GetClassInfoExA(hInstance, lpszClassName, &existing) != 0) {
    LPCSTR adoptedName = lpszClassName;
    static_cast<WNDCLASSEXA&>(*this) = existing;
    // Windows hands back the name it was asked for; should a system leave it
    // out, the record must still name the class for CreateWindowExA.
    if (lpszClassName == nullptr) lpszClassName = adoptedName;
    return true;
  }
  atom = RegisterClassExA(this);
  return atom != 0;
}
