/*
 * Turns a finished job's list into its report. accountOf moves the job's own strings out of `end`,
 * copies the lister's side lists with the source folder put in front of each path, and passes each
 * listed file to addFile, which sorts it by fate. The lister is only read.
 */
#include "app/JobAccount.h"

#include <utility>

#include "app/NotCopiedReason.h"
#include "app/TargetPathCheck.h"

namespace {

// Most files went as asked: only the ones the account names have their paths put together.
void addFile(const ListedFile& file, const std::string& prefix, JobReport& account) {
  const auto shown = [&] { return prefix + file.relative; };
  switch (file.fate) {
    case ListedFile::Fate::outside:
      account.notCopied.push_back({shown(), ERROR_TARGET_OUTSIDE_DESTINATION});
      return;
    case ListedFile::Fate::notCopied:
      account.notCopied.push_back({shown(), file.error});
      return;
    case ListedFile::Fate::placedNumbered:
      // The numbered name is read through `flight`, which must still be set for this fate.
      account.renamed.push_back({shown(), file.flight->placedAs});
      break;
    case ListedFile::Fate::waiting:
      // A file still waiting counts in `listed` but appears in no other list or count.
      return;
    case ListedFile::Fate::placed:
    case ListedFile::Fate::inPlace:
      break;
  }
  ++account.copied;
  if (file.source == ListedFile::Source::deleted) {
    ++account.deleted;
  } else if (file.source > ListedFile::Source::deleted) {
    // Relies on the order of Source: values after `deleted` are reported as kept with their error,
    // values before it add nothing.
    account.kept.push_back({shown(), file.source, file.error});
  }
}

}  // namespace

JobReport accountOf(const FileLister& lister, JobEnd end) {
  JobReport account;
  account.mask = std::move(end.mask);
  account.sourceFolder = std::move(end.sourceFolder);
  account.destinationFolder = std::move(end.destinationFolder);
  account.deleteSources = end.deleteSources;
  account.cancelled = end.cancelled;
  account.finishedAnyway = end.finishedAnyway;
  account.strayTemporaries = std::move(end.strayTemporaries);
  const std::string& prefix = account.sourceFolder;
  // Entries that are no files count too: 5 files and 2 such entries give 7.
  account.listed = lister.files.size() + lister.notFiles.size();
  for (const std::string& entry : lister.notFiles) account.notCopied.push_back({prefix + entry, ERROR_SOURCE_NOT_A_FILE});
  for (const ListedFile& file : lister.files) addFile(file, prefix, account);
  for (const FileLister::Skipped& folder : lister.skipped) account.skippedFolders.push_back({prefix + folder.folder, folder.error});
  for (const std::string& link : lister.linksNotFollowed) account.linksNotFollowed.push_back(prefix + link);
  for (const std::string& entry : lister.leftOut) account.leftOut.push_back(prefix + entry);
  return account;
}
