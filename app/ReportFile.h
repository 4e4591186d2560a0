// The whole account of a job, written as a text file when the box cannot show
// all of it. It goes into the user's temporary folder under the date and time
// (kelvane-report-2026-12-18-214500.txt, then -2, -3, ... when that name is
// taken: an existing file is never written over). Nothing reads it later: it
// is the user's to open and to throw away.
#pragma once

#include <string>

#include "platform/win32.h"

struct ReportFile {
  std::string path;               // the file's whole name, when written
  DWORD error = ERROR_SUCCESS;    // why it could not be written, else ERROR_SUCCESS
};

// Writes `text` (lines ended by "\n") into a new file in `folder` (ending in
// a separator), each line ended as the platform's text files end them.
ReportFile writeReportFile(const std::string& folder, const std::string& text);

// The same in the user's temporary folder (GetTempPathA).
ReportFile writeReportFileToTemp(const std::string& text);

// The file's name for a moment and a number (1 for the first try).
std::string reportFileName(const SYSTEMTIME& time, int number);
