// GetFileInformationByHandle: what FileInfo knows of the open file, with the
// identity (volume serial, file index) that tells two names of one file apart
// from two files.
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
  fillCommonFields(info, *fileInformation);
  fileInformation->dwVolumeSerialNumber = info.volumeSerial;
  fileInformation->nNumberOfLinks = info.links;
  fileInformation->nFileIndexHigh = static_cast<DWORD>(info.fileIndex >> 32);
  fileInformation->nFileIndexLow = static_cast<DWORD>(info.fileIndex & 0xFFFFFFFFu);
  return TRUE;
}
