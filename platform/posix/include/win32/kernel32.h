// kernel32: the part of it that Kelvane uses, declared from the published documentation.
#pragma once

#include <cstdarg>

#include "base.h"

// Last error ------------------------------------------------------------------
DWORD WINAPI GetLastError();
// The value belongs to the calling thread. Set it to 0 before a call whose zero result may be
// either an answer or a failure, then look at GetLastError.
void WINAPI SetLastError(DWORD error);

// Code page ---------------------------------------------------------------------
#define CP_UTF8 65001u

// Names the code page in which the ...A functions read and write their strings; compare with
// CP_UTF8 before treating them as UTF-8.
UINT WINAPI GetACP();

// File attributes --------------------------------------------------------------
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_DEVICE 0x00000040u
// Means that no other attribute is set, so it stands alone and is not combined with the rest.
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u
// Has every attribute bit set, so test for it before any single bit: otherwise a missing file
// passes for a directory, as 0xFFFFFFFF & 0x10 is nonzero.
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
// May also be the true low half of a large file's size; only GetLastError tells the two cases
// apart.
#define INVALID_FILE_SIZE 0xFFFFFFFFu

DWORD WINAPI GetFileAttributesA(LPCSTR fileName);
BOOL WINAPI SetFileAttributesA(LPCSTR fileName, DWORD attributes);

typedef enum _GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel } GET_FILEEX_INFO_LEVELS;

// The size comes in two halves: nFileSizeHigh 1 with nFileSizeLow 0 is 4294967296 bytes. Widen the
// high half to 64 bits before shifting it.
typedef struct _WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA, *LPWIN32_FILE_ATTRIBUTE_DATA;

// The information pointer is untyped, so the compiler cannot check it: GetFileExInfoStandard goes
// with a WIN32_FILE_ATTRIBUTE_DATA.
BOOL WINAPI GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS infoLevelId, LPVOID fileInformation);
// Returns the low half of the size and stores the high half through the pointer. It gives the
// space taken on disk, which may be less than the file's length.
DWORD WINAPI GetCompressedFileSizeA(LPCSTR fileName, LPDWORD fileSizeHigh);

// Enumeration --------------------------------------------------------------
typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  // The bare name without its folder; the caller joins it to the path that was searched.
  CHAR cFileName[MAX_PATH];
  // Room for an 8.3 name: 8 + 1 + 3 characters and the NUL make 13.
  CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

// The first match is already in findData when this returns, so a loop handles it before asking for
// the next one. Failure is INVALID_HANDLE_VALUE, not NULL.
HANDLE WINAPI FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
// FALSE means the end of the list or an error; GetLastError tells which.
BOOL WINAPI FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData);
// Search handles are closed here and not with CloseHandle.
BOOL WINAPI FindClose(HANDLE findFile);

// Folders and files --------------------------------------------------------
typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

BOOL WINAPI CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
// Removes an empty directory only, so its contents have to go first.
BOOL WINAPI RemoveDirectoryA(LPCSTR pathName);
BOOL WINAPI DeleteFileA(LPCSTR fileName);
// With failIfExists FALSE an existing target is overwritten.
BOOL WINAPI CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);

// CopyFileExA's progress routine: called once as a stream starts
// (CALLBACK_STREAM_SWITCH) and after each chunk of it (CALLBACK_CHUNK_FINISHED).
#define CALLBACK_CHUNK_FINISHED 0x00000000u
#define CALLBACK_STREAM_SWITCH 0x00000001u
#define PROGRESS_CONTINUE 0u
#define PROGRESS_CANCEL 1u
#define PROGRESS_STOP 2u
// Carries on with the copy but calls the routine no more, unlike PROGRESS_CONTINUE.
#define PROGRESS_QUIET 3u
#define COPY_FILE_FAIL_IF_EXISTS 0x00000001u

// The sizes arrive by value as LARGE_INTEGER; read QuadPart for the whole number. The total may be
// zero for an empty file, so check it before working out a percentage.
typedef DWORD(CALLBACK* LPPROGRESS_ROUTINE)(LARGE_INTEGER totalFileSize, LARGE_INTEGER totalBytesTransferred,
                                            LARGE_INTEGER streamSize, LARGE_INTEGER streamBytesTransferred,
                                            DWORD streamNumber, DWORD callbackReason, HANDLE sourceFile,
                                            HANDLE destinationFile, LPVOID data);

