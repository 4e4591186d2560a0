// GetFileInformationByHandle(Ex): what FileInfo knows of the open file, with
// the identity (volume serial, file index) that tells two names of one file
// apart from two files, and the reparse tag of a link opened as itself.
#include <sys/stat.h>

#include "platform/posix/kernel32/FileInfo.h"
#include "platform/posix/kernel32/FileObject.h"
#include "platform/posix/kernel32/PosixError.h"

using namespace win32posix;

BOOL WINAPI GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION fileInformation) {
  auto object = KernelObjects::findAs<FileObject>(file);
  if (!object) return fail(ERROR_INVALID_HANDLE);
  if (fileInformation == nullptr) return fail(ERROR_INVALID_PARAMETER);
  FileInfo info;
  if (!readOpenFileInfo(object->fd, info)) return failWithErrno(".");
  object->noteIdentity(info.device, static_cast<ino_t>(info.fileIndex));
  fillCommonFields(info, *fileInformation);
  fileInformation->dwVolumeSerialNumber = info.volumeSerial;
  fileInformation->nNumberOfLinks = info.links;
  fileInformation->nFileIndexHigh = static_cast<DWORD>(info.fileIndex >> 32);
  fileInformation->nFileIndexLow = static_cast<DWORD>(info.fileIndex & 0xFFFFFFFFu);
  return TRUE;
}

// Only FileAttributeTagInfo: the one class the layer's callers ask for.
BOOL WINAPI GetFileInformationByHandleEx(HANDLE file, FILE_INFO_BY_HANDLE_CLASS infoClass, LPVOID information,
                                         DWORD bufferSize) {
  auto object = KernelObjects::findAs<FileObject>(file);
  if (!object) return fail(ERROR_INVALID_HANDLE);
  if (infoClass != FileAttributeTagInfo) return fail(ERROR_INVALID_PARAMETER);
  if (information == nullptr || bufferSize < sizeof(FILE_ATTRIBUTE_TAG_INFO)) return fail(ERROR_BAD_LENGTH);
  FileInfo info;
  if (!readOpenFileInfo(object->fd, info)) return failWithErrno(".");
  object->noteIdentity(info.device, static_cast<ino_t>(info.fileIndex));
  auto* tag = static_cast<PFILE_ATTRIBUTE_TAG_INFO>(information);
  tag->FileAttributes = info.attributes;
  // A mount root, the other reparse point of this layer, never opens as
  // itself: the descriptor holds the mounted folder, which is no reparse point.
  tag->ReparseTag = info.reparseTag;
  return TRUE;
}

// A FIFO or a socket is a pipe to Win32, a terminal or other device a
// character file; files and folders are disk files.
DWORD WINAPI GetFileType(HANDLE file) {
  auto object = KernelObjects::findAs<FileObject>(file);
  if (!object) {
    fail(ERROR_INVALID_HANDLE);
    return FILE_TYPE_UNKNOWN;
  }
  struct stat status;
  if (fstat(object->fd, &status) != 0) {
    failWithErrno(".");
    return FILE_TYPE_UNKNOWN;
  }
  SetLastError(NO_ERROR);
  if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) return FILE_TYPE_DISK;
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return FILE_TYPE_PIPE;
  if (S_ISCHR(status.st_mode)) return FILE_TYPE_CHAR;
  return FILE_TYPE_UNKNOWN;
}
