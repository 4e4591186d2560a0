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

// One of two wordings, for one item or for several.
const char* oneOr(std::size_t count, const char* one, const char* many) { return count == 1 ? one : many; }

std::string reasonFor(const JobReport::Kept& kept) {
  switch (kept.why) {
    case JobReport::KeptBecause::changedDuringJob:
      return "it changed while the job ran";
    case JobReport::KeptBecause::deletionFailed:
      return errorText(kept.error);
    case JobReport::KeptBecause::sameNameFileStayed:
      return "a file with the same target name stayed";
    case JobReport::KeptBecause::copyNotFlushed:
      return "its copy could not be written to disk (" + errorText(kept.error) + ")";
    case JobReport::KeptBecause::copyReplaced:
      return "its copy was replaced or removed before its source could be deleted";
    case JobReport::KeptBecause::linkToFile:
      return "it is a link, and deleting it would delete the file it points to";
    case JobReport::KeptBecause::ownTarget:
      return "it already is its own target, because the destination is the source folder again";
    case JobReport::KeptBecause::jobResources:
      return "the job could not make sure of its copy (" + errorText(kept.error) + ")";    case JobReport::KeptBecause::waiting:
    case JobReport::KeptBecause::durable:
    case JobReport::KeptBecause::deleted:
      break;  // no source that stayed
  }
  return std::string();
}

// What `count` source files that kept their sources for one reason have in
// common, as the subject and predicate of one line of the box.
std::string keptGroup(JobReport::KeptBecause why, DWORD error, std::size_t count) {
  const std::string n = files(count);
  switch (why) {
    case JobReport::KeptBecause::changedDuringJob:
      return n + " changed while the job ran";
    case JobReport::KeptBecause::deletionFailed:
      return n + " could not be deleted (" + errorText(error) + ")";
    case JobReport::KeptBecause::sameNameFileStayed:
      return n + oneOr(count, " shares its", " share their") + " target name with a file that stayed";
    case JobReport::KeptBecause::copyNotFlushed:
      return n + oneOr(count, " has a copy", " have copies") + " that could not be written to disk (" +
             errorText(error) + ")";
    case JobReport::KeptBecause::copyReplaced:
      return n + oneOr(count, " had its copy", " had their copies") + " replaced or removed before " +
             oneOr(count, "its source", "their sources") + " could be deleted";
    case JobReport::KeptBecause::linkToFile:
      return n + oneOr(count, " is a link", " are links") + ", and deleting " + oneOr(count, "it", "them") +
             " would delete the " + oneOr(count, "file it points", "files they point") + " to";
    case JobReport::KeptBecause::ownTarget:
      return n + " already " + oneOr(count, "is its own target", "are their own targets") +
             ", because the destination is the source folder again";
    case JobReport::KeptBecause::jobResources:
      return n + oneOr(count, " has a copy", " have copies") + " the job could not make sure of (" + errorText(error) +
             ")";    case JobReport::KeptBecause::waiting:
    case JobReport::KeptBecause::durable:
    case JobReport::KeptBecause::deleted:
      break;  // no source that stayed
  }
  return n;
}

// The same for files that could not be copied, or (`noun` "folder") folders
// that could not be searched. A reason of the system's own gets its count
// after it, since its words are a sentence of their own.
std::string problemGroup(DWORD error, std::size_t count, const char* noun) {
  const std::string n = std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
  switch (error) {
    case ERROR_TARGET_OUTSIDE_DESTINATION:
      return n + oneOr(count, " has its target", " have their targets") + " outside the destination folder";
    case ERROR_SOURCE_NOT_A_FILE:
      return n + oneOr(count, " is not a regular file (a pipe, a socket or a device), so it has",
                       " are not regular files (pipes, sockets or devices), so they have") +
             " no contents to copy";
    case ERROR_FOLDER_IN_THE_WAY:
      return n + oneOr(count, " meets a folder", " meet folders") +
             " of the same name in the destination (rename or move " + oneOr(count, "it", "them") +
             ", then run the job again)";
    case ERROR_READ_ONLY_TARGET:
      return n + oneOr(count, " meets a read-only file", " meet read-only files") +
             " of the same name in the destination, left as " + oneOr(count, "it is", "they are");
    case ERROR_TARGET_NAME_TOO_LONG:
      return n + " would get " + oneOr(count, "a name", "names") +
             " too long for the file system in the destination (at most 255 characters between path "
             "separators; a shorter separator, or \"/\" to re-create the folders, makes " +
             oneOr(count, "it", "them") + " shorter)";
    case ERROR_SHARING_VIOLATION:
      return n + oneOr(count, " is", " are") + " held open by another program";
    default:
      break;
  }
  return errorText(error) + " (" + n + ")";
}

