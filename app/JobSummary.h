// The account a user gets after a job that did not do everything that was
// asked: how many files were copied from where to where, then which files
// could not be copied, were left out, went to numbered names, or kept their
// sources, and which folders could not be searched, each with its reason.
// A job that copied (and, when asked, deleted) every listed file needs none.
//
// The box names the source and destination folders once, in its headline;
// the paths below are relative to them, in the platform's own separator, and
// shortened in the middle to a line of the box. Files not copied, sources
// kept and folders not searched show one line for each reason, with its count
// and the first names, so that every kind of trouble is in the box however
// many files share one; other sections show a few items. Either says how many
// more there are, and the whole account, every item with its whole path and
// reason, then goes into a report file that the box names below its headline.
#pragma once

#include <cstddef>
#include <string>

#include "app/JobReport.h"
#include "app/ReportFile.h"

// The box's text, or "" when everything went as asked.
std::string jobSummary(const JobReport& report);

// Whether the box leaves items out that the report file would hold.
bool jobSummaryLeavesItemsOut(const JobReport& report);

// Every item, with whole paths: the report file's text.
std::string wholeJobReport(const JobReport& report);

// The box's text with the line that names the report file (or says why
// there is none) when it leaves items out; "" when everything went as asked.
std::string jobSummary(const JobReport& report, const ReportFile& file);

// What the program shows after a job: jobSummary, with the report file
// written first when the box leaves items out.
std::string jobMessage(const JobReport& report);

// The system's text for an error, on one line, without its final full stop;
// the application's own codes in words that say what to do.
std::string errorText(DWORD error);

// The text as the platform's message box is to show it. Where the box would
// wrap an item flush to its left edge (Windows), each item line is wrapped
// here at `width` characters, its continuation lines indented under its
// first, and its spaces made no-break spaces, so that the box keeps the lines
// as they are; a path too long for the room left is broken after one of its
// separators, never inside a name. With `width` 0 the text stays as it is.
std::string boxLayout(const std::string& text, std::size_t width = platformBoxLineWidth);

// The widest path a line of the box shows, in characters: a message box with
// a line of this many characters stays inside a screen 1,280 pixels wide.
constexpr std::size_t summaryPathWidth = 100;
// Items the box shows over all its sections, so that it stays inside a
// screen's height; each section shows at least summaryItemsPerSection.
constexpr std::size_t summaryItemsShown = 12;
constexpr std::size_t summaryItemsPerSection = 2;
// Names shown after a reason; "and N more" stands for two or more.
constexpr std::size_t summaryNamesPerReason = 2;
