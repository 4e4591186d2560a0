// The name by which the kernel knows an open descriptor's file now: after a
// rename, the new name; through a link, the name of what it points to. Read
// from /proc/self/fd, so it is absolute, and its folders may have been
// renamed since: it is what the file is called at this moment.
#pragma once

#include <string>

namespace win32posix {

// False with errno set when the kernel cannot say, and with ENOENT when the
// file has no name left (every name of it removed). The kernel prints no
// name of PATH_MAX bytes or more (ENAMETOOLONG); a folder's is then found by
// climbing its ".." chain, as folderName does.
bool descriptorName(int fd, std::string& name);

// A folder's absolute name, found by climbing from it through ".." to the
// root and looking up each folder in the one above. Works for names of any
// length; costs a search of every folder on the way.
bool folderName(int folder, std::string& name);

}  // namespace win32posix
