// Win32 path names at the POSIX boundary. Win32 resolves "." and ".." and
// collapses repeated separators textually before it looks at the disk, so
// "missing\..\a.txt" names a.txt; these helpers do the same and hand POSIX a
// "/"-separated name. Both "\" and "/" separate components.
//
// What differs from Windows, on purpose: there are no drive letters or UNC
// names (a leading separator means the POSIX root, and "C:" is an ordinary
// name), and trailing dots and spaces of a component are kept, because a
// POSIX name may end with them.
#pragma once

#include <string>

namespace win32posix {

bool isPathSeparator(char c);

// The path with "/" separators, "." and ".." resolved as far as the text allows
// (a relative path keeps its leading ".."), repeated separators collapsed and a
// trailing separator kept. An empty relative result is ".".
std::string posixPath(const std::string& win32Path);

// The absolute form of posixPath: relative names are taken from the current
// directory. False when the current directory cannot be read (errno is set).
bool fullPosixPath(const std::string& win32Path, std::string& result);

// The folder that holds the last component: "." for a bare relative name.
std::string parentOf(const std::string& posixName);

}  // namespace win32posix
