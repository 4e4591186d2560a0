// The account a user gets after a job that did not do everything that was
// asked: how many files were copied, then which files could not be copied,
// went to numbered names, or kept their sources, and which folders could not
// be searched, each with the reason in the system's words. A job that copied
// (and, when asked, deleted) every listed file needs no account.
#pragma once

#include <cstddef>
#include <string>

#include "app/JobReport.h"

// The text of the information box, or "" when everything went as asked.
std::string jobSummary(const JobReport& report);

// The system's text for an error, on one line, without its final full stop.
std::string errorText(DWORD error);

// At most this many paths are named per kind of problem; "and N more" follows.
constexpr std::size_t summaryPathsShown = 10;
