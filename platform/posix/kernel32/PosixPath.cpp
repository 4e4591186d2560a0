#include "platform/posix/kernel32/PosixPath.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace win32posix {
namespace {

std::vector<std::string> resolvedComponents(const std::string& path, bool absolute) {
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !isPathSeparator(path[end])) ++end;
    std::string component = path.substr(start, end - start);
    if (component.empty() || component == ".") {
      // nothing to add
    } else if (component != "..") {
      components.push_back(component);
    } else if (!components.empty() && components.back() != "..") {
      components.pop_back();
    } else if (!absolute) {
      components.push_back(component);  // above the current directory: only the kernel knows where that is
    }
    start = end + 1;
  }
  return components;
}

}  // namespace

bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

std::string posixPath(const std::string& win32Path) {
  const bool absolute = !win32Path.empty() && isPathSeparator(win32Path.front());
  const bool trailingSeparator = !win32Path.empty() && isPathSeparator(win32Path.back());
  std::string result = absolute ? "/" : "";
  for (const std::string& component : resolvedComponents(win32Path, absolute)) {
    if (!result.empty() && result.back() != '/') result += '/';
    result += component;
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
