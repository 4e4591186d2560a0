// How Win32 calls such as GetCurrentDirectoryA hand back a string.
#pragma once

#include <cstring>
#include <string>

#include "platform/win32.h"

namespace win32posix {

// Copies the text with its terminator when the buffer holds both and returns
// its length without the terminator; otherwise leaves the buffer alone and
// returns the size needed, terminator included.
inline DWORD returnString(const std::string& text, DWORD bufferLength, LPSTR buffer) {
  if (buffer == nullptr || bufferLength <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

}  // namespace win32posix
