// FormatMessageA for system messages: the English text Windows gives each
// error code this layer reports, ending with "\r\n" as Windows' texts do.
// None of these texts holds an insert, so FORMAT_MESSAGE_IGNORE_INSERTS
// changes nothing. The text goes into the caller's buffer, or into one
// allocated for it (FORMAT_MESSAGE_ALLOCATE_BUFFER) that LocalFree releases.
//
// Not supported: messages from a string (ERROR_INVALID_PARAMETER), a module's
// own messages (with FORMAT_MESSAGE_FROM_HMODULE only the system texts are
// searched), and line-width limits, whose bits are ignored.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/posix/kernel32/PosixError.h"

namespace win32posix {
namespace {

// Looks up a message code in a fixed table and hands its text to the caller as a terminated
// string. FormatMessageA checks the flags and the buffer pointer first, then the code, then the
// language, and builds the full message before it picks where to put it. The helpers above it only
// read constant data, so the lookup needs no lock and no set-up call. Each refusal goes through
// failWith, which pairs the zero result with a last-error code. In allocate mode the memory passes
// to the caller, who gives it back through LocalFree.
struct SystemMessage {
  DWORD code;
  // Held without the line ending, which FormatMessageA appends to every text.
  const char* text;
};

// Sorted by code.
const SystemMessage systemMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
    {ERROR_INVALID_DRIVE, "The system cannot find the drive specified."},
    {ERROR_CURRENT_DIRECTORY, "The directory cannot be removed."},
    {ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_WRITE_PROTECT, "The media is write protected."},
    {ERROR_BAD_LENGTH, "The program issued a command but the command length is incorrect."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process."},
    {ERROR_LOCK_VIOLATION,
     "The process cannot access the file because another process has locked a portion of the file."},
    {ERROR_HANDLE_EOF, "Reached the end of the file."},
    {ERROR_HANDLE_DISK_FULL, "The disk is full."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, "The pipe has been ended."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_CALL_NOT_IMPLEMENTED, "This function is not supported on this system."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_BUSY, "The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_FILE_TOO_LARGE, "The file size exceeds the limit allowed and cannot be saved."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_WAIT_TIMEOUT, "The wait operation timed out."},
    {ERROR_NO_MORE_ITEMS, "No more data is available."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_REQUEST_ABORTED, "The request was aborted."},
    {ERROR_INVALID_ADDRESS, "Attempt to access invalid address."},
    {ERROR_MESSAGE_SYNC_ONLY, "The message can be used only with synchronous operations."},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle."},
    {ERROR_INVALID_MENU_HANDLE, "Invalid menu handle."},
    {ERROR_TLW_WITH_WSCHILD, "Cannot create a top-level child window."},
    {ERROR_CANNOT_FIND_WND_CLASS, "Cannot find window class."},
    {ERROR_WINDOW_OF_OTHER_THREAD, "Invalid window; it belongs to other thread."},
    {ERROR_CLASS_ALREADY_EXISTS, "Class already exists."},
    {ERROR_CLASS_DOES_NOT_EXIST, "Class does not exist."},
    {ERROR_CLASS_HAS_WINDOWS, "Class still has open windows."},
    {ERROR_INVALID_INDEX, "Invalid index."},
    {ERROR_CONTROL_ID_NOT_FOUND, "Control ID not found."},
    {ERROR_INVALID_THREAD_ID, "Invalid thread identifier."},
    {ERROR_NON_MDICHILD_WINDOW,
     "Cannot process a message from a window that is not a multiple document interface (MDI) window."},
    {ERROR_RESOURCE_DATA_NOT_FOUND, "The specified image file did not contain a resource section."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, "The specified resource type cannot be found in the image file."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "The specified resource name cannot be found in the image file."},
    {ERROR_RESOURCE_LANG_NOT_FOUND, "The specified resource language ID cannot be found in the image file."},
    {ERROR_NOT_ENOUGH_QUOTA, "Not enough quota is available to process this command."},
    {ERROR_CANT_RESOLVE_FILENAME, "The name of the file cannot be resolved by the system."},
};

// The result points at a string literal, so nobody frees it and it stays valid for the whole run.
// Null means that no entry was found.
const char* systemMessage(DWORD code) {
  const SystemMessage* end = std::end(systemMessages);
  const SystemMessage* found = std::lower_bound(std::begin(systemMessages), end, code,
                                                [](const SystemMessage& m, DWORD c) { return m.code < c; });
  // lower_bound stops at the first entry not below the code, which need not be the code itself: 7
  // has no entry, so the search lands on 8 (ERROR_NOT_ENOUGH_MEMORY) and the equality test turns
  // that into null. The test against end comes first because end must not be dereferenced.
  return found != end && found->code == code ? found->text : nullptr;
}

// Only English texts are here; a neutral or default language asks for them too.
bool languageAvailable(DWORD languageId) {
  // The low ten bits of a language identifier are the primary language, the bits above them the
  // regional variant. So 0x0409 and 0x0809 both give 0x09, English, while 0x0407 gives 0x07 and is
  // refused.
  const DWORD primary = languageId & 0x3FFu;
  return languageId == 0 || primary == LANG_NEUTRAL || primary == LANG_ENGLISH;
}

// Returns the zero that FormatMessageA uses for failure, so a check can set the error and leave in
// one statement.
DWORD failWith(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace
}  // namespace win32posix

using namespace win32posix;

// All checks, and the allocation too, come before the first write through buffer, so a failed call
// leaves the caller's memory as it was. The two unnamed parameters, the message source and the
// insert arguments, are not read.
DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                            va_list*) {
  // A null buffer is refused in allocate mode as well, since the address of the new block is
  // stored through it.
  if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || (flags & FORMAT_MESSAGE_FROM_STRING) != 0 || buffer == nullptr) {
    return failWith(ERROR_INVALID_PARAMETER);
  }
  const char* text = systemMessage(messageId);
  // Tested before the language, so an unknown code reports this error whatever language was asked
  // for.
  if (text == nullptr) return failWith(ERROR_MR_MID_NOT_FOUND);
  if (!languageAvailable(languageId)) return failWith(ERROR_RESOURCE_LANG_NOT_FOUND);
  // "Access is denied." has 17 characters, so its message has 19 and takes 20 bytes with the
  // terminator.
  const std::string message = std::string(text) + "\r\n";
  // In this mode buffer is really the address of the caller's own pointer, cast to LPSTR, and size
  // is a minimum to allocate, not a capacity.
  if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0) {
    // With the 20-byte message above, a size of 0 allocates 20 bytes and a size of 256 allocates
    // 256. The block must come from malloc because LocalFree passes it to free.
    auto* allocated = static_cast<char*>(std::malloc(std::max<std::size_t>(size, message.size() + 1)));
    if (allocated == nullptr) return failWith(ERROR_NOT_ENOUGH_MEMORY);
    std::memcpy(allocated, message.c_str(), message.size() + 1);
    *reinterpret_cast<LPSTR*>(buffer) = allocated;
  } else {
    // The terminator counts: for the 20-byte message a size of 19 fails and 20 is enough. A text
    // that does not fit is not cut short; nothing is written.
    if (size < message.size() + 1) return failWith(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(buffer, message.c_str(), message.size() + 1);
  }
  // The length leaves out the terminator, 19 in the example. The line ending alone makes it at
  // least 2, so a zero result can only mean failure.
  return static_cast<DWORD>(message.size());
}

// The only memory this layer hands out for the caller to free is
// FormatMessageA's; it comes from malloc.
HLOCAL WINAPI LocalFree(HLOCAL memory) {
  // A null pointer is accepted, as free does nothing with it.
  std::free(memory);
  // Null is how LocalFree reports success.
  return nullptr;
}
