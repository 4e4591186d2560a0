#include "platform/posix/kernel32/KernelObjects.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace win32posix {
namespace {

// Handle values are multiples of four, as on Windows, starting well clear of
// the special values 0 and -1.
struct Table {
  std::mutex lock;
  std::unordered_map<uint32_t, std::shared_ptr<KernelObject>> objects;
  uint32_t next = 0x40;
};

Table& table() {
  static Table* instance = new Table;  // never destroyed: handles may be closed during exit
  return *instance;
}

uint32_t key(HANDLE handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

}  // namespace

HANDLE KernelObjects::add(std::shared_ptr<KernelObject> object) {
  Table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);  // seldom
  while (t.objects.count(t.next) != 0 || t.next == 0 || t.next == 0xFFFFFFFCu) t.next += 4;
  uint32_t value = t.next;
  t.next += 4;
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
}

std::shared_ptr<KernelObject> KernelObjects::find(HANDLE handle) {
  Table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);  // seldom
  auto it = t.objects.find(key(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

bool KernelObjects::close(HANDLE handle) {
  std::shared_ptr<KernelObject> released;  // destroyed outside the lock
  Table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);  // seldom
  auto it = t.objects.find(key(handle));
  if (it == t.objects.end()) return false;
  released = std::move(it->second);
  t.objects.erase(it);
  return true;
}

}  // namespace win32posix

BOOL WINAPI CloseHandle(HANDLE object) {
  if (!win32posix::KernelObjects::close(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
