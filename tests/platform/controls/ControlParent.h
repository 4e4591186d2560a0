// A real top-level window to hold the controls under test. Its procedure
// records the WM_COMMAND notifications it receives, so a test can compare
// what a control told its parent with what Windows tells it.
#pragma once

#include <ostream>
#include <vector>

#include "platform/win32.h"

struct Notification {
  int id;
  int code;
  bool operator==(const Notification& other) const { return id == other.id && code == other.code; }
};
std::ostream& operator<<(std::ostream& out, const Notification& notification);

class ControlParent {
 public:
  ControlParent();
  ~ControlParent();
  ControlParent(const ControlParent&) = delete;
  ControlParent& operator=(const ControlParent&) = delete;

  HWND window() const { return parent; }
  // A child control of the parent, destroyed with it.
  HWND add(const char* className, const char* text, DWORD style, int id, int width = 160, int height = 20);
  // The notifications since the last call; they are forgotten.
  std::vector<Notification> take();
  // How many notifications since the last call had this code; all are forgotten.
  int count(int code);
  // The lParam of the latest notification: the control that sent it.
  HWND lastSender() const;

 private:
  HWND parent = nullptr;
};
