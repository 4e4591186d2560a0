// The name the file system gives an open handle now (GetFinalPathNameByHandleA,
// normalized, without the volume), with backslashes: what the tests compare
// with the names they made.
#pragma once

#include <string>

#include "platform/win32.h"

std::string finalPathOf(HANDLE file);
