#include "app/JobSummary.h"

#include <vector>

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
      return "its copy was replaced or removed before it reached the disk";
    case JobReport::KeptBecause::linkToFile:
      return "it is a link, and deleting it would delete the file it points to";
  }
  return std::string();
}

// A heading, then one indented line per item up to the limit.
class Section {
 public:
  explicit Section(std::string heading) : text("\n\n" + std::move(heading)) {}

  void add(const std::string& line) {
    if (++count <= summaryPathsShown) text += "\n    " + line;
  }

  std::string finished() const {
    if (count <= summaryPathsShown) return text;
    return text + "\n    and " + std::to_string(count - summaryPathsShown) + " more";
  }

 private:
  std::string text;
  std::size_t count = 0;
};

std::string headline(const JobReport& report) {
  if (report.listed == 0) {
    return "No file matching " + report.mask + " was found in " +
           (report.sourceFolder.empty() ? std::string("the source folder") : report.sourceFolder) +
           " or its sub-folders.";
  }
  std::string line = report.cancelled ? "The job was cancelled after " : "";
  line += std::to_string(report.copied) + " of " + files(report.listed);
  line += report.cancelled ? " were copied" : " copied";
  if (report.deleteSources) line += ", " + std::to_string(report.deleted) + " source files deleted";
  return line + ".";
}

bool allWentAsAsked(const JobReport& report) {
  return report.listed > 0 && !report.cancelled && report.notCopied.empty() && report.renamed.empty() &&
         report.kept.empty() && report.skippedFolders.empty() && report.linksNotFollowed.empty();
}

// Links the walk rightly did not enter still leave out files the user may expect.
std::string linksNotFollowedSection(const JobReport& report) {
  if (report.linksNotFollowed.empty()) return std::string();
  const std::size_t count = report.linksNotFollowed.size();
  Section section(plural(count, "folder link was", "folder links were") + " not followed, so nothing in " +
                  (count == 1 ? "it" : "them") + " was copied:");
  for (const std::string& link : report.linksNotFollowed) section.add(link);
  return section.finished();
}

}  // namespace

std::string errorText(DWORD error) {
  // The application's own codes have no system text.
  if (error == ERROR_TARGET_OUTSIDE_DESTINATION) return "its target would lie outside the destination folder";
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
  std::string text = headline(report);
  if (!report.notCopied.empty()) {
    Section section(files(report.notCopied.size()) + " could not be copied:");
    for (const auto& problem : report.notCopied) section.add(problem.path + ": " + errorText(problem.error));
    text += section.finished();
  }
  if (!report.renamed.empty()) {
    Section section(files(report.renamed.size()) + " got a numbered name, because another file had its name:");
    for (const auto& renamed : report.renamed) section.add(renamed.path + " as " + renamed.target);
    text += section.finished();
  }
  if (!report.kept.empty()) {
    Section section(plural(report.kept.size(), "source file was", "source files were") +
                    " copied but not deleted:");
    for (const auto& kept : report.kept) section.add(kept.path + ": " + reasonFor(kept));
    text += section.finished();
  }
  if (!report.skippedFolders.empty()) {
    Section section(plural(report.skippedFolders.size(), "folder", "folders") +
                    " could not be searched, so nothing in " +
                    (report.skippedFolders.size() == 1 ? "it" : "them") + " was copied:");
    for (const auto& folder : report.skippedFolders) section.add(folder.path + ": " + errorText(folder.error));
    text += section.finished();
  }
  text += linksNotFollowedSection(report);
  return text;
}
