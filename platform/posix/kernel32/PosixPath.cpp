#include "platform/posix/kernel32/PosixPath.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace win32posix {
namespace {

bool isDotDot(const char* component, std::size_t length) {
  return length == 2 && component[0] == '.' && component[1] == '.';
}

}  // namespace

bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

// Every Win32 name the layer is handed comes through here, twice for a copy,
// so the components are resolved in the result itself: ".." cuts it back to
// its previous separator, and nothing else is allocated.
std::string posixPath(const std::string& win32Path) {
  const bool absolute = !win32Path.empty() && isPathSeparator(win32Path.front());
  const bool trailingSeparator = !win32Path.empty() && isPathSeparator(win32Path.back());
  std::string result;
  result.reserve(win32Path.size() + 1);
  if (absolute) result = "/";
  const std::size_t root = result.size();
  // The end of the leading ".." of a relative path, which no ".." takes back:
  // above the current directory only the kernel knows where that is.
  std::size_t kept = root;
  std::size_t start = 0;
  while (start <= win32Path.size()) {
    std::size_t end = start;
    while (end < win32Path.size() && !isPathSeparator(win32Path[end])) ++end;
    const char* component = win32Path.data() + start;
    const std::size_t length = end - start;
    start = end + 1;
    if (length == 0 || (length == 1 && component[0] == '.')) continue;
    if (isDotDot(component, length)) {
      if (result.size() > kept) {
        const std::size_t slash = result.rfind('/');
        result.resize(slash == std::string::npos ? root : std::max(slash, root));
        continue;
      }
      if (absolute) continue;  // ".." of the root is the root
    }
    if (!result.empty() && result.back() != '/') result += '/';
    result.append(component, length);
    if (isDotDot(component, length)) kept = result.size();
  }
  if (result.empty()) result = ".";
  if (trailingSeparator && result.back() != '/') result += '/';
  return result;
}

bool fullPosixPath(const std::string& win32Path, std::string& result) {
  if (!win32Path.empty() && isPathSeparator(win32Path.front())) {
    result = posixPath(win32Path);
    return true;
  }
  std::string current(256, '\0');
  while (getcwd(&current[0], current.size()) == nullptr) {
    if (errno != ERANGE) return false;
    current.resize(current.size() * 2);
  }
  current.resize(current.find('\0'));
  result = posixPath(current + "/" + win32Path);
  return true;
}

std::string parentOf(const std::string& posixName) {
  std::string name = posixName;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

}  // namespace win32posix
