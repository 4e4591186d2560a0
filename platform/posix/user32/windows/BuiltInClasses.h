// The window classes the window manager provides itself (the desktop, the
// parent of message-only windows, and later dialogs and standard controls).
// The class table registers them when it is built.
#pragma once

namespace win32posix {

class ClassTable;

class BuiltInClasses {
 public:
  static void registerAll(ClassTable& table);
};

}  // namespace win32posix
