#include "app/TargetNames.h"

#include <algorithm>

#include "platform/win32.h"

void TargetNames::rememberSources(const std::vector<std::string>& names) {
  sourceNames = &names;
  sourcesRead = false;
  sources.clear();
}

void TargetNames::startFromEmptyDestination(const std::string& folder, std::size_t files) {
  fromEmpty = true;
  emptyFolder = folder;
  writtenNames.reserve(files);
}

// A name that cannot be opened holds nothing this job must keep: either
// nothing is there, or the copy cannot replace it either.
TargetNames::Occupant TargetNames::occupantOf(const std::string& target) {
  std::uint64_t key = 0;
  if (fromEmpty && keyOf(target, key) && !writtenNames.contains(key)) return Occupant::none;
  FileStamp existing;
  if (!readFileStamp(target, existing)) return Occupant::none;
  if (!writtenRead) readWrittenIdentities();
  if (written.count(existing.identity) != 0) return Occupant::ours;
  if (!sourcesRead) readSourceIdentities();
  return sources.count(existing.identity) != 0 ? Occupant::ours : Occupant::foreign;
}

bool TargetNames::isSource(const std::string& name) {
  FileStamp existing;
  if (!readFileStamp(name, existing)) return false;
  if (!sourcesRead) readSourceIdentities();
  return sources.count(existing.identity) != 0;
}

bool TargetNames::isPlainTarget(const std::string& name) {
  if (!plainTargetsMade) {
    plainTargetsMade = true;
    const std::size_t count = sourceNames != nullptr && plainTargetOf ? sourceNames->size() : 0;
    plainTargets.reserve(count);
    for (std::size_t index = 0; index < count; ++index) plainTargets.push_back(foldedHash(plainTargetOf(index)));
    std::sort(plainTargets.begin(), plainTargets.end());
  }
  // Names that only share a hash count too: that skips a free name, never takes a listed one.
  return std::binary_search(plainTargets.begin(), plainTargets.end(), foldedHash(name));
}

// FNV-1a over the whole name, with ASCII letters in one case and either slash as a backslash.
std::uint64_t TargetNames::foldedHash(const std::string& name) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (char c : name) {
    auto ch = static_cast<unsigned char>(c == '/' ? '\\' : c);
    hash = (hash ^ (ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch)) * 1099511628211ULL;
  }
  return hash;
}

void TargetNames::nameTargetsBy(std::function<std::string(std::size_t)> plainTarget) {
  plainTargetOf = std::move(plainTarget);
}

void TargetNames::remember(std::size_t index, const std::string& target, bool plain) {
  std::uint64_t key = 0;
  if (fromEmpty && (!keyOf(target, key) || !writtenNames.insert(key))) fromEmpty = false;
  if (writtenRead) {
    insertIdentity(target);
  } else if (plain && plainTargetOf) {
    writtenPlain.push_back(static_cast<std::uint32_t>(index));
  } else {
    writtenOther.push_back(target);
  }
}

void TargetNames::insertIdentity(const std::string& target) {
  FileStamp stamp;
  if (readFileStamp(target, stamp)) written.insert(stamp.identity);
}

void TargetNames::readWrittenIdentities() {
  writtenRead = true;
  for (std::uint32_t index : writtenPlain) insertIdentity(plainTargetOf(index));
  for (const std::string& target : writtenOther) insertIdentity(target);
  writtenPlain = std::vector<std::uint32_t>();
  writtenOther = std::vector<std::string>();
}

void TargetNames::readSourceIdentities() {
  sourcesRead = true;
  if (sourceNames == nullptr) return;
  for (const std::string& name : *sourceNames) {
    FileStamp stamp;
    if (readFileStamp(name, stamp)) sources.insert(stamp.identity);
  }
}

// FNV-1a over the name below the folder, with ASCII letters in one case
// and either slash as a backslash.
bool TargetNames::keyOf(const std::string& target, std::uint64_t& key) const {
  if (target.size() <= emptyFolder.size() || target.compare(0, emptyFolder.size(), emptyFolder) != 0) return false;
  std::uint64_t hash = 14695981039346656037ULL;
  const std::size_t end = target.size();
  std::size_t partStart = emptyFolder.size();
  for (std::size_t i = partStart; i <= end; ++i) {
    auto ch = static_cast<unsigned char>(i < end ? target[i] : '\\');
    if (ch == '/') ch = '\\';
    if (ch == '\\') {
      const std::size_t length = i - partStart;
      if (length == 0) return false;
      const char last = target[i - 1];
      if (last == '.' || last == ' ') return false;  // also "." and ".."
      partStart = i + 1;
      if (i == end) break;
    } else if (ch >= 0x80 || ch == '~' || ch == ':') {
      return false;
    }
    hash = (hash ^ (ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch)) * 1099511628211ULL;
  }
  key = hash | 1;  // never the free slot's 0
  return true;
}

void TargetNames::NameKeys::reserve(std::size_t count) {
  std::size_t size = 16;
  while (size < count * 2) size *= 2;
  slots.assign(size, 0);
}

bool TargetNames::NameKeys::insert(std::uint64_t key) {
  if (slots.empty() || used * 2 >= slots.size()) return false;
  std::size_t at = static_cast<std::size_t>(key) & (slots.size() - 1);
  while (slots[at] != 0 && slots[at] != key) at = (at + 1) & (slots.size() - 1);
  if (slots[at] == 0) ++used;
  slots[at] = key;
  return true;
}

bool TargetNames::NameKeys::contains(std::uint64_t key) const {
  if (slots.empty()) return false;
  std::size_t at = static_cast<std::size_t>(key) & (slots.size() - 1);
  while (slots[at] != 0) {
    if (slots[at] == key) return true;
    at = (at + 1) & (slots.size() - 1);
  }
  return false;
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