// Of the copy flags, only COPY_FILE_FAIL_IF_EXISTS; the others are refused
// with ERROR_INVALID_PARAMETER. The routine gets no file handles (NULL), and
// a copy it stops (PROGRESS_CANCEL or PROGRESS_STOP) or the cancel flag stops
// fails with ERROR_REQUEST_ABORTED and leaves no part of it under any name.
BOOL WINAPI CopyFileExA(LPCSTR existingFileName, LPCSTR newFileName, LPPROGRESS_ROUTINE progressRoutine,
                        LPVOID data, LPBOOL cancel, DWORD copyFlags);

// Without this flag a move onto an existing name fails.
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
// A rename cannot cross volumes; this flag allows a copy followed by removal of the source
// instead.
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

BOOL WINAPI MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);

// File handles -------------------------------------------------------------
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
// Enough to query a file's times and attributes without asking to read its data.
#define FILE_READ_ATTRIBUTES 0x00000080u
#define FILE_WRITE_ATTRIBUTES 0x00000100u
// The access a handle needs before FileDispositionInfo can mark its file for deletion.
#define DELETE 0x00010000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u
// The dispositions are numbers of which exactly one is passed, not flags to combine. CREATE_NEW
// fails if the file exists, CREATE_ALWAYS empties it, and OPEN_ALWAYS keeps its contents.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
// Needed to open a directory with CreateFileA.
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
// Opens a link itself instead of what it points to.
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000u

// Two open handles name the same file when the volume serial number and both index halves agree.
// Keep both open while comparing, as an index may be reused once its file is gone.
typedef struct _BY_HANDLE_FILE_INFORMATION {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD dwVolumeSerialNumber;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD nNumberOfLinks;
  DWORD nFileIndexHigh;
  DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION, *PBY_HANDLE_FILE_INFORMATION, *LPBY_HANDLE_FILE_INFORMATION;

// Fails with INVALID_HANDLE_VALUE, so a null test lets the failure through. A good handle goes
// back through CloseHandle.
HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                          LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                          DWORD flagsAndAttributes, HANDLE templateFile);
BOOL WINAPI GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION fileInformation);
// A null pointer leaves that time as it is, so one time can be set alone.
BOOL WINAPI SetFileTime(HANDLE file, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                        const FILETIME* lastWriteTime);

// Also what GetFileType gives on failure; GetLastError separates an error from a truly unknown
// type.
#define FILE_TYPE_UNKNOWN 0x0000u
#define FILE_TYPE_DISK 0x0001u
#define FILE_TYPE_CHAR 0x0002u
#define FILE_TYPE_PIPE 0x0003u
DWORD WINAPI GetFileType(HANDLE file);
BOOL WINAPI FlushFileBuffers(HANDLE file);
// Only synchronous reads: the layer has no overlapped I/O, and refuses an OVERLAPPED.
typedef struct _OVERLAPPED OVERLAPPED, *LPOVERLAPPED;
// A successful read of zero bytes marks the end of a file, so a loop must look at the count as
// well as the result.
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD numberOfBytesToRead, LPDWORD numberOfBytesRead,
                     LPOVERLAPPED overlapped);
// Success and the count written are separate answers; compare the count with the number asked for.
BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD numberOfBytesToWrite, LPDWORD numberOfBytesWritten,
                      LPOVERLAPPED overlapped);

// Numbered explicitly because the list has gaps. The class chosen decides which structure the
// untyped information pointer must point to, for example FileIdInfo with FILE_ID_INFO.
typedef enum _FILE_INFO_BY_HANDLE_CLASS {
  FileBasicInfo = 0,
  FileStandardInfo = 1,
  FileDispositionInfo = 4,
  FileAttributeTagInfo = 9,
  FileIdInfo = 18,
} FILE_INFO_BY_HANDLE_CLASS;

// An opaque identifier: compare all 16 bytes, together with the volume serial number in
// FILE_ID_INFO, since two volumes may use the same one.
typedef struct _FILE_ID_128 {
  BYTE Identifier[16];
} FILE_ID_128, *PFILE_ID_128;

typedef struct _FILE_ID_INFO {
  ULONGLONG VolumeSerialNumber;
  FILE_ID_128 FileId;
} FILE_ID_INFO, *PFILE_ID_INFO;

