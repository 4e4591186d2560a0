#include "app/ReportFile.h"

#include <algorithm>

#include "app/StringTools.h"

namespace {

std::string withPlatformLineEnds(const std::string& text) {
  std::string ended;
  ended.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n')
      ended += platformLineEnd;
    else
      ended += c;
  }
  return ended;
}

bool writeAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    done += written;
  }
  return true;
}

// A file that could not be written whole is taken away again: half a report
// would look like the whole one.
ReportFile writeInto(HANDLE file, const std::string& path, const std::string& text) {
  ReportFile result;
  if (writeAll(file, withPlatformLineEnds(text)))
    result.path = path;
  else
    result.error = GetLastError();
  CloseHandle(file);
  if (result.error != ERROR_SUCCESS) DeleteFileA(path.c_str());
  return result;
}

}  // namespace

std::string reportFileName(const SYSTEMTIME& time, int number) {
  std::string name = formatString("kelvane-report-%04u-%02u-%02u-%02u%02u%02u", time.wYear, time.wMonth, time.wDay,
                                  time.wHour, time.wMinute, time.wSecond);
  if (number > 1) name += formatString("-%d", number);
  return name + ".txt";
}

// CREATE_NEW refuses a name that exists, so a file another run (or anyone)
// made in the same second is left alone and the next number is tried.
ReportFile writeReportFile(const std::string& folder, const std::string& text) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  for (int number = 1;; ++number) {
    const std::string path = folder + reportFileName(now, number);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return writeInto(file, path, text);
    const DWORD error = GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || number == 1000) {
      ReportFile failed;
      failed.error = error;
      return failed;
    }
  }
}

ReportFile writeReportFileToTemp(const std::string& text) {
  char folder[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) {
    ReportFile failed;
    failed.error = length == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE;
    return failed;
  }
  return writeReportFile(std::string(folder, length), text);
}
