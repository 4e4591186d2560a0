/*
 * Answers questions about a window handle and turns the answers into text for reports. Most calls
 * only ask the system, but text(), and describe() through it, sends messages, so it waits until
 * the window's own thread handles them. A handle that is no longer valid yields false or empty
 * results.
 */
#include "tests/support/WindowInspector.h"

#include <cctype>
#include <sstream>

namespace {

// GW_HWNDNEXT walks a list that other threads change under it; a bound keeps
// a walk that races with window creation from running on for ever.
constexpr int mostChildren = 4096;

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is defined for unsigned char values only, and a plain char above 127 may be
    // negative.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

bool WindowInspector::belongsToThisProcess(HWND window) {
  DWORD process = 0;
  // A zero thread id means the handle names no window.
  return GetWindowThreadProcessId(window, &process) != 0 && process == GetCurrentProcessId();
}

std::string WindowInspector::className(HWND window) {
  char name[256] = {};
  int length = GetClassNameA(window, name, static_cast<int>(sizeof name));
  return std::string(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool WindowInspector::hasClass(HWND window, const std::string& name) {
  return sameIgnoringCase(className(window), name);
}

std::string WindowInspector::text(HWND window) {
  LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  // WM_GETTEXT counts the terminating null in the size it is given but not in its result: for
  // "Save" the length is 4, the buffer 5, and the final resize cuts it back to 4.
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  LRESULT copied =
      SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(buffer.size()), reinterpret_cast<LPARAM>(&buffer[0]));
  buffer.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return buffer;
}

// Direct children only, from the top of the Z order down; a walk that reaches the bound returns
// what it has so far.
std::vector<HWND> WindowInspector::children(HWND window) {
  std::vector<HWND> found;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr && found.size() < mostChildren;
       child = GetWindow(child, GW_HWNDNEXT)) {
    found.push_back(child);
  }
  return found;
}

std::string WindowInspector::quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string WindowInspector::handleText(HWND window) {
  std::ostringstream out;
  out << "0x" << std::hex << reinterpret_cast<UINT_PTR>(window);
  return out.str();
}

std::string WindowInspector::describe(HWND window) {
  std::ostringstream out;
  out << quoted(text(window)) << " (" << className(window) << (IsWindowVisible(window) ? ", visible" : ", hidden")
      << (IsWindowEnabled(window) ? ", enabled" : ", disabled") << ")";
  return out.str();
}
