// A job's temporaries apart from the one copy that fills and places each:
// their names, the job's own folder for them, and the removal of what killed
// jobs left behind.
//
// A job's temporaries are made in a folder of the job's own in the
// destination, "~kelvane-<process id>.tmp" (or, where that name is taken,
// "~kelvane-<process id>-<number>.tmp": the job makes its folder itself and
// never writes into one it finds), and named
// "~kelvane-<process id>-<number>.tmp", all in lowercase hex without leading
// zeros. A folder that holds one name at a time is what keeps the copies
// cheap where the file system reads a whole folder for every new name (Wine
// searches without regard to case): a temporary beside the target would pay
// for every copy already there, twice. A target that the move cannot reach
// from the job's folder (another volume mounted in the destination) gets
// its temporary beside it, in the target's folder.
//
// A later job removes only a file of exactly such a name whose process no
// longer runs, and which is none of the job's own sources, in a folder it
// writes into or in such a job's folder there, and that folder once empty: a
// user's file or folder that looks alike, and a job that is still writing
// into the folder, keep theirs.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class PlacedCopy;

// A new name for a temporary of this process in `folder` (ending in a
// separator), never the same twice in the process.
std::string newTemporaryIn(const std::string& folder);

// Where the temporaries of one job go: its folder in the destination, made
// at the first copy that needs one (so that the job's look at the
// destination sees it as the user left it), removed by close() when empty.
// Where it cannot be made, each temporary goes beside its target.
class JobFolder {
 public:
  // `destinationFolder` ends in a separator.
  explicit JobFolder(std::string destinationFolder) : destination(std::move(destinationFolder)) {}
  JobFolder(const JobFolder&) = delete;
  JobFolder& operator=(const JobFolder&) = delete;
  ~JobFolder() { close(); }
  // Removes the folder if this made it and nothing is left in it.
  void close();

 private:
  friend class PlacedCopy;
  // The folder, ending in a separator, for a temporary of `target`'s copy;
  // empty for one beside the target.
  std::string folderFor(const std::string& target);
  // The target's folder lies where no move from the job's folder reaches.
  void unreachable(const std::string& target);

  std::string destination;
  std::string folder;  // made by this job at the first copy; never one found there
  bool tried = false;
  bool made = false;
  std::unordered_set<std::string> elsewhere;  // target folders on other volumes
};

class StaleTemporaries {
 public:
  // Deletes the temporaries that ended processes left in the folder (empty,
  // or ending in a separator), beside the files or in their jobs' folders
  // there, and such a folder once empty. `isListedSource` is asked about
  // each one before it goes (by its path: the folder, a job's folder if it is
  // in one, and its name) and keeps it when true; a folder without such
  // leftovers never asks it.
  static void remove(const std::string& folder, const std::function<bool(const std::string& path)>& isListedSource);

  // The temporaries of the platform's own copy (platformCopyTemporaryPrefix)
  // of processes no longer running in the folder (ending in a separator),
  // where its file system keeps no extended attributes: the platform cannot
  // prove them its own and leaves them, so the user is told. Appends their paths.
  static void addUnproven(const std::string& folder, std::vector<std::string>& paths);
  // Whether the folder's file system keeps extended attributes, which prove
  // the platform's temporaries; true where that cannot be asked.
  static bool provesTemporaries(const std::string& folder);
};
