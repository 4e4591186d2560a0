// One copy that never shows a partial file under its final name. Where the
// platform's own copy places only whole files, it is made straight under the
// name. Elsewhere the bytes go to a temporary name, and only the complete
// copy is moved under the final name; a temporary that a killed job left
// behind is removed by a later job that writes into the same folder.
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

#include "app/FileStamp.h"
#include "platform/win32.h"

class PlacedCopy {
 public:
  // Where the temporaries of one job go: its folder in the destination, made
  // at the first copy that needs one (so that the job's look at the
  // destination sees it as the user left it), removed by close() when empty.
  // Where it cannot be made, each temporary goes beside its target.
  class Temporaries {
   public:
    // `destinationFolder` ends in a separator.
    explicit Temporaries(std::string destinationFolder) : destination(std::move(destinationFolder)) {}
    Temporaries(const Temporaries&) = delete;
    Temporaries& operator=(const Temporaries&) = delete;
    ~Temporaries() { close(); }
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

  // Told during a copy of the bytes how many of them are copied, and of how
  // many: from the copy's start (0 of them) to its end (all of them).
  using Progress = std::function<void(ULONGLONG copied, ULONGLONG total)>;

  // With `writeThrough`, placing a temporary returns only once the new name
  // is on disk (a move deletes sources, and a name that a power cut could
  // take back would leave neither copy nor source). `progress` hears of every
  // copy of the bytes, wherever the platform makes it; without it the copy
  // is the platform's plain one. Without `temporaries` each temporary goes
  // beside its target.
  explicit PlacedCopy(bool writeThrough = false, Progress progress = {}, Temporaries* temporaries = nullptr)
      : durable(writeThrough), told(std::move(progress)), job(temporaries) {}
  PlacedCopy(const PlacedCopy&) = delete;
  PlacedCopy& operator=(const PlacedCopy&) = delete;
  // Removes the temporary unless it was placed.
  ~PlacedCopy();

  // Copies the source to a new temporary in the job's folder or beside
  // `target` (or, where the platform's copy is whole by itself, only notes
  // the source). False with the last error of the copy.
  bool fill(const std::string& source, const std::string& target);
  // Moves the filled temporary under the name: replacing a file there, or
  // failing with ERROR_ALREADY_EXISTS (or ERROR_FILE_EXISTS) when one exists
  // and `replace` is false, in which case the temporary stays for another name.
  // A read-only file is never replaced: ERROR_ACCESS_DENIED, as CopyFileA.
  // A target on another volume than the job's folder is copied once more,
  // to a temporary beside it, and placed from there.
  bool place(const std::string& target, bool replace);

  // Deletes the temporaries that ended processes left in the folder (empty,
  // or ending in a separator), beside the files or in their jobs' folders
  // there, and such a folder once empty. `isListedSource` is asked about
  // each one before it goes (by its path: the folder, a job's folder if it is
  // in one, and its name) and keeps it when true; a folder without such
  // leftovers never asks it.
  static void removeStale(const std::string& folder,
                          const std::function<bool(const std::string& path)>& isListedSource);

  // The temporaries of the platform's own copy (platformCopyTemporaryPrefix)
  // of processes no longer running in the folder (ending in a separator),
  // where its file system keeps no extended attributes: the platform cannot
  // prove them its own and leaves them, so the user is told. Appends their paths.
  static void addUnproven(const std::string& folder, std::vector<std::string>& paths);
  // Whether the folder's file system keeps extended attributes, which prove
  // the platform's temporaries; true where that cannot be asked.
  static bool provesTemporaries(const std::string& folder);

 private:
  bool copy(const std::string& target, bool failIfExists) const;
  // A new temporary in `folder` (ending in a separator) filled with the source's bytes.
  bool fillIn(const std::string& folder);
  // Makes the temporary `name`, writes the source's bytes, time and
  // attributes into it, and holds it through `held`.
  bool write(const std::string& name);
  // Whether the file under `name` is the one `held` wrote, unchanged; false
  // with ERROR_COPY_NOT_OURS when another file is there.
  bool holdsOwn(const std::string& name) const;
  bool move(const std::string& target, bool replace);
  // Removes the held temporary, and lets go of it.
  void discard();
  // Lets go of the held file, wherever it is now.
  void release();

  // Where the platform's own copy never shows a partial file under the name,
  // no temporary is needed.
  static constexpr bool copyFileIsWhole = platformCopyFileIsWhole;

  bool durable;
  Progress told;
  std::string source;
  Temporaries* job;
  std::string temporary;
  HANDLE held = INVALID_HANDLE_VALUE;  // the temporary, once written, until its move
  FileStamp stamp;                     // what `held` reported once it was written
  bool readOnly = false;               // `held` took the source's read-only attribute
  bool apart = false;                  // the temporary is in the job's folder
};
