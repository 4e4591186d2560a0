// What identifies one file and tells whether it changed: the volume and the
// file index (the same file under every name that reaches it: a link, a
// junction, a mount, another spelling or case), its size and its time of last
// write, as the file system reports them through an open handle.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/win32.h"

struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;

  bool operator==(const FileIdentity& other) const {
    return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
  }
};

struct FileIdentityHash {
  std::size_t operator()(const FileIdentity& id) const {
    const unsigned long long index = (static_cast<unsigned long long>(id.indexHigh) << 32) | id.indexLow;
    return std::hash<unsigned long long>()(index * 31u + id.volume);
  }
};

struct FileStamp {
  FileIdentity identity;
  ULONGLONG size = 0;
  FILETIME lastWrite = {0, 0};

  // The same file with the same contents, as far as size and time can tell.
  bool unchangedSince(const FileStamp& before) const {
    return identity == before.identity && size == before.size &&
           lastWrite.dwLowDateTime == before.lastWrite.dwLowDateTime &&
           lastWrite.dwHighDateTime == before.lastWrite.dwHighDateTime;
  }
};

// Whether a copy's time of last write is its source's as the copy's file
// system keeps it: the same, or one that the file system cut to steps of its
// own (FAT keeps 2 seconds, exFAT 10 ms, and exFAT through FUSE whole
// seconds), so a step of 10 ms at most 2 seconds away. A time in finer steps
// than that is another file's.
bool keepsWriteTimeOf(const FILETIME& copy, const FILETIME& source);

// The stamp of what an open handle reports.
FileStamp fileStampOf(const BY_HANDLE_FILE_INFORMATION& info);

// Reads the stamp of the file a path names, following a link to the file it
// points to. False (with the last error set) when nothing can be opened under
// the name; a file that cannot be read may still be stamped.
bool readFileStamp(const std::string& path, FileStamp& stamp);
