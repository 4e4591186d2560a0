// Whether two files hold the same bytes, read through Win32 to their ends.
#pragma once

#include <string>

// False when either cannot be opened or read, or when they differ anywhere,
// in length included.
bool sameContents(const std::string& first, const std::string& second);
