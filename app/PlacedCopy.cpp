#include "app/PlacedCopy.h"

#include "app/FileStamp.h"
#include "app/FolderChain.h"
#include "app/NotCopiedReason.h"

namespace {

bool isReadOnlyFile(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// The job goes on with every copy; a cancel takes effect between files.
DWORD CALLBACK toldProgress(LARGE_INTEGER totalFileSize, LARGE_INTEGER totalBytesTransferred, LARGE_INTEGER,
                            LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE, LPVOID data) {
  (*static_cast<const PlacedCopy::Progress*>(data))(static_cast<ULONGLONG>(totalBytesTransferred.QuadPart),
                                                     static_cast<ULONGLONG>(totalFileSize.QuadPart));
  return PROGRESS_CONTINUE;
}

}  // namespace

PlacedCopy::~PlacedCopy() {
  const DWORD error = GetLastError();
  discard();
  SetLastError(error);
}

bool PlacedCopy::fill(const std::string& from, const std::string& target) {
  source = from;
  if (copyFileIsWhole) return true;
  const std::string folder = job != nullptr ? job->folderFor(target) : std::string();
  // A job's folder that went meanwhile leaves the copy to its target's folder.
  apart = !folder.empty();
  if (apart && fillIn(folder)) return true;
  if (apart && GetLastError() != ERROR_PATH_NOT_FOUND) return false;
  apart = false;
  return fillIn(folderOf(target));
}

// A name another process took meanwhile is simply passed over.
bool PlacedCopy::fillIn(const std::string& folder) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = newTemporaryIn(folder);
    if (write(name)) {
      temporary = name;
      return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

namespace {

// The attributes CopyFileA carries over to a copy that a job's look at the
// target depends on; the rest are the new file's own.
constexpr DWORD keptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// A small file takes one read of its size; a large one goes by the
// megabyte. A read of a disk file that gives fewer bytes than asked has met
// the end, so no further read is made to find it.
bool copyBytes(HANDLE from, HANDLE to, ULONGLONG total, const PlacedCopy::Progress& told) {
  static constexpr ULONGLONG largest = 1u << 20;
  const DWORD chunk = static_cast<DWORD>(total < largest ? total + 1 : largest);
  std::string buffer(chunk, '\0');
  ULONGLONG copied = 0;
  if (told) told(0, total);
  for (;;) {
    DWORD read = 0;
    if (ReadFile(from, &buffer[0], chunk, &read, nullptr) == 0) return false;
    if (read == 0) return true;
    DWORD written = 0;
    if (WriteFile(to, buffer.data(), read, &written, nullptr) == 0) return false;
    copied += written;
    if (told) told(copied, total);
    if (read < chunk) return true;
  }
}

}  // namespace

// The temporary is made, written and stamped through one handle, and held
// from then on through a second one opened before the first is closed (the
// same file, by identity) until the temporary is placed: what is placed is
// known by that identity, size and time, never by what its name holds
// meanwhile. Nobody else may write to it while it is written; the held
// handle neither reads nor writes, so the job's own move of it by name
// shares with it.
bool PlacedCopy::write(const std::string& name) {
  HANDLE from = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (from == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION original = {};
  HANDLE out = INVALID_HANDLE_VALUE;
  if (GetFileInformationByHandle(from, &original) != 0) {
    out = CreateFileA(name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  const ULONGLONG total = (static_cast<ULONGLONG>(original.nFileSizeHigh) << 32) | original.nFileSizeLow;
  const DWORD attributes = original.dwFileAttributes & keptAttributes;
  FILE_BASIC_INFO basic = {};
  basic.FileAttributes = attributes;
  const bool written = out != INVALID_HANDLE_VALUE && copyBytes(from, out, total, told) &&
                       SetFileTime(out, nullptr, &original.ftLastAccessTime, &original.ftLastWriteTime) != 0 &&
                       (attributes == 0 || SetFileInformationByHandle(out, FileBasicInfo, &basic, sizeof basic) != 0) &&
                       readHandleStamp(out, stamp);
  DWORD error = GetLastError();
  CloseHandle(from);
  if (out == INVALID_HANDLE_VALUE) {
    SetLastError(error);
    return false;
  }
  readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (written) {
    held = CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
    // Nobody else can have written to it meanwhile: its identity alone tells
    // whether the name still led to it.
    FileIdentity heldIdentity;
    if (held != INVALID_HANDLE_VALUE && readHandleIdentity(held, heldIdentity) && heldIdentity == stamp.identity) {
      CloseHandle(out);
      return true;
    }
    error = held == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_COPY_NOT_OURS;
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  }
  held = out;
  discard();
  SetLastError(error);
  return false;
}

// The name is taken away through the handle, so that only the job's own
// temporary goes, whatever another program has put under its name since.
void PlacedCopy::discard() {
  if (held == INVALID_HANDLE_VALUE) return;
  if (readOnly) {
    FILE_BASIC_INFO basic = {};
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(held, FileBasicInfo, &basic, sizeof basic);
  }
  FILE_DISPOSITION_INFO disposition = {TRUE};
  SetFileInformationByHandle(held, FileDispositionInfo, &disposition, sizeof disposition);
  release();
}

void PlacedCopy::release() {
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  held = INVALID_HANDLE_VALUE;
  temporary.clear();
  readOnly = false;
}

bool PlacedCopy::holdsOwn(const std::string& name) const {
  FileStamp there;
  if (!readFileStamp(name, there)) return false;
  // A move gives the file a new change time: what tells it is its identity,
  // its size and its time of last write.
  if (there.identity == stamp.identity && there.size == stamp.size && there.sameTimeAs(stamp)) return true;
  SetLastError(ERROR_COPY_NOT_OURS);
  return false;
}

// CopyFileA, and Windows' MoveFileExA, refuse to replace a read-only file;
// Wine's MoveFileExA replaces it, so the copy looks first. A file made
// read-only between the look and the move is still replaced there.
bool PlacedCopy::place(const std::string& target, bool replace) {
  if (copyFileIsWhole) return copy(target, !replace);
  if (replace && isReadOnlyFile(target)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (move(target, replace)) return true;
  if (!apart || GetLastError() != ERROR_NOT_SAME_DEVICE) return false;
  // The target's folder is on another volume: later copies into it go beside their targets at once.
  job->unreachable(target);
  discard();
  apart = false;
  return fillIn(folderOf(target)) && move(target, replace);
}

// Another user who may write into the folder can rename a file of their own
// over the finished temporary, or over the target just after the move; the
// name is looked at before the move and after it, against the handle's own
// stamp, so that such a file is never taken for the copy.
bool PlacedCopy::move(const std::string& target, bool replace) {
  if (!holdsOwn(temporary)) return false;
  const DWORD flags = (replace ? MOVEFILE_REPLACE_EXISTING : 0) | (durable ? MOVEFILE_WRITE_THROUGH : 0);
  if (MoveFileExA(temporary.c_str(), target.c_str(), flags) == 0) return false;
  const bool own = holdsOwn(target);
  const DWORD error = GetLastError();
  release();
  SetLastError(error);
  return own;
}

bool PlacedCopy::copy(const std::string& target, bool failIfExists) const {
  if (!told) return CopyFileA(source.c_str(), target.c_str(), failIfExists ? TRUE : FALSE) != 0;
  return CopyFileExA(source.c_str(), target.c_str(), toldProgress, const_cast<Progress*>(&told), nullptr,
                     failIfExists ? COPY_FILE_FAIL_IF_EXISTS : 0) != 0;
}