// How the paths of one rendering are written: the box's, relative and
// shortened, a few items a section and a few names a reason; or the report
// file's, whole, every item on its own line.
struct Style {
  bool whole;
  std::size_t itemsPerSection;
};

// What a rendering for the box left out, so that the report file is named.
struct Rendered {
  std::string text;
  bool leftOut = false;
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

// "and 1 more" would take the line the one item needs: a list is cut only
// where two or more stay unnamed.
std::size_t shownOf(std::size_t count, std::size_t limit) { return count <= limit + 1 ? count : limit; }

// A heading, then one indented line per item up to the style's limit.
class Section {
 public:
  Section(std::string heading, std::size_t count, const Style& style, Rendered& into)
      : text("\n\n" + std::move(heading)), shown(shownOf(count, style.itemsPerSection)), total(count), out(into) {}

  void add(const std::string& line) {
    if (++added <= shown) text += "\n    " + line;
  }

  void finish() {
    if (total > shown) {
      text += "\n    and " + std::to_string(total - shown) + " more";
      out.leftOut = true;
    }
    out.text += text;
  }

 private:
  std::string text;
  std::size_t shown;
  std::size_t total;
  std::size_t added = 0;
  Rendered& out;
};

// Items of one section that share a reason, in the box: the reason with its
// count and the first names, on one line each.
struct Group {
  std::string reason;
  std::vector<std::string> names;
};

// Reasons in the order of how many items each has, ties in the order met.
template <typename Item, typename KeyOf, typename ReasonOf, typename NameOf>
std::vector<Group> grouped(const std::vector<Item>& items, KeyOf keyOf, ReasonOf reasonOf, NameOf nameOf) {
  std::vector<std::pair<decltype(keyOf(items.front())), std::vector<const Item*>>> byKey;
  for (const Item& item : items) {
    const auto key = keyOf(item);
    auto found = std::find_if(byKey.begin(), byKey.end(), [&](const auto& entry) { return entry.first == key; });
    if (found == byKey.end()) {
      byKey.push_back({key, {}});
      found = byKey.end() - 1;
    }
    found->second.push_back(&item);
  }
  std::stable_sort(byKey.begin(), byKey.end(),
                   [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
  std::vector<Group> groups;
  for (const auto& [key, members] : byKey) {
    Group group{reasonOf(*members.front(), members.size()), {}};
    for (const Item* member : members) group.names.push_back(nameOf(*member));
    groups.push_back(std::move(group));
  }
  return groups;
}

// Every reason gets its line, whatever else the box holds, so that each kind
// of trouble shows; the names after it are the first one or two.
void addGroups(std::string heading, const std::vector<Group>& groups, Rendered& into) {
  std::string text = "\n\n" + std::move(heading);
  for (const Group& group : groups) {
    const std::size_t shown = shownOf(group.names.size(), summaryNamesPerReason);
    text += "\n    " + group.reason + ": ";
    for (std::size_t i = 0; i < shown; ++i) text += (i == 0 ? "" : ", ") + group.names[i];
    if (shown < group.names.size()) {
      text += ", and " + std::to_string(group.names.size() - shown) + " more";
      into.leftOut = true;
    }
  }
  into.text += text;
}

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
  if (report.finishedAnyway) line = "Cancel came during the last file, so the job finished anyway: ";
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
  return report.listed > 0 && !report.cancelled && !report.finishedAnyway && report.notCopied.empty() &&
         report.renamed.empty() && report.kept.empty() && report.skippedFolders.empty() && report.leftOut.empty() &&
         report.linksNotFollowed.empty() && report.strayTemporaries.empty();
}

// Every section counts for the box's height, the ones of a line a reason too:
// their lines hold a reason and names, as tall as the items of a list.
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

// Problems (files not copied, folders not searched): each on its own line
// with its reason in the report file, a line a reason in the box.
void addProblems(std::string heading, const std::vector<JobReport::Problem>& problems, const char* noun,
                 const JobReport& report, const Style& style, Rendered& into) {
  const std::string& from = report.sourceFolder;
  if (!style.whole) {
    addGroups(std::move(heading),
              grouped(
                  problems, [](const JobReport::Problem& p) { return p.error; },
                  [noun](const JobReport::Problem& p, std::size_t count) { return problemGroup(p.error, count, noun); },
                  [&](const JobReport::Problem& p) { return pathShown(p.path, from, style); }),
              into);
    return;
  }
  Section section(std::move(heading), problems.size(), style, into);
  for (const auto& problem : problems) section.add(pathShown(problem.path, from, style) + ": " + errorText(problem.error));
  section.finish();
}

Rendered render(const JobReport& report, const Style& style) {
  const std::string& from = report.sourceFolder;
  Rendered out{headline(report, style)};
  if (!report.notCopied.empty()) {
    addProblems(plural(report.notCopied.size(), "file", "files") + " could not be copied:", report.notCopied, "file",
                report, style, out);
  }
  if (!report.leftOut.empty()) {
    Section section(plural(report.leftOut.size(), "name", "names") +
                        " could not be spelt through Windows, so what " +
                        (report.leftOut.size() == 1 ? "it names was" : "they name was") +
                        " left out (each ? stands for a character it cannot spell):",
                    report.leftOut.size(), style, out);
    for (const auto& path : report.leftOut) section.add(leftOutLine(path, report, style));
    section.finish();
  }
  if (!report.renamed.empty()) {
    Section section(files(report.renamed.size()) + " got a numbered name, because another file had its name:",
                    report.renamed.size(), style, out);
    for (const auto& renamed : report.renamed) {
      section.add(pathShown(renamed.path, from, style) + " as " +
                  pathShown(renamed.target, report.destinationFolder, style));
    }
    section.finish();
  }
  if (!report.kept.empty()) {
    std::string heading =
        plural(report.kept.size(), "source file was", "source files were") + " copied but not deleted:";
    if (style.whole) {
      Section section(std::move(heading), report.kept.size(), style, out);
      for (const auto& kept : report.kept) section.add(pathShown(kept.path, from, style) + ": " + reasonFor(kept));
      section.finish();
    } else {
      addGroups(std::move(heading),
                grouped(
                    report.kept,
                    [](const JobReport::Kept& k) {
                      // The system's error tells deletions and flushes apart; the rest have none.
                      const bool withError = k.why == JobReport::KeptBecause::deletionFailed ||
                                             k.why == JobReport::KeptBecause::copyNotFlushed;
                      return std::make_pair(static_cast<int>(k.why), withError ? k.error : DWORD(0));
                    },
                    [](const JobReport::Kept& k, std::size_t count) { return keptGroup(k.why, k.error, count); },
                    [&](const JobReport::Kept& k) { return pathShown(k.path, from, style); }),
                out);
    }
  }
  if (!report.skippedFolders.empty()) {
    addProblems(plural(report.skippedFolders.size(), "folder", "folders") + " could not be searched, so nothing in " +
                    (report.skippedFolders.size() == 1 ? "it" : "them") + " was copied:",
                report.skippedFolders, "folder", report, style, out);
  }
  // Links the walk rightly did not enter still leave out files the user may expect.
  if (!report.linksNotFollowed.empty()) {
    const std::size_t count = report.linksNotFollowed.size();
    Section section(plural(count, "folder link was", "folder links were") + " not followed, so nothing in " +
                        (count == 1 ? "it" : "them") + " was copied:",
                    count, style, out);
    for (const auto& link : report.linksNotFollowed) section.add(pathShown(link, from, style));
    section.finish();
  }
  if (!report.strayTemporaries.empty()) {
    const std::size_t count = report.strayTemporaries.size();
    Section section(plural(count, "temporary file", "temporary files") +
                        " of a copy could not be told from a user's file, so " +
                        (count == 1 ? "it stays:" : "they stay:"),
                    count, style, out);
    for (const auto& path : report.strayTemporaries) {
      section.add(pathShown(path, report.destinationFolder, style) + " (left by a stopped job: remove it yourself)");
    }
    section.finish();
  }
  return out;
}

// The system's messages start with a capital, as a sentence of their own;
// inside a line of the box they follow a colon or stand in brackets. A word
// whose second letter is a capital too (an abbreviation) keeps its case.
std::string inSentence(std::string text) {
  if (text.size() >= 2 && text[0] >= 'A' && text[0] <= 'Z' && !(text[1] >= 'A' && text[1] <= 'Z')) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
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
      return "it is not a regular file (a pipe, a socket or a device), so it has no contents to copy";
    case ERROR_FOLDER_IN_THE_WAY:
      return "a folder with that name is in the way in the destination; rename or move it, then run the job again";
    case ERROR_READ_ONLY_TARGET:
      return "a read-only file with that name is in the destination, and it is left as it is";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "the job had as many files open as the system allows one program";
    case ERROR_COPY_NOT_OURS:
      return "another program put a file of its own under its name while the copy was being placed there";
    case ERROR_TARGET_NAME_TOO_LONG:
      return "its name in the destination is too long for the file system (at most 255 characters between "
             "path separators); a shorter separator, or \"/\" to re-create the folders, makes it shorter";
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
  return text.empty() ? formatString("error %lu", static_cast<unsigned long>(error)) : inSentence(text);
}

std::string jobSummary(const JobReport& report) {
  if (allWentAsAsked(report)) return std::string();
  return render(report, boxStyle(report)).text;
}

bool jobSummaryLeavesItemsOut(const JobReport& report) {
  return !allWentAsAsked(report) && render(report, boxStyle(report)).leftOut;
}

std::string wholeJobReport(const JobReport& report) {
  return render(report, Style{true, static_cast<std::size_t>(-1)}).text + "\n";
}

// The report file is named right below the headline, so that a box that
// needs scrolling still names it in its first view.
std::string jobSummary(const JobReport& report, const ReportFile& file) {
  std::string text = jobSummary(report);
  if (text.empty() || !jobSummaryLeavesItemsOut(report)) return text;
  const std::size_t afterHeadline = std::min(text.find("\n\n"), text.size());
  const std::string named =
      file.error == ERROR_SUCCESS
          ? "\n\nThe whole report, every path whole and ready to copy, is in " + displayPath(file.path) + "."
          : "\n\nThe whole report could not be written to the temporary folder (" + errorText(file.error) + ").";
  return text.insert(afterHeadline, named);
}

std::string jobMessage(const JobReport& report) {
  if (allWentAsAsked(report) || !jobSummaryLeavesItemsOut(report)) return jobSummary(report);
  return jobSummary(report, writeReportFileToTemp(wholeJobReport(report)));
}

namespace {

constexpr const char noBreakSpace[] = "\xC2\xA0";

// The longest start of `word` of at most `room` characters that ends with a
// path separator, or failing one, just `room` characters.
std::size_t breakInside(const std::string& word, std::size_t room) {
  std::size_t bytes = 0;
  std::size_t characters = 0;
  std::size_t afterSeparator = 0;
  while (bytes < word.size() && characters < room) {
    const char c = word[bytes];
    std::size_t length = 1;
    while (bytes + length < word.size() && (static_cast<unsigned char>(word[bytes + length]) & 0xC0) == 0x80) ++length;
    bytes += length;
    ++characters;
    if (c == '\\' || c == '/') afterSeparator = bytes;
  }
  return afterSeparator > 0 ? afterSeparator : bytes;
}

std::string wrappedItem(const std::string& line, std::size_t width) {
  const std::size_t indent = line.find_first_not_of(' ');
  const std::string under(indent + 2, ' ');
  std::vector<std::string> lines{std::string(indent, ' ')};
  std::size_t used = indent;
  bool fresh = true;
  std::size_t at = indent;
  while (at < line.size()) {
    std::size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    std::string word = line.substr(at, end - at);
    at = end + 1;
    while (!word.empty()) {
      const std::size_t length = characterCount(word) + (fresh ? 0 : 1);
      if (used + length <= width) {
        lines.back() += (fresh ? "" : " ") + word;
        used += length;
        fresh = false;
        break;
      }
      if (!fresh) {
        lines.push_back(under);
        used = under.size();
        fresh = true;
        continue;
      }
      // A word wider than a whole line: a path, broken where its own separator is.
      const std::size_t cut = breakInside(word, width > used ? width - used : 1);
      lines.back() += word.substr(0, cut);
      word.erase(0, cut);
      lines.push_back(under);
      used = under.size();
    }
  }
  std::string joined;
  for (const std::string& one : lines) {
    if (!joined.empty()) joined += '\n';
    joined += replaceAll(one, " ", noBreakSpace);
  }
  return joined;
}

}  // namespace

std::string boxLayout(const std::string& text, std::size_t width) {
  if (width == 0) return text;
  std::string laid;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (start > 0) laid += '\n';
    // Headlines and headings are paragraphs of their own: the box may wrap them.
    laid += line.compare(0, 1, " ") == 0 && line.find_first_not_of(' ') != std::string::npos ? wrappedItem(line, width)
                                                                                              : line;
    start = end + 1;
  }
  return laid;
}
