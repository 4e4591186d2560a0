// SetFileTime: the times a copy takes over from its source. POSIX keeps a
// time of last access and of last write (modification) that a caller may
// set, and no creation time: a creation time asked for is left as the file
// system keeps it, as Windows leaves any time passed as null. As on Windows,
// the handle needs FILE_WRITE_ATTRIBUTES, which GENERIC_WRITE includes.
#include <sys/stat.h>

#include <ctime>

#include "platform/posix/kernel32/FileObject.h"
#include "platform/posix/kernel32/PosixError.h"

using namespace win32posix;

namespace {

// FILETIME counts 100 ns intervals from 1601-01-01; the POSIX clock starts 1970-01-01.
constexpr long long intervalsFrom1601To1970 = 11644473600LL * 10000000LL;

struct timespec timeOf(const FILETIME* time) {
  struct timespec result = {0, UTIME_OMIT};
  if (time == nullptr) return result;
  const long long intervals =
      static_cast<long long>((static_cast<ULONGLONG>(time->dwHighDateTime) << 32) | time->dwLowDateTime) -
      intervalsFrom1601To1970;
  long long seconds = intervals / 10000000LL;
  long long rest = intervals % 10000000LL;
  if (rest < 0) {
    rest += 10000000LL;
    --seconds;
  }
  result.tv_sec = static_cast<time_t>(seconds);
  result.tv_nsec = static_cast<long>(rest * 100);
  return result;
}

}  // namespace

BOOL WINAPI SetFileTime(HANDLE file, const FILETIME* /*creationTime*/, const FILETIME* lastAccessTime,
                        const FILETIME* lastWriteTime) {
  auto object = KernelObjects::findAs<FileObject>(file);
  if (!object) return fail(ERROR_INVALID_HANDLE);
  if (!object->access.writeAttributes) return fail(ERROR_ACCESS_DENIED);
  const struct timespec times[2] = {timeOf(lastAccessTime), timeOf(lastWriteTime)};
  return futimens(object->fd, times) == 0 ? TRUE : failWithErrno(".");
}
