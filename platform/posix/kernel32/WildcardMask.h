// The name part of a search pattern, matched the way Win32 matches it:
// case-insensitive, "*" for any run of characters and "?" for exactly one.
// Two rules come from the DOS heritage: trailing dots of a mask do not count
// ("*." is "*", "a.txt." is "a.txt"), and a final ".*" also matches a name
// that has no further dot ("*.*" is every name, "noext.*" finds noext).
//
// Case is folded for ASCII letters only: names are byte strings in no fixed
// code page. "?" takes one UTF-8 character, as it takes one character in the
// ANSI code page on Windows.
#pragma once

#include <string>

namespace win32posix {

bool hasWildcards(const std::string& mask);

bool matchesMask(const std::string& mask, const std::string& name);

// The enumeration order: bytes compared after folding ASCII letters to upper
// case (as NTFS orders names, so "_" follows "Z"), ties broken by the raw bytes.
bool comesBefore(const std::string& left, const std::string& right);

}  // namespace win32posix
