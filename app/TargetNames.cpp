/*
 * Turns listed paths into target names and tells whether a name is free, holds a file that may be
 * replaced, or holds one of the job's own. A look-up tries the table of name keys first, then the
 * disk, then the identities of the job's copies, and last those of its sources. Each identity set
 * is read from disk once, on first need. Noting a placed copy feeds the table and the set of
 * copies, so it has to follow every placement before the next look-up; the table takes no key
 * until it has been sized.
 */
#include "app/TargetNames.h"

#include <algorithm>

#include "platform/win32.h"

TargetRule::TargetRule(std::string folder, std::string separatorText)
    : destination(std::move(folder)), separator(std::move(separatorText)) {
  // One slash of either kind is enough to make the targets lie in folders; a separator such as "_"
  // leaves the flag false, and "a\b.txt" becomes "a_b.txt" in the destination itself.
  if (separator.find_first_of("\\/") != std::string::npos) {
    std::replace(separator.begin(), separator.end(), '/', '\\');
    folders = true;
  }
  folderHash.add(destination);
}

std::string TargetRule::targetOf(const std::string& relative) const {
  std::string target = destination;
  target.reserve(destination.size() + relative.size() * 2);
  for (char c : relative) {
    if (c == '\\')
      target += separator;
    else
      target += c;
  }
  return target;
}

std::uint64_t TargetRule::keyOf(const std::string& relative) const {
  // Starts from a copy of the folder's hash and must feed the same characters in the same order as
  // targetOf, or the keys of plain targets would no longer match those keyOfName makes.
  FoldedHash hash = folderHash;
  for (char c : relative) {
    if (c == '\\')
      hash.add(separator);
    else
      hash.add(c);
  }
  return hash.key();
}

std::uint64_t TargetRule::foldedHash(const std::string& name) {
  FoldedHash hash;
  hash.add(name);
  return hash.key();
}

std::uint64_t TargetRule::keyOfName(const std::string& name) const {
  // The shortcut needs the folder's exact text. A name that spells the folder in another case is
  // hashed whole, and folding still gives it the same key.
  if (!holds(name)) return foldedHash(name);
  FoldedHash hash = folderHash;
  for (std::size_t i = destination.size(); i < name.size(); ++i) hash.add(name[i]);
  return hash.key();
}

void TargetNames::startFromEmptyDestination(std::size_t files) {
  fromEmpty = true;
  // Reserving again would wipe the keys already held, so whichever of the two sizing calls comes
  // first sets the size.
  if (!writtenNames.reserved()) writtenNames.reserve(files);
}

void TargetNames::expectNames(std::size_t files) {
  if (!writtenNames.reserved()) writtenNames.reserve(files);
}

// A name that cannot be opened holds nothing this job must keep: either
// nothing is there, or the copy cannot replace it either.
Occupant TargetNames::occupantOf(const std::string& target) {
  std::uint64_t key = 0;
  // A name without a key might be another spelling of one already written, so only a keyed name
  // that is absent from the table skips the disk.
  if (fromEmpty && keyOf(target, key) && !writtenNames.contains(key)) return Occupant::none;
  FileStamp existing;
  if (!readFileStamp(target, existing)) return Occupant::none;
  // A name that only shares a key with one the job wrote counts too: that
  // numbers a copy that could have replaced a file, and never loses one.
  if (writtenNames.contains(naming.keyOfName(target))) return Occupant::ours;
  // Copies are asked before sources, so the sources are read from disk only when no copy explains
  // the file.
  if (writtenIdentities().count(existing.identity) != 0) return Occupant::ours;
  return sourceIdentities().count(existing.identity) != 0 ? Occupant::ours : Occupant::foreign;
}

bool TargetNames::isSource(const std::string& name) {
  FileStamp existing;
  return readFileStamp(name, existing) && sourceIdentities().count(existing.identity) != 0;
}

const std::vector<std::uint64_t>& TargetNames::plainTargetKeys() {
  // One pass serves the whole job because the listing no longer changes; the sorting is what
  // isPlainTarget's binary search relies on.
  if (!plainKeysMade) {
    plainKeysMade = true;
    plainKeys.reserve(listed->size());
    for (const ListedFile& file : *listed) plainKeys.push_back(naming.keyOf(file.relative));
    std::sort(plainKeys.begin(), plainKeys.end());
  }
  return plainKeys;
}

// Names that only share a hash count too: that skips a free name, never takes a listed one.
bool TargetNames::isPlainTarget(const std::string& name) {
  const std::vector<std::uint64_t>& keys = plainTargetKeys();
  return std::binary_search(keys.begin(), keys.end(), naming.keyOfName(name));
}

