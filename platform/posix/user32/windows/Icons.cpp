/*
 * Hands out icons and cursors as numbers rather than pointers. Loading an icon builds a
 * description from a system number or a resource, then finds or appends it in a process-wide list;
 * the handle is a base plus the list index, and describe reverses that. Entries are not removed or
 * reordered, which keeps old handles meaningful. Cursors need no list, as their handle is a base
 * plus the system number.
 */
#include "platform/posix/user32/windows/Icons.h"

#include <mutex>
#include <vector>

namespace win32posix {
namespace {

constexpr uintptr_t firstIcon = 0x00E00001;
constexpr WORD firstSystemIcon = 32512;  // IDI_APPLICATION
constexpr WORD lastSystemIcon = 32518;   // IDI_SHIELD
constexpr WORD firstSystemCursor = 32512;  // IDC_ARROW
constexpr WORD lastSystemCursor = 32651;   // IDC_HELP
constexpr uintptr_t systemCursorBase = 0x00D00000;
constexpr DWORD groupHeaderSize = 6;
constexpr DWORD groupEntrySize = 14;

struct IconRegistry {
  std::mutex lock;
  std::vector<IconDescription> icons;
};

IconRegistry& registry() {
  static IconRegistry* instance = new IconRegistry;  // never destroyed: icons are shared by the whole process
  return *instance;
}

// A system icon has null module and group, so its number decides; a module icon is known by the
// address of its resource data.
bool same(const IconDescription& a, const IconDescription& b) {
  return a.systemId == b.systemId && a.module == b.module && a.group == b.group;
}

HICON handleFor(const IconDescription& description) {
  IconRegistry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);  // seldom
  // The first icon gets 0x00E00001 and the third 0x00E00003. One hold of the lock covers search
  // and append, so threads loading the same icon at once share a handle.
  size_t index = 0;
  while (index < r.icons.size() && !same(r.icons[index], description)) ++index;
  if (index == r.icons.size()) r.icons.push_back(description);
  return reinterpret_cast<HICON>(firstIcon + index);
}

WORD integerName(LPCSTR name) { return IS_INTRESOURCE(name) ? LOWORD(reinterpret_cast<ULONG_PTR>(name)) : 0; }

// Reads a little-endian word byte by byte, so the data needs no alignment: bytes 02 01 give
// 0x0102.
WORD readWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// A GRPICONDIR: reserved 0, type 1 (icons), at least one entry, all present.
bool isIconGroup(const BYTE* data, DWORD size) {
  // The header must be present before the count at offset 4 is read. A group of two entries then
  // needs 6 + 2 * 14 = 34 bytes.
  if (data == nullptr || size < groupHeaderSize) return false;
  WORD count = readWord(data + 4);
  return readWord(data) == 0 && readWord(data + 2) == 1 && count > 0 &&
         size >= groupHeaderSize + count * groupEntrySize;
}

}  // namespace

HICON Icons::load(HINSTANCE instance, LPCSTR name) {
  IconDescription description;
  if (instance == nullptr) {
    // A text name gives 0, which falls below the range and fails like an unknown number.
    WORD id = integerName(name);
    if (id < firstSystemIcon || id > lastSystemIcon) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    description.systemId = id;
    return handleFor(description);
  }
  HRSRC resource = FindResourceA(instance, name, RT_GROUP_ICON);
  if (resource == nullptr) return nullptr;  // FindResourceA said why
  auto data = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
  DWORD size = SizeofResource(instance, resource);
  if (!isIconGroup(data, size)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  description.module = instance;
  // Keeps the address of the resource bytes, not a copy, so they must stay in place as long as the
  // handle is used.
  description.group = data;
  description.groupSize = size;
  return handleFor(description);
}

// Only the system's cursors exist; the program has no cursor resources.
HCURSOR Icons::loadCursor(HINSTANCE instance, LPCSTR name) {
  WORD id = integerName(name);
  if (instance != nullptr || id < firstSystemCursor || id > lastSystemCursor) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HCURSOR>(systemCursorBase + id);
}

bool Icons::describe(HICON icon, IconDescription* description) {
  uintptr_t value = reinterpret_cast<uintptr_t>(icon);
  IconRegistry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);  // seldom
  // The first test keeps the unsigned subtraction from wrapping. It also turns away null and the
  // cursor handles, which lie below the icon range.
  if (value < firstIcon || value - firstIcon >= r.icons.size()) return false;
  if (description != nullptr) *description = r.icons[value - firstIcon];
  return true;
}

}  // namespace win32posix

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR iconName) { return win32posix::Icons::load(instance, iconName); }

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
  return win32posix::Icons::loadCursor(instance, cursorName);
}