// The times here are LARGE_INTEGER, whereas the find and by-handle structures use FILETIME, so
// moving one to the other means joining or splitting halves.
typedef struct _FILE_BASIC_INFO {
  LARGE_INTEGER CreationTime;
  LARGE_INTEGER LastAccessTime;
  LARGE_INTEGER LastWriteTime;
  LARGE_INTEGER ChangeTime;
  DWORD FileAttributes;
} FILE_BASIC_INFO, *PFILE_BASIC_INFO;

// EndOfFile is the length of the data, AllocationSize the space set aside for it; the two usually
// differ.
typedef struct _FILE_STANDARD_INFO {
  LARGE_INTEGER AllocationSize;
  LARGE_INTEGER EndOfFile;
  DWORD NumberOfLinks;
  BOOLEAN DeletePending;
  BOOLEAN Directory;
} FILE_STANDARD_INFO, *PFILE_STANDARD_INFO;

// Setting the flag marks the open file for deletion; it does not go at once but when its handles
// are closed.
typedef struct _FILE_DISPOSITION_INFO {
  BOOLEAN DeleteFile;
} FILE_DISPOSITION_INFO, *PFILE_DISPOSITION_INFO;

typedef struct _FILE_ATTRIBUTE_TAG_INFO {
  DWORD FileAttributes;
  DWORD ReparseTag;
} FILE_ATTRIBUTE_TAG_INFO, *PFILE_ATTRIBUTE_TAG_INFO;

#define IO_REPARSE_TAG_MOUNT_POINT 0xA0000003u
#define IO_REPARSE_TAG_SYMLINK 0xA000000Cu
#define IO_REPARSE_TAG_DEDUP 0x80000013u
#define IO_REPARSE_TAG_CLOUD 0x9000001Au
#define IO_REPARSE_TAG_CLOUD_6 0x9000601Au
// These bits vary between the cloud tags. With them cleared IO_REPARSE_TAG_CLOUD_6, 0x9000601A,
// becomes IO_REPARSE_TAG_CLOUD, 0x9000001A, so one comparison covers the family.
#define IO_REPARSE_TAG_CLOUD_MASK 0x0000F000u
// True when the entry stands for another name. The symlink tag 0xA000000C and the mount point tag
// have the bit; the dedup tag 0x80000013 and the cloud tags do not, so those can be treated as
// ordinary files or folders.
#define IsReparseTagNameSurrogate(tag) (((tag) & 0x20000000u) != 0)

// GetVolumeInformationByHandleW: of the flags, the one the layer's callers ask for.
#define FILE_SUPPORTS_EXTENDED_ATTRIBUTES 0x00800000u
// The buffer sizes count WCHARs, not bytes.
BOOL WINAPI GetVolumeInformationByHandleW(HANDLE file, LPWSTR volumeNameBuffer, DWORD volumeNameSize,
                                          LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength,
                                          LPDWORD fileSystemFlags, LPWSTR fileSystemNameBuffer,
                                          DWORD fileSystemNameSize);

// bufferSize is the size in bytes of the structure that goes with infoClass; one that is too small
// makes the call fail.
BOOL WINAPI GetFileInformationByHandleEx(HANDLE file, FILE_INFO_BY_HANDLE_CLASS infoClass, LPVOID information,
                                         DWORD bufferSize);
BOOL WINAPI SetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS infoClass, LPVOID information,
                                       DWORD bufferSize);

// FILE_NAME_NORMALIZED and VOLUME_NAME_DOS are both zero, so flags of 0 ask for both and neither
// can be tested with &.
#define FILE_NAME_NORMALIZED 0x0u
#define FILE_NAME_OPENED 0x8u
#define VOLUME_NAME_DOS 0x0u
#define VOLUME_NAME_GUID 0x1u
#define VOLUME_NAME_NT 0x2u
#define VOLUME_NAME_NONE 0x4u

// Returns 0 on failure, the length without the NUL on success, and the size needed with the NUL
// when the buffer is too small. A result not below filePathSize therefore means the buffer holds
// no usable path. The directory and path functions that follow answer the same way.
DWORD WINAPI GetFinalPathNameByHandleA(HANDLE file, LPSTR filePath, DWORD filePathSize, DWORD flags);

DWORD WINAPI GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
// The current directory belongs to the whole process, so a change also moves the relative paths of
// other threads.
BOOL WINAPI SetCurrentDirectoryA(LPCSTR pathName);
// filePart is set to point into buffer, at the last component, so it lives only as long as the
// buffer does.
DWORD WINAPI GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);
DWORD WINAPI GetTempPathA(DWORD bufferLength, LPSTR buffer);