void TargetNames::remember(const ListedFile& file) {
  const std::string& target = file.flight->placedAs;
  std::uint64_t key = 0;
  if (fromEmpty && !keyOf(target, key)) fromEmpty = false;
  // A full table (more names than the job expected) leaves every later name to a look on disk.
  if (!writtenNames.insert(naming.keyOfName(target))) fromEmpty = false;
  // Once the set of copies is built it is not built again, so a later copy's identity goes in at
  // once. Before that, only numbered names are kept, as plain ones are found again by fate; the
  // fate must therefore be set before this call.
  if (writtenRead) {
    insertIdentity(target);
  } else if (file.fate != ListedFile::Fate::placed) {
    writtenNumbered.push_back(target);
  }
}

void TargetNames::insertIdentity(const std::string& target) {
  FileStamp stamp;
  if (readFileStamp(target, stamp)) written.insert(stamp.identity);
}

// A file placed under its plain name is known by its fate; its name is made
// again by the rule.
const std::unordered_set<FileIdentity, FileIdentityHash>& TargetNames::writtenIdentities() {
  if (writtenRead) return written;
  writtenRead = true;
  for (const ListedFile& file : *listed) {
    if (file.fate == ListedFile::Fate::placed) insertIdentity(naming.targetOf(file.relative));
  }
  for (const std::string& target : writtenNumbered) insertIdentity(target);
  // Frees the list's memory; from here on remember adds to the set directly.
  writtenNumbered = std::vector<std::string>();
  return written;
}

const std::unordered_set<FileIdentity, FileIdentityHash>& TargetNames::sourceIdentities() {
  if (sourcesRead) return sources;
  sourcesRead = true;
  for (const ListedFile& file : *listed) {
    FileStamp stamp;
    if (readFileStamp(file.relative, stamp)) sources.insert(stamp.identity);
  }
  return sources;
}

// The name's key, where no text but its own reaches the file under it.
bool TargetNames::keyOf(const std::string& target, std::uint64_t& key) const {
  const std::string& folder = naming.folder();
  if (target.size() <= folder.size() || target.compare(0, folder.size(), folder) != 0) return false;
  FoldedHash hash = naming.belowFolder();
  const std::size_t end = target.size();
  std::size_t partStart = folder.size();
  for (std::size_t i = partStart; i <= end; ++i) {
    // A backslash is imagined past the end so that the last part passes the same checks as the
    // others. The loop breaks before hashing it, which keeps the key equal to keyOfName's for the
    // same name.
    char ch = i < end ? target[i] : '\\';
    if (ch == '/' || ch == '\\') {
      const std::size_t length = i - partStart;
      // Catches a doubled separator as in "a\\b", and a name that ends in one.
      if (length == 0) return false;
      const char last = target[i - 1];
      if (last == '.' || last == ' ') return false;  // also "." and ".."
      partStart = i + 1;
      if (i == end) break;
    } else if (static_cast<unsigned char>(ch) >= 0x80 || ch == '~' || ch == ':') {
      return false;
    }
    hash.add(ch);
  }
  key = hash.key();
  return true;
}

void TargetNames::NameKeys::reserve(std::size_t count) {
  // A power of two lets a mask wrap the index, and twice the count keeps half the slots free: 10
  // names get 32 slots.
  std::size_t size = 16;
  while (size < count * 2) size *= 2;
  slots.assign(size, 0);
}

bool TargetNames::NameKeys::insert(std::uint64_t name) {
  const std::uint64_t key = name | 1;
  // At most half the slots fill up, so the probing here and in contains meets a free slot and
  // ends. With 16 slots the eighth key goes in and the next call is refused, even for a key
  // already held.
  if (slots.empty() || used * 2 >= slots.size()) return false;
  std::size_t at = static_cast<std::size_t>(key) & (slots.size() - 1);
  while (slots[at] != 0 && slots[at] != key) at = (at + 1) & (slots.size() - 1);
  if (slots[at] == 0) ++used;
  slots[at] = key;
  return true;
}

bool TargetNames::NameKeys::contains(std::uint64_t name) const {
  const std::uint64_t key = name | 1;
  if (slots.empty()) return false;
  std::size_t at = static_cast<std::size_t>(key) & (slots.size() - 1);
  // A free slot ends the search because keys are never removed: insert would have used that slot
  // for this key.
  while (slots[at] != 0) {
    if (slots[at] == key) return true;
    at = (at + 1) & (slots.size() - 1);
  }
  return false;
}

bool TargetNames::sameFile(const std::string& first, const std::string& second) {
  FileStamp one, other;
  // Two names that cannot be read are not the same file; both stamps are needed before identities
  // are compared.
  return readFileStamp(first, one) && readFileStamp(second, other) && one.identity == other.identity;
}

bool TargetNames::exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string TargetNames::numbered(const std::string& path, int number) {
  std::size_t nameStart = path.find_last_of("\\/");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  std::size_t dot = path.rfind('.');
  // A dot counts only past the name's first character: "a.b\c" gives "a.b\c (2)", ".cfg" gives
  // ".cfg (2)" and "x.tar.gz" gives "x.tar (2).gz".
  std::size_t at = dot != std::string::npos && dot > nameStart ? dot : path.size();
  return path.substr(0, at) + " (" + std::to_string(number) + ")" + path.substr(at);
}
