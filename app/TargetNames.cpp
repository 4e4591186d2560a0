#include "app/TargetNames.h"

#include <vector>

#include "platform/win32.h"

namespace {

std::string fullPath(const std::string& path) {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) return path;
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(length + 1);
  }
}

char folded(char c) {
  if (c == '/') return '\\';
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

}  // namespace

bool TargetNames::isTaken(const std::string& target) const {
  std::string name = key(target);
  return (written.count(name) != 0 || sources.count(name) != 0) && exists(target);
}

void TargetNames::remember(const std::string& target) { written.insert(key(target)); }

void TargetNames::rememberSource(const std::string& source) { sources.insert(key(source)); }

bool TargetNames::exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string TargetNames::numbered(const std::string& path, int number) {
  std::size_t nameStart = path.find_last_of("\\/");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  std::size_t dot = path.rfind('.');
  std::size_t at = dot != std::string::npos && dot > nameStart ? dot : path.size();
  return path.substr(0, at) + " (" + std::to_string(number) + ")" + path.substr(at);
}

bool TargetNames::nameSameFile(const std::string& first, const std::string& second) {
  return key(first) == key(second) && exists(first);
}

std::string TargetNames::key(const std::string& path) {
  std::string name = fullPath(path);
  for (char& c : name) c = folded(c);
  return name;
}
