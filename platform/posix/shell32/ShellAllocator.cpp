// The allocator is malloc-backed and remembers the size of every block it
// handed out. That is what GetSize and DidAlloc need, and it lets Free and
// Realloc refuse a pointer that is not theirs instead of corrupting the heap
// as a mismatched free would.
//
// The table holds each block's address complemented, not the address itself:
// a leak checker that scans memory for references would otherwise count the
// table as one and never report an item list that nobody released.
//
// Like Windows' task allocator it is never destroyed: Release counts down but
// the object outlives every caller, static teardown included.
#include "platform/posix/shell32/ShellAllocator.h"

#include <cstdlib>
#include <new>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IMalloc = {0x00000002, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace win32posix {

ShellAllocator& ShellAllocator::instance() {
  static ShellAllocator* const allocator = new ShellAllocator;
  return *allocator;
}

std::uintptr_t ShellAllocator::keyOf(const void* block) { return ~reinterpret_cast<std::uintptr_t>(block); }

HRESULT ShellAllocator::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IMalloc)) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IMalloc*>(this);
  AddRef();
  return S_OK;
}

ULONG ShellAllocator::AddRef() { return ++references; }

// The count never reaches zero: the allocator's own reference stays.
ULONG ShellAllocator::Release() {
  ULONG count = references.load();
  while (count > 1 && !references.compare_exchange_weak(count, count - 1)) {
  }
  return count > 1 ? count - 1 : 1;
}

void* ShellAllocator::Alloc(SIZE_T size) {
  // A block of 0 bytes is still a distinct block that Free accepts.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) return nullptr;
  std::lock_guard<std::mutex> guard(lock);  // seldom
  try {
    sizes[keyOf(block)] = size;
  } catch (const std::bad_alloc&) {
    std::free(block);
    return nullptr;
  }
  return block;
}

void* ShellAllocator::Realloc(void* block, SIZE_T size) {
  if (block == nullptr) return Alloc(size);
  if (size == 0) {
    Free(block);
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(lock);  // seldom
  auto found = sizes.find(keyOf(block));
  if (found == sizes.end()) return nullptr;
  void* moved = std::realloc(block, size);
  // A failed realloc leaves the old block in place, and so does the table.
  if (moved == nullptr) return nullptr;
  sizes.erase(found);
  sizes[keyOf(moved)] = size;
  return moved;
}

void ShellAllocator::Free(void* block) {
  if (block == nullptr) return;
  std::lock_guard<std::mutex> guard(lock);  // seldom
  if (sizes.erase(keyOf(block)) == 1) std::free(block);
}

SIZE_T ShellAllocator::GetSize(void* block) {
  if (block == nullptr) return static_cast<SIZE_T>(-1);
  std::lock_guard<std::mutex> guard(lock);  // seldom
  auto found = sizes.find(keyOf(block));
  return found == sizes.end() ? static_cast<SIZE_T>(-1) : found->second;
}

int ShellAllocator::DidAlloc(void* block) {
  if (block == nullptr) return -1;
  std::lock_guard<std::mutex> guard(lock);  // seldom
  return sizes.count(keyOf(block)) == 1 ? 1 : 0;
}

void ShellAllocator::HeapMinimize() {}

}  // namespace win32posix

HRESULT WINAPI SHGetMalloc(IMalloc** allocator) {
  if (allocator == nullptr) return E_INVALIDARG;
  win32posix::ShellAllocator& shared = win32posix::ShellAllocator::instance();
  shared.AddRef();
  *allocator = &shared;
  return S_OK;
}
