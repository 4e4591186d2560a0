/*
 * Compares two files in step, 64 KiB at a time, and stops at the first difference. ReadHandle
 * fills each block unless its file ends, so both blocks always cover the same offsets and a short
 * one marks the end.
 */
#include "app/SameContents.h"

#include <cstring>
#include <vector>

#include "platform/win32.h"

namespace {

class ReadHandle {
 public:
  explicit ReadHandle(const std::string& path)
      : handle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~ReadHandle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  // A copy would close the same handle a second time.
  ReadHandle(const ReadHandle&) = delete;
  ReadHandle& operator=(const ReadHandle&) = delete;

  bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }
  // Fills the block as far as the file goes; false on a read error.
  bool read(std::vector<char>& block, DWORD& got) {
    got = 0;
    // One ReadFile may deliver less than was asked for, so only a read of 0 bytes counts as the
    // end.
    while (got < block.size()) {
      DWORD now = 0;
      if (ReadFile(handle, block.data() + got, static_cast<DWORD>(block.size()) - got, &now, nullptr) == FALSE) {
        return false;
      }
      if (now == 0) break;
      got += now;
    }
    return true;
  }

 private:
  HANDLE handle;
};

}  // namespace

bool sameContents(const std::string& first, const std::string& second) {
  ReadHandle one(first);
  ReadHandle other(second);
  if (!one.isOpen() || !other.isOpen()) return false;
  std::vector<char> blockOne(1 << 16);
  std::vector<char> blockOther(1 << 16);
  for (;;) {
    DWORD gotOne = 0;
    DWORD gotOther = 0;
    if (!one.read(blockOne, gotOne) || !other.read(blockOther, gotOther) || gotOne != gotOther) return false;
    if (std::memcmp(blockOne.data(), blockOther.data(), gotOne) != 0) return false;
    // A file of exactly 65536 bytes needs a second round, which reads 0 bytes from both and ends
    // here.
    if (gotOne < blockOne.size()) return true;
  }
}
