// What identifies one file and tells whether it changed: the volume and the
// file's identity on it (the same file under every name that reaches it: a
// link, a junction, a mount, another spelling or case; never a file made
// later under a freed number), its size, its time of last write and its
// change time, as the file system reports them through an open handle.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/win32.h"

// The 128-bit file id where the volume gives one (ReFS's 64-bit index need
// not be unique), else the 64-bit file index with a high half of 0.
struct FileIdentity {
  ULONGLONG volume = 0;
  ULONGLONG idLow = 0;
  ULONGLONG idHigh = 0;

  bool operator==(const FileIdentity& other) const {
    return volume == other.volume && idLow == other.idLow && idHigh == other.idHigh;
  }
};

struct FileIdentityHash {
  std::size_t operator()(const FileIdentity& id) const {
    return std::hash<unsigned long long>()((id.idLow * 31u + id.idHigh) * 31u + id.volume);
  }
};

struct FileStamp {
  FileIdentity identity;
  ULONGLONG size = 0;
  FILETIME lastWrite = {0, 0};
  // A rewrite that sets the time of last write back moves this all the same.
  LONGLONG changed = 0;

  bool sameTimeAs(const FileStamp& other) const {
    return lastWrite.dwLowDateTime == other.lastWrite.dwLowDateTime &&
           lastWrite.dwHighDateTime == other.lastWrite.dwHighDateTime;
  }
  // The same file with the same contents, as far as size and times can tell.
  bool unchangedSince(const FileStamp& before) const {
    return identity == before.identity && size == before.size && sameTimeAs(before) && changed == before.changed;
  }
};

// Reads the stamp of the open file, and its attributes where `attributes` is
// given. False with the last error set.
bool readHandleStamp(HANDLE file, FileStamp& stamp, DWORD* attributes = nullptr);

// The identity alone, as readHandleStamp reads it: one query where the
// volume gives FileIdInfo. False with the last error set.
bool readHandleIdentity(HANDLE file, FileIdentity& identity);

// Whether a copy's time of last write is its source's as the copy's file
// system keeps it: the same, or one that the file system cut to steps of its
// own (FAT keeps 2 seconds, exFAT 10 ms, and exFAT through FUSE whole
// seconds), so a step of 10 ms at most 2 seconds away. A time in finer steps
// than that is another file's.
bool keepsWriteTimeOf(const FILETIME& copy, const FILETIME& source);

// Reads the stamp of the file a path names, following a link to the file it
// points to. False (with the last error set) when nothing can be opened under
// the name; a file that cannot be read may still be stamped.
bool readFileStamp(const std::string& path, FileStamp& stamp);

// Opens the name for reading its stamp only (links followed), sharing every
// way: INVALID_HANDLE_VALUE with the last error set.
HANDLE openForStamp(const std::string& path);
