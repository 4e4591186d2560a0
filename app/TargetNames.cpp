#include "app/TargetNames.h"

#include "platform/win32.h"

void TargetNames::rememberSources(const std::vector<std::string>& names) {
  sourceNames = &names;
  sourcesRead = false;
  sources.clear();
}

// A name that cannot be opened holds nothing this job must keep: either
// nothing is there, or the copy cannot replace it either.
bool TargetNames::isTaken(const std::string& target) {
  FileStamp existing;
  if (!readFileStamp(target, existing)) return false;
  if (written.count(existing.identity) != 0) return true;
  if (!sourcesRead) readSourceIdentities();
  return sources.count(existing.identity) != 0;
}

void TargetNames::remember(const std::string& target) {
  FileStamp stamp;
  if (readFileStamp(target, stamp)) written.insert(stamp.identity);
}

void TargetNames::readSourceIdentities() {
  sourcesRead = true;
  if (sourceNames == nullptr) return;
  for (const std::string& name : *sourceNames) {
    FileStamp stamp;
    if (readFileStamp(name, stamp)) sources.insert(stamp.identity);
  }
}

bool TargetNames::sameFile(const std::string& first, const std::string& second) {
  FileStamp one, other;
  return readFileStamp(first, one) && readFileStamp(second, other) && one.identity == other.identity;
}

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
