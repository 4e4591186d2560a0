#include "app/JobSummary.h"

#include <algorithm>
#include <vector>

#include "app/DisplayPath.h"
#include "app/NotCopiedReason.h"
#include "app/StringTools.h"
#include "app/TargetPathCheck.h"

namespace {

std::string files(std::size_t count) { return count == 1 ? "1 file" : std::to_string(count) + " files"; }

std::string plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string reasonFor(const JobReport::Kept& kept) {
  switch (kept.why) {
    case JobReport::KeptBecause::changedDuringJob:
      return "it changed while the job ran";
    case JobReport::KeptBecause::deletionFailed:
      return errorText(kept.error);
    case JobReport::KeptBecause::sameNameFileStayed:
      return "a file with the same target name stayed";
    case JobReport::KeptBecause::copyNotFlushed:
      return "its copy could not be written to disk: " + errorText(kept.error);
    case JobReport::KeptBecause::copyReplaced:
      return "its copy was replaced or removed before its source could be deleted";
    case JobReport::KeptBecause::linkToFile:
      return "it is a link, and deleting it would delete the file it points to";
    case JobReport::KeptBecause::ownTarget:
      return "it already is its own target, because the destination is the source folder again";
    case JobReport::KeptBecause::jobResources:
      return "the job could not make sure of its copy: " + errorText(kept.error);
  }
  return std::string();
}

// How the paths of one rendering are written: the box's, relative and
// shortened, a few items a section; or the report file's, whole, every item.
struct Style {
  bool whole;
  std::size_t itemsPerSection;
};

std::string folderShown(const std::string& folder, const Style& style) {
  std::string shown = displayPath(folder);
  // A root keeps its separator: "C:\" and "/" name a folder, "C:" and "" do not.
  if (shown.size() > 1 && shown.back() == platformPathSeparator && shown[shown.size() - 2] != ':') shown.pop_back();
  return style.whole ? shown : shortenedInTheMiddle(shown, summaryPathWidth);
}

std::string pathShown(const std::string& path, const std::string& folder, const Style& style) {
  if (style.whole) return displayPath(path);
  return shortenedInTheMiddle(displayPath(path, folder), summaryPathWidth);
}

// A heading, then one indented line per item up to the style's limit.
class Section {
 public:
  Section(std::string heading, const Style& style) : text("\n\n" + std::move(heading)), limit(style.itemsPerSection) {}

  void add(const std::string& line) {
    if (++count <= limit) text += "\n    " + line;
  }

  std::string finished() const {
    if (count <= limit) return text;
    return text + "\n    and " + std::to_string(count - limit) + " more";
  }

