// The shell's task allocator: the one IMalloc of the process, which item
// lists are allocated from and which SHGetMalloc hands out.
#pragma once

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "platform/win32.h"

namespace win32posix {

class ShellAllocator final : public IMalloc {
 public:
  static ShellAllocator& instance();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  void* STDMETHODCALLTYPE Alloc(SIZE_T size) override;
  void* STDMETHODCALLTYPE Realloc(void* block, SIZE_T size) override;
  void STDMETHODCALLTYPE Free(void* block) override;
  SIZE_T STDMETHODCALLTYPE GetSize(void* block) override;
  int STDMETHODCALLTYPE DidAlloc(void* block) override;
  void STDMETHODCALLTYPE HeapMinimize() override;

 private:
  ShellAllocator() = default;
  ~ShellAllocator() = default;

  // Blocks are kept under a disguised key (see ShellAllocator.cpp), so that a
  // block the caller forgot to free is still a leak to a leak checker.
  static std::uintptr_t keyOf(const void* block);

  std::mutex lock;
  std::unordered_map<std::uintptr_t, SIZE_T> sizes;
  std::atomic<ULONG> references{1};
};

}  // namespace win32posix
