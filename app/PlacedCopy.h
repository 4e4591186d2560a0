// One copy that never shows a partial file under its final name. Where the
// platform's own copy places only whole files, it is made straight under the
// name. Elsewhere the bytes go to a temporary name, and only the complete
// copy is moved under the final name.
//
// Where the temporaries go, their names, and the removal of what killed jobs
// left: app/Temporaries.h.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/FileStamp.h"
#include "app/Temporaries.h"
#include "platform/win32.h"

class PlacedCopy {
 public:
  // Where the temporaries of one job go.
  using Temporaries = JobFolder;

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
