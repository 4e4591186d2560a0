// Whether a file's long name matches a file mask, by Win32's own rule, so
// that a file the platform found by its 8.3 short name alone ("*.htm" finds
// page.html as PAGE~DPA.HTM) can be told apart and left out. The rules:
//  - letters match without regard to case (ASCII letters only: other bytes
//    must be equal, since a name's code page is not known here);
//  - "*" matches any run of characters, dots included, or none;
//  - "?" matches exactly one character (one UTF-8 sequence);
//  - a final ".*" also matches where the name ends, so "*.*" matches every
//    name and "noext.*" matches noext;
//  - a mask ending in "." matches names without an extension: its trailing
//    dots are dropped, and the name's last dot, if it has one, must then be
//    matched by a "." of the mask, never by "*" or "?" ("*." matches noext
//    but not a.txt; "a.txt." matches a.txt).
// Wine and the POSIX layer read "*." as "*"; applying this rule to what they
// find gives the Windows answer on every build.
#pragma once

#include <string>

bool longNameMatches(const std::string& mask, const std::string& name);
