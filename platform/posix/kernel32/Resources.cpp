// The program's resources, served from the table that tools/rc generated from
// resources/kelvane.rc (see ResourceTable.h). The native build has a single
// module, so the one table stands for the executable's resource section. An
// HRSRC is the address of its table entry, and the loaded resource is the
// constant data itself, as on Windows, where LoadResource returns a pointer
// into the mapped image.
#include <functional>

#include "platform/posix/kernel32/ResourceTable.h"
#include "platform/win32.h"

using win32posix::ResourceEntry;
using win32posix::ResourceTable;

namespace {

const ResourceTable* programTable() {
  // Weak: null when no resource table was linked into the program.
  const ResourceTable* table = &win32posix::programResources;
  return table != nullptr && table->count != 0 ? table : nullptr;
}

const ResourceTable* tableOf(HMODULE module) {
  if (module != nullptr && module != GetModuleHandleA(nullptr)) return nullptr;
  return programTable();
}

// A resource type or name: an integer id, a string, or not valid at all.
struct ResourceKey {
  bool valid = true;
  bool isInteger = false;
  WORD id = 0;
};

// "#123" names integer 123, as Windows documents. The rest of the string is
// read as Wine reads it: leading blanks and a sign allowed, digits up to the
// first other character, modulo 2^32; a value beyond a WORD is an invalid
// parameter.
ResourceKey keyOf(LPCSTR nameOrId) {
  ResourceKey key;
  if (IS_INTRESOURCE(nameOrId)) {
    key.isInteger = true;
    key.id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(nameOrId));
    return key;
  }
  if (nameOrId[0] != '#') return key;
  LPCSTR p = nameOrId + 1;
  while (*p != '\0' && static_cast<unsigned char>(*p) <= ' ') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  DWORD value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<DWORD>(*p - '0');
  if (negative) value = 0u - value;
  if (value > 0xFFFF) {
    key.valid = false;
    return key;
  }
  key.isInteger = true;
  key.id = static_cast<WORD>(value);
  return key;
}

bool matches(const ResourceKey& key, WORD id) { return key.isInteger && key.id == id; }

const ResourceEntry* entryOf(const ResourceTable* table, HRSRC resourceInfo) {
  if (table == nullptr || resourceInfo == nullptr) return nullptr;
  auto entry = reinterpret_cast<const ResourceEntry*>(resourceInfo);
  std::less<const ResourceEntry*> before;
  if (before(entry, table->entries) || !before(entry, table->entries + table->count)) return nullptr;
  return entry;
}

}  // namespace

HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  const ResourceKey typeKey = keyOf(type);
  const ResourceKey nameKey = keyOf(name);
  if (!typeKey.valid || !nameKey.valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const ResourceTable* table = tableOf(module);
  if (table == nullptr) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  bool typeFound = false;
  for (size_t i = 0; i < table->count; ++i) {
    const ResourceEntry& entry = table->entries[i];
    if (!matches(typeKey, entry.type)) continue;
    typeFound = true;
    if (matches(nameKey, entry.name)) return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(&entry));
  }
  SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

// Like Windows, a null or foreign HRSRC gives null and leaves the last error.
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resourceInfo) {
  const ResourceEntry* entry = entryOf(tableOf(module), resourceInfo);
  if (entry == nullptr) return nullptr;
  return const_cast<BYTE*>(entry->data);
}

LPVOID WINAPI LockResource(HGLOBAL resourceData) { return resourceData; }

DWORD WINAPI SizeofResource(HMODULE module, HRSRC resourceInfo) {
  const ResourceEntry* entry = entryOf(tableOf(module), resourceInfo);
  return entry == nullptr ? 0 : entry->size;
}