// Handles and threads ------------------------------------------------------
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
// This is 259, an ordinary number: a thread that returns 259 looks as if it were still running.
// WaitForSingleObject with a timeout of 0 settles it.
#define STILL_ACTIVE 0x00000103u
// The thread waits for ResumeThread before its first instruction, which gives its creator time to
// store the handle or id it will need.
#define CREATE_SUSPENDED 0x00000004u

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID parameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

// Returns NULL on failure. The parameter is handed over as a bare pointer, so what it points to
// must last until the thread has finished with it.
HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES threadAttributes, SIZE_T stackSize,
                           LPTHREAD_START_ROUTINE startAddress, LPVOID parameter, DWORD creationFlags,
                           LPDWORD threadId);
// Closing a thread's handle does not stop the thread; it only gives up the means to wait for it or
// read its exit code.
BOOL WINAPI CloseHandle(HANDLE object);
// A timeout of 0 only looks and returns at once. WAIT_TIMEOUT and WAIT_FAILED are both nonzero, so
// compare with WAIT_OBJECT_0.
DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WINAPI ResumeThread(HANDLE thread);
BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD WINAPI GetCurrentThreadId();
DWORD WINAPI GetCurrentProcessId();

// Processes -------------------------------------------------------------------
// A handle pins the process it names: its id names no other process while the
// handle is open, and an ended one still answers GetExitCodeProcess.
#define PROCESS_QUERY_INFORMATION 0x0400u
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000u

// Fails with NULL, not with INVALID_HANDLE_VALUE.
HANDLE WINAPI OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);
BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
void WINAPI Sleep(DWORD milliseconds);

// The clock -------------------------------------------------------------------
typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

void WINAPI GetLocalTime(LPSYSTEMTIME systemTime);
// Milliseconds in 32 bits, which wrap after about 49.7 days. Subtract unsigned values instead of
// comparing times: from 0xFFFFFFF0 to 0x10 the difference is still 0x20, or 32 ms.
DWORD WINAPI GetTickCount();

// Critical sections --------------------------------------------------------
// Opaque storage sized like Windows' structure on the host; the layer keeps a
// re-entrant mutex inside it.
typedef struct _RTL_CRITICAL_SECTION {
  // The mutex lives in these raw bytes, so the structure must stay where it was initialized:
  // copying or moving the bytes does not make another usable lock.
  alignas(16) unsigned char opaque[64];
} CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION;

// Comes before any other call on the section, and DeleteCriticalSection comes last, when no thread
// holds it.
void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION criticalSection);
// The owning thread may enter again without blocking, but each entry needs its own
// LeaveCriticalSection before another thread gets in.
void WINAPI EnterCriticalSection(LPCRITICAL_SECTION criticalSection);
// Returns FALSE instead of waiting; leave the section only when this returned nonzero.
BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION criticalSection);
void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION criticalSection);
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION criticalSection);

// Messages -------------------------------------------------------------------
#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
// System messages may contain inserts such as %1. Without this flag they are filled from the
// arguments, which a caller looking up an unknown error code cannot supply.
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000u
// Not a flag but a field in the low byte, which holds a line width.
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FFu

#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01
// The sublanguage starts at bit 10: English with SUBLANG_ENGLISH_US is (1 << 10) | 9, or 0x0409.
#define MAKELANGID(primary, sub) \
  (static_cast<WORD>((static_cast<WORD>(sub) << 10) | static_cast<WORD>(primary)))

// With FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer is really the address of an LPSTR cast to LPSTR; the
// function stores the new block there and the caller frees it with LocalFree. Returns the length
// without the NUL, 0 on failure.
DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer,
                            DWORD size, va_list* arguments);
// The result runs against habit: NULL means success, and the handle itself comes back on failure.
HLOCAL WINAPI LocalFree(HLOCAL memory);

// Command line and module --------------------------------------------------
LPSTR WINAPI GetCommandLineA();
// A null name stands for the program itself, which is how main gets its instance handle.
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);

// Resources ------------------------------------------------------------------
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)

// The steps go FindResourceA, LoadResource, LockResource, and only the last gives a pointer to the
// bytes. SizeofResource takes the handle found here, not the loaded one.
HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resourceInfo);
LPVOID WINAPI LockResource(HGLOBAL resourceData);
DWORD WINAPI SizeofResource(HMODULE module, HRSRC resourceInfo);
