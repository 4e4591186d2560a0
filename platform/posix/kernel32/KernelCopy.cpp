#include "platform/posix/kernel32/KernelCopy.h"

#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    std::lock_guard<std::mutex> guard(lock);
    return devices.count(device) != 0;
  }
  void note(dev_t device) {
    std::lock_guard<std::mutex> guard(lock);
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

int kernelCopy(int source, int target, dev_t sourceDevice, ChunkReport* report) {
  static_cast<void>(fileSizeSignalIgnored);
  Chunks chunks(report);
  if (cloned(source, target, sourceDevice)) {
    struct stat status;
    if (report == nullptr) return 0;
    if (fstat(target, &status) != 0) return errno;
    return chunks.add(status.st_size) ? 0 : ECANCELED;
  }
  int error = 0;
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
