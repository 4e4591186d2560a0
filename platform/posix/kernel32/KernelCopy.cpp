#include "platform/posix/kernel32/KernelCopy.h"

#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace win32posix {
namespace {

// A write past the process's file-size limit (RLIMIT_FSIZE) raises SIGXFSZ,
// which would end the process; Windows has no such signal, only a failed
// write. Ignored for the whole process, set up before main, so the write
// fails with EFBIG and the copy reports ERROR_FILE_TOO_LARGE.
const bool fileSizeSignalIgnored = [] { return signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }();

enum class Outcome { done, failed, unsupported };

// Errors that only say this way of copying is not available for these files.
bool meansUnsupported(int error) {
  return error == ENOSYS || error == EXDEV || error == EINVAL || error == EOPNOTSUPP || error == ENOTTY;
}

// What the copy has done so far, told to the report (if any) chunk by chunk.
class Chunks {
 public:
  explicit Chunks(ChunkReport* chunkReport) : report(chunkReport) {}
  // How much one step may copy.
  std::size_t step() const { return report != nullptr ? static_cast<std::size_t>(reportChunk) : std::size_t{1} << 30; }
  // False when the report stops the copy.
  bool add(off_t bytes) {
    if (report == nullptr) return true;
    done += bytes;
    return report->chunkDone(done);
  }
  // The read-and-write copy's small pieces, gathered into chunks: true
  // unless the report stopped the copy.
  bool gather(off_t bytes, bool last) {
    if (report == nullptr) return true;
    pending += bytes;
    if (pending < reportChunk && !(last && pending > 0)) return true;
    const off_t chunk = pending;
    pending = 0;
    return add(chunk);
  }