 private:
  std::string text;
  std::size_t limit;
  std::size_t count = 0;
};

std::size_t notFlushed(const JobReport& report) {
  return static_cast<std::size_t>(std::count_if(report.kept.begin(), report.kept.end(), [](const JobReport::Kept& k) {
    return k.why == JobReport::KeptBecause::copyNotFlushed;
  }));
}

std::string headline(const JobReport& report, const Style& style) {
  const std::string source =
      report.sourceFolder.empty() ? std::string("the source folder") : folderShown(report.sourceFolder, style);
  if (report.listed == 0) return "No file matching " + report.mask + " was found in " + source + " or its sub-folders.";
  std::string line = report.cancelled ? "The job was cancelled after " : "";
  line += std::to_string(report.copied) + " of " + files(report.listed);
  line += report.cancelled ? " were copied" : " copied";
  if (!report.sourceFolder.empty()) line += " from " + source;
  if (!report.destinationFolder.empty()) line += " to " + folderShown(report.destinationFolder, style);
  // A copy whose flush failed is under its name but may not survive a power cut.
  const std::size_t unflushed = notFlushed(report);
  if (unflushed > 0) {
    if (unflushed == 1 && report.copied == 1)
      line += ", but it could not be written to disk";
    else if (unflushed == report.copied)
      line += ", but none of them could be written to disk";
    else
      line += ", but " + std::to_string(unflushed) + " of them could not be written to disk";
  }
  if (report.deleteSources) line += "; " + plural(report.deleted, "source file", "source files") + " deleted";
  return line + ".";
}

bool allWentAsAsked(const JobReport& report) {
  return report.listed > 0 && !report.cancelled && report.notCopied.empty() && report.renamed.empty() &&
         report.kept.empty() && report.skippedFolders.empty() && report.leftOut.empty() &&
         report.linksNotFollowed.empty() && report.strayTemporaries.empty();
}

std::size_t sectionsIn(const JobReport& report) {
  return !report.notCopied.empty() + !report.leftOut.empty() + !report.renamed.empty() + !report.kept.empty() +
         !report.skippedFolders.empty() + !report.linksNotFollowed.empty() + !report.strayTemporaries.empty();
}

Style boxStyle(const JobReport& report) {
  const std::size_t sections = std::max<std::size_t>(sectionsIn(report), 1);
  return Style{false, std::max(summaryItemsPerSection, summaryItemsShown / sections)};
}

// "a?b.txt in photos\2023", or "in the source folder" for one at the top.
std::string leftOutLine(const std::string& path, const JobReport& report, const Style& style) {
  std::string name = path;
  const bool folder = !name.empty() && name.back() == '\\';
  if (folder) name.pop_back();
  const std::size_t slash = name.rfind('\\');
  const std::string in = slash == std::string::npos ? std::string() : name.substr(0, slash);
  std::string own = displayPath(name.substr(slash == std::string::npos ? 0 : slash + 1) + (folder ? "\\" : ""));
  if (!style.whole) own = shortenedInTheMiddle(own, summaryPathWidth);
  if (in.empty() || in + "\\" == report.sourceFolder) {
    return own + " in " + (style.whole ? folderShown(report.sourceFolder, style) : "the source folder");
  }
  return own + " in " + pathShown(in, report.sourceFolder, style);
}

std::string render(const JobReport& report, const Style& style) {
  const std::string& from = report.sourceFolder;
  std::string text = headline(report, style);
  if (!report.notCopied.empty()) {
    Section section(plural(report.notCopied.size(), "file", "files") + " could not be copied:", style);
    for (const auto& problem : report.notCopied) {
      section.add(pathShown(problem.path, from, style) + ": " + errorText(problem.error));
    }
    text += section.finished();
  }
  if (!report.leftOut.empty()) {
    Section section(plural(report.leftOut.size(), "name", "names") +
                        " could not be spelt through Windows, so what " +
                        (report.leftOut.size() == 1 ? "it names was" : "they name was") +
                        " left out (each ? stands for a character it cannot spell):",
                    style);
    for (const auto& path : report.leftOut) section.add(leftOutLine(path, report, style));
    text += section.finished();
  }
  if (!report.renamed.empty()) {
    Section section(files(report.renamed.size()) + " got a numbered name, because another file had its name:", style);
    for (const auto& renamed : report.renamed) {
      section.add(pathShown(renamed.path, from, style) + " as " +
                  pathShown(renamed.target, report.destinationFolder, style));
    }
    text += section.finished();
  }
  if (!report.kept.empty()) {
    Section section(plural(report.kept.size(), "source file was", "source files were") + " copied but not deleted:",
                    style);
    for (const auto& kept : report.kept) section.add(pathShown(kept.path, from, style) + ": " + reasonFor(kept));
    text += section.finished();
  }
  if (!report.skippedFolders.empty()) {
    Section section(plural(report.skippedFolders.size(), "folder", "folders") +
                        " could not be searched, so nothing in " +
                        (report.skippedFolders.size() == 1 ? "it" : "them") + " was copied:",
                    style);
    for (const auto& folder : report.skippedFolders) {
      section.add(pathShown(folder.path, from, style) + ": " + errorText(folder.error));
    }
    text += section.finished();
  }
  // Links the walk rightly did not enter still leave out files the user may expect.
  if (!report.linksNotFollowed.empty()) {
    const std::size_t count = report.linksNotFollowed.size();
    Section section(plural(count, "folder link was", "folder links were") + " not followed, so nothing in " +
                        (count == 1 ? "it" : "them") + " was copied:",
                    style);
    for (const auto& link : report.linksNotFollowed) section.add(pathShown(link, from, style));
    text += section.finished();
  }
  if (!report.strayTemporaries.empty()) {
    const std::size_t count = report.strayTemporaries.size();
    Section section(plural(count, "temporary file", "temporary files") +
                        " of a copy could not be told from a user's file, so " +
                        (count == 1 ? "it stays:" : "they stay:"),
                    style);
    for (const auto& path : report.strayTemporaries) {
      section.add(pathShown(path, report.destinationFolder, style) + ": left by a stopped job: remove it yourself");
    }
    text += section.finished();
  }
  return text;
}

}  // namespace

std::string errorText(DWORD error) {
  // The application's own codes have no system text.
  switch (error) {
    case ERROR_TARGET_OUTSIDE_DESTINATION:
      return "its target would lie outside the destination folder";
    case ERROR_SOURCE_NOT_A_FILE:
      return "it is no regular file (a pipe, a socket or a device), so it has no contents to copy";
    case ERROR_FOLDER_IN_THE_WAY:
      return "a folder with that name is in the way in the destination: rename or move it, then run the job again";
    case ERROR_READ_ONLY_TARGET:
      return "a read-only file with that name is in the destination, and it is left as it is";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "the job had as many files open as the system allows one program";
    case ERROR_COPY_NOT_OURS:
      return "another program put a file of its own under its name while the copy was being placed there";
    case ERROR_TARGET_NAME_TOO_LONG:
      return "its name in the destination is too long for the file system (at most 255 characters between "
             "separators): a shorter separator, or \"/\" to re-create the folders, makes it shorter";
    default:
      break;
  }
  char buffer[512];
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                      buffer, sizeof buffer, nullptr);
  std::string text(buffer, length);
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
  return text.empty() ? formatString("error %lu", static_cast<unsigned long>(error)) : text;
}

std::string jobSummary(const JobReport& report) {
  if (allWentAsAsked(report)) return std::string();
  return render(report, boxStyle(report));
}

bool jobSummaryLeavesItemsOut(const JobReport& report) {
  const std::size_t shown = boxStyle(report).itemsPerSection;
  return report.notCopied.size() > shown || report.leftOut.size() > shown || report.renamed.size() > shown ||
         report.kept.size() > shown || report.skippedFolders.size() > shown || report.strayTemporaries.size() > shown;
}

std::string wholeJobReport(const JobReport& report) {
  return render(report, Style{true, static_cast<std::size_t>(-1)}) + "\n";
}

std::string jobSummary(const JobReport& report, const ReportFile& file) {
  std::string text = jobSummary(report);
  if (text.empty() || !jobSummaryLeavesItemsOut(report)) return text;
  if (file.error == ERROR_SUCCESS) return text + "\n\nThe whole report is in " + displayPath(file.path) + ".";
  return text + "\n\nThe whole report could not be written to the temporary folder: " + errorText(file.error) + ".";
}

std::string jobMessage(const JobReport& report) {
  if (allWentAsAsked(report) || !jobSummaryLeavesItemsOut(report)) return jobSummary(report);
  return jobSummary(report, writeReportFileToTemp(wholeJobReport(report)));
}
