// Creating every missing folder along a path, as the copy job does for its
// destination and for each target when it re-creates sub-folders.
#pragma once

#include <cstddef>
#include <string>

// True when every folder along the path exists or was created. Both "\" and
// "/" separate; the last component is a folder only when the path ends with a
// separator, so a target file's path creates just the folders that hold it.
// Paths of any length are handled; the platform decides which it can create.
bool createFolderChain(std::string path);

// The folder that holds a path's last component, with its separator at the
// end ("\" or "/"), or "" for a bare name.
std::string folderOf(const std::string& path);

// The length of the part of a path that names a root and is never created:
// "" for a relative path, the separator of "\a" or "/a", "D:" (and its
// separator) of "D:\a", "\\server\share" (and its separator) of a UNC path.
std::size_t folderChainRootLength(const std::string& path);
