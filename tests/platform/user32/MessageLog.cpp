/*
 * Turns the messages that reach windows of a recording class into text lines that tests compare.
 * The static procedure passes each message to the one shared log, which notes it and then looks
 * for a prepared answer; without one, DefWindowProcA replies. A role must be announced before its
 * window is created, because CreateWindowExA sends the first messages before it returns. One mutex
 * guards the log's state, and each method holds it only for its own work.
 */
#include "MessageLog.h"

namespace {

struct Named {
  UINT message;
  const char* name;
};

const Named names[] = {
    {WM_NULL, "WM_NULL"},
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_GETTEXT, "WM_GETTEXT"},
    {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
    {WM_CANCELMODE, "WM_CANCELMODE"},
    {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_STYLECHANGING, "WM_STYLECHANGING"},
    {WM_STYLECHANGED, "WM_STYLECHANGED"},
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
    {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_TIMER, "WM_TIMER"},
    {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
};

}  // namespace

MessageLog& MessageLog::instance() {
  static MessageLog log;
  return log;
}

void MessageLog::registerClass(const char* className) {
  WNDCLASSEXA description{};
  description.cbSize = sizeof description;
  description.lpfnWndProc = procedure;
  description.hInstance = GetModuleHandleA(nullptr);
  description.lpszClassName = className;
  RegisterClassExA(&description);
}

std::string MessageLog::nameOf(UINT message) {
  for (const Named& named : names) {
    if (named.message == message) return named.name;
  }
  // WM_USER + 9 becomes "WM_USER+9", while WM_APP (0x8000) is outside this range and becomes
  // "message 32768".
  if (message >= WM_USER && message < WM_APP) return "WM_USER+" + std::to_string(message - WM_USER);
  return "message " + std::to_string(message);
}

void MessageLog::expectWindow(const std::string& role) {
  std::lock_guard<std::mutex> guard(lock);
  pendingRoles.push_back(role);
}

// Roles are forgotten too, so a window that outlives this call is treated as new at its next
// message.
void MessageLog::clear() {
  std::lock_guard<std::mutex> guard(lock);
  lines.clear();
  roles.clear();
  pendingRoles.clear();
  kept.clear();
  answersByMessage.clear();
}

// Reading empties the log, so the next call returns only what was recorded in between.
std::vector<std::string> MessageLog::entries() {
  std::lock_guard<std::mutex> guard(lock);
  std::vector<std::string> copy = lines;
  lines.clear();
  return copy;
}

std::string MessageLog::roleOf(HWND window) {
  std::lock_guard<std::mutex> guard(lock);
  auto it = roles.find(window);
  return it != roles.end() ? it->second : "unknown";
}

HWND MessageLog::windowOf(const std::string& role) {
  std::lock_guard<std::mutex> guard(lock);
  for (const auto& entry : roles) {
    if (entry.second == role) return entry.first;
  }
  return nullptr;
}

void MessageLog::keepOnly(const std::set<UINT>& messages) {
  std::lock_guard<std::mutex> guard(lock);
  kept = messages;
}

void MessageLog::answer(UINT message, LRESULT result) {
  std::lock_guard<std::mutex> guard(lock);
  answersByMessage[message] = result;
}

void MessageLog::record(HWND window, UINT message) {
  std::lock_guard<std::mutex> guard(lock);
  auto it = roles.find(window);
  // With "top" and "child" pending, the first new handle becomes "top", the second "child" and a
  // third "unexpected".
  if (it == roles.end()) {
    std::string role = "unexpected";
    if (!pendingRoles.empty()) {
      role = pendingRoles.front();
      pendingRoles.erase(pendingRoles.begin());
    }
    it = roles.emplace(window, role).first;
  }
  // The filter comes after the role is given out; otherwise a window whose first message is
  // filtered would leave its role to the next window.
  if (!kept.empty() && kept.count(message) == 0) return;
  lines.push_back(it->second + " " + nameOf(message));
}

bool MessageLog::answers(UINT message, LRESULT* result) {
  std::lock_guard<std::mutex> guard(lock);
  auto it = answersByMessage.find(message);
  if (it == answersByMessage.end()) return false;
  *result = it->second;
  return true;
}

LRESULT CALLBACK MessageLog::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageLog& log = instance();
  log.record(window, message);
  LRESULT result = 0;
  if (log.answers(message, &result)) return result;
  // No lock is held here: DefWindowProcA may send further messages to this procedure on the same
  // thread, and a std::mutex can't be locked twice by one thread.
  return DefWindowProcA(window, message, wParam, lParam);
}