 private:
  ChunkReport* report;
  off_t done = 0;
  off_t pending = 0;
};

Outcome copyInKernel(int source, int target, Chunks& chunks, int& error) {
  for (;;) {
    ssize_t copied = copy_file_range(source, nullptr, target, nullptr, chunks.step(), 0);
    if (copied == 0) return Outcome::done;
    if (copied > 0) {
      if (chunks.add(copied)) continue;
      error = ECANCELED;
      return Outcome::failed;
    }
    if (errno == EINTR) continue;
    error = errno;
    // The file positions have moved with what was copied, so a fallback
    // carries on from where the kernel stopped.
    return meansUnsupported(error) ? Outcome::unsupported : Outcome::failed;
  }
}

bool writeAll(int target, const char* data, std::size_t size, int& error) {
  while (size > 0) {
    ssize_t written = write(target, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// One range of the source into the same place of the target, through the
// kernel where it can, else by reading and writing; the file positions stay.
int copyRange(int source, int target, off_t from, off_t length, bool& inKernel, std::vector<char>& buffer) {
  while (length > 0) {
    if (inKernel) {
      off_t in = from, out = from;
      const ssize_t copied = copy_file_range(source, &in, target, &out, static_cast<std::size_t>(length), 0);
      if (copied > 0) {
        from += copied;
        length -= copied;
        continue;
      }
      if (copied == 0) return 0;  // the source was cut short meanwhile
      if (errno == EINTR) continue;
      if (!meansUnsupported(errno)) return errno;
      inKernel = false;
    }
    if (buffer.empty()) buffer.resize(1 << 17);
    const ssize_t got = pread(source, buffer.data(), std::min<std::size_t>(buffer.size(), static_cast<std::size_t>(length)), from);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    for (ssize_t done = 0; done < got;) {
      const ssize_t written = pwrite(target, buffer.data() + done, static_cast<std::size_t>(got - done), from + done);
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return errno;
      done += written;
    }
    from += got;
    length -= got;
  }
  return 0;
}

// A file with holes: only its data ranges are copied, so the holes stay
// holes in the copy, which then takes the source's length (a hole at the end
// has no data to write). Progress counts a hole as copied when it is passed.
// Outcome::unsupported, with nothing written, where the file system cannot
// tell data from holes.
Outcome copyDataRanges(int source, int target, Chunks& chunks, int& error) {
  bool inKernel = true;
  std::vector<char> buffer;
  off_t at = 0;
  for (;;) {
    const off_t data = lseek(source, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // only a hole, or nothing, is left
    if (data < 0) {
      error = errno;
      return at == 0 && meansUnsupported(error) ? Outcome::unsupported : Outcome::failed;
    }
    const off_t hole = lseek(source, data, SEEK_HOLE);
    if (hole < 0) {
      error = errno;
      return Outcome::failed;
    }
    if (!chunks.gather(data - at, false)) {
      error = ECANCELED;
      return Outcome::failed;
    }
    for (off_t from = data; from < hole;) {
      const off_t length = std::min<off_t>(hole - from, static_cast<off_t>(chunks.step()));
      if ((error = copyRange(source, target, from, length, inKernel, buffer)) != 0) return Outcome::failed;
      from += length;
      if (!chunks.gather(length, false)) {
        error = ECANCELED;
        return Outcome::failed;
      }
    }
    at = hole;
  }
  struct stat status;
  if (fstat(source, &status) != 0 || ftruncate(target, status.st_size) != 0) {
    error = errno;
    return Outcome::failed;
  }
  if (!chunks.gather(status.st_size - at, true)) {
    error = ECANCELED;
    return Outcome::failed;
  }
  return Outcome::done;
}

// Fewer blocks than the length needs: the file has holes (as cp judges it).
// A dense file, nearly every file, costs no look for them.
bool hasHoles(const struct stat& status) { return status.st_blocks * 512 < status.st_size; }

int copyByReading(int source, int target, Chunks& chunks) {
  std::vector<char> buffer(1 << 17);
  int error = 0;
  for (;;) {
    ssize_t got = read(source, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got > 0 && !writeAll(target, buffer.data(), static_cast<std::size_t>(got), error)) return error;
    if (!chunks.gather(got, got == 0)) return ECANCELED;
    if (got == 0) return 0;
  }
}

// File systems that answered a clone within themselves with "not supported":
// they never share blocks, so every further try would fail the same way.
// Other failures (another file system, a file the clone cannot take) say
// nothing about the next file and are tried again.
class CloneRefusals {
 public:
  bool refuses(dev_t device) {
    std::lock_guard<std::mutex> guard(lock);  // seldom
    return devices.count(device) != 0;
  }
  void note(dev_t device) {
    std::lock_guard<std::mutex> guard(lock);  // seldom
    devices.insert(device);
  }

 private:
  std::mutex lock;
  std::unordered_set<dev_t> devices;
};

CloneRefusals& cloneRefusals() {
  static CloneRefusals* instance = new CloneRefusals;  // never destroyed: copies may run during exit
  return *instance;
}

bool sameDevice(int source, int target) {
  struct stat from, to;
  return fstat(source, &from) == 0 && fstat(target, &to) == 0 && from.st_dev == to.st_dev;
}

// A failed clone has written nothing, whatever its reason.
bool cloned(int source, int target, dev_t sourceDevice) {
  if (cloneRefusals().refuses(sourceDevice)) return false;
  if (ioctl(target, FICLONE, source) == 0) return true;
  if ((errno == EOPNOTSUPP || errno == ENOTTY) && sameDevice(source, target)) cloneRefusals().note(sourceDevice);
  return false;
}

}  // namespace

int kernelCopy(int source, int target, const struct stat& sourceStatus, ChunkReport* report) {
  static_cast<void>(fileSizeSignalIgnored);
  Chunks chunks(report);
  if (cloned(source, target, sourceStatus.st_dev)) {
    struct stat status;
    if (report == nullptr) return 0;
    if (fstat(target, &status) != 0) return errno;
    return chunks.add(status.st_size) ? 0 : ECANCELED;
  }
  int error = 0;
  if (hasHoles(sourceStatus)) {
    switch (copyDataRanges(source, target, chunks, error)) {
      case Outcome::done:
        return 0;
      case Outcome::failed:
        return error;
      case Outcome::unsupported:
        break;
    }
  }
  switch (copyInKernel(source, target, chunks, error)) {
    case Outcome::done:
      return 0;
    case Outcome::failed:
      return error;
    case Outcome::unsupported:
      break;
  }
  return copyByReading(source, target, chunks);
}

}  // namespace win32posix
