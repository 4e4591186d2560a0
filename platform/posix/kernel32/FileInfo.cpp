#include "platform/posix/kernel32/FileInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace win32posix {
namespace {

// FILETIME counts 100 ns intervals from 1601-01-01; the POSIX clock starts 1970-01-01.
constexpr long long secondsFrom1601To1970 = 11644473600LL;

FILETIME fileTimeOf(const struct statx_timestamp& time) {
  long long seconds = static_cast<long long>(time.tv_sec) + secondsFrom1601To1970;
  ULONGLONG ticks = 0;
  if (seconds >= 0) ticks = static_cast<ULONGLONG>(seconds) * 10000000ULL + time.tv_nsec / 100U;
  FILETIME result;
  result.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  result.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return result;
}

DWORD attributesOf(const struct statx& entry, bool isLink) {
  DWORD attributes = 0;
  if (S_ISDIR(entry.stx_mode)) {
    attributes |= FILE_ATTRIBUTE_DIRECTORY;
  } else {
    // Windows sets the archive bit on every file a program writes; Wine reports it for every file.
    attributes |= FILE_ATTRIBUTE_ARCHIVE;
  }
  // A FIFO, a socket or a device: nothing a copy can read as a file's bytes,
  // and opening a FIFO would wait for its writer.
  if (!S_ISDIR(entry.stx_mode) && !S_ISREG(entry.stx_mode) && !isLink) attributes |= FILE_ATTRIBUTE_DEVICE;
  if ((entry.stx_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  if (isLink) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  return attributes;
}

bool statEntry(int folder, const std::string& name, int flags, struct statx& entry) {
  const unsigned mask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME |
                        STATX_INO | STATX_NLINK;
  return statx(folder, name.c_str(), flags, mask, &entry) == 0;
}

bool isDotOrRoot(const std::string& name) {
  std::string last = name;
  while (last.size() > 1 && last.back() == '/') last.pop_back();
  last = last.substr(last.rfind('/') + 1);  // the whole name when it has no "/"
  return last.empty() || last == "." || last == "..";
}

// The kernel marks a mount root; an older one that cannot say so still shows
// it by a device that differs from the parent's.
bool isMountRoot(int folder, const std::string& name, const struct statx& entry) {
  if (!S_ISDIR(entry.stx_mode) || isDotOrRoot(name)) return false;
  if ((entry.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) return (entry.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  struct statx parent;
  if (statx(folder, (name + "/..").c_str(), 0, STATX_TYPE, &parent) != 0) return false;
  return parent.stx_dev_major != entry.stx_dev_major || parent.stx_dev_minor != entry.stx_dev_minor;
}

void fillInfo(const struct statx& entry, DWORD attributes, FileInfo& info) {
  info.attributes = attributes;
  info.size = S_ISDIR(entry.stx_mode) ? 0 : entry.stx_size;
  info.lastAccessTime = fileTimeOf(entry.stx_atime);
  info.lastWriteTime = fileTimeOf(entry.stx_mtime);
  info.changeTime = fileTimeOf(entry.stx_ctime);
  // Not every file system records a birth time; the last write is the closest it knows.
  info.creationTime = (entry.stx_mask & STATX_BTIME) != 0 ? fileTimeOf(entry.stx_btime) : info.lastWriteTime;
  info.volumeSerial = ((entry.stx_dev_major & 0xFFFu) << 20) | (entry.stx_dev_minor & 0xFFFFFu);
  info.fileIndex = entry.stx_ino;
  if ((entry.stx_mask & STATX_BTIME) != 0 && entry.stx_btime.tv_sec >= 0) {
    info.birthNanoseconds = static_cast<ULONGLONG>(entry.stx_btime.tv_sec) * 1000000000ULL + entry.stx_btime.tv_nsec;
  }
  info.mode = entry.stx_mode;
  info.device = makedev(entry.stx_dev_major, entry.stx_dev_minor);
  info.links = entry.stx_nlink;
}

}  // namespace

bool readFileInfo(int folder, const std::string& name, FileInfo& info) {
  struct statx entry;
  if (!statEntry(folder, name, AT_SYMLINK_NOFOLLOW, entry)) return false;
  const bool isLink = S_ISLNK(entry.stx_mode);
  struct statx target;
  if (isLink && statEntry(folder, name, 0, target)) entry = target;
  DWORD attributes = attributesOf(entry, isLink);
  const bool isMount = !isLink && isMountRoot(folder, name, entry);
  if (isMount) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  fillInfo(entry, attributes, info);
  info.reparseTag = isLink ? IO_REPARSE_TAG_SYMLINK : isMount ? IO_REPARSE_TAG_MOUNT_POINT : 0;
  return true;
}

bool readOpenFileInfo(int fd, FileInfo& info) {
  struct statx entry;
  if (!statEntry(fd, std::string(), AT_EMPTY_PATH, entry)) return false;
  const bool isLink = S_ISLNK(entry.stx_mode);
  fillInfo(entry, attributesOf(entry, isLink), info);
  // A Windows symbolic link to a file holds no data; the POSIX size is the length of the target's name.
  if (isLink) info.size = 0;
  info.reparseTag = isLink ? IO_REPARSE_TAG_SYMLINK : 0;
  return true;
}

}  // namespace win32posix
