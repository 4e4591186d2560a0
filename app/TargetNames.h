// Which targets of one copy job may not be written over, and the numbered
// names ("stem (2).ext") that a file goes to instead.
//
// A target is taken when the file under its name is one this job wrote, or
// one of the job's own sources, whatever path reaches it: a link or a mount of
// the source inside the destination, another spelling, another case. Files
// are told apart by identity (volume and file index), never by the text of
// their names, so no spelling can make a source look free.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/FileStamp.h"

class TargetNames {
 public:
  // The job's sources, relative to the current directory. Their identities
  // are read the first time a target already exists: a job into a fresh
  // destination never needs them.
  void rememberSources(const std::vector<std::string>& sources);
  // The plain target name of the listed file with the index.
  void nameTargetsBy(std::function<std::string(std::size_t)> plainTarget);
  // The destination (`folder`, which begins every target) held nothing when
  // the copying began: a target can then be taken only by a file this job
  // wrote, so a name the job has not written is free without a look at the
  // disk. Names are compared as text with ASCII case folded, so only names
  // that no other text can reach take this way: below the folder, ASCII
  // only, no empty, "." or ".." part, no part ending in a dot or a space,
  // no ':' (a stream) and no '~' (Windows may read it as another file's short
  // name). Any other name is looked at on disk, and once the job wrote
  // one, every later name is. `files` is how many names the job may write.
  void startFromEmptyDestination(const std::string& folder, std::size_t files);
  // What stands under a target name, as far as the job must care.
  enum class Occupant {
    none,     // nothing, nothing that can be opened, or not looked at (see above)
    foreign,  // a file from before the job, which its copy replaces
    ours,     // a file this job wrote or one of its sources: never replaced
  };
  Occupant occupantOf(const std::string& target);
  // True when the name may not be written over.
  bool isTaken(const std::string& target) { return occupantOf(target) == Occupant::ours; }
  // The destination is not as the job found it: a name it judged free
  // without a look was taken when the copy was placed. Every later name is
  // looked at.
  void stopAssumingEmpty() { fromEmpty = false; }
  // Whether the name is the plain target of a listed file, compared as a
  // file system that ignores case compares it. A numbered name never takes
  // such a name: its own file may still come, in this run or the next.
  bool isPlainTarget(const std::string& name);
  // Notes the file just written for the listed file with the index, under
  // its plain target name or another. Like the sources, the identities of
  // what the job wrote are only read once a target already exists: until
  // then the job has met none of its own files, and a fresh destination
  // costs no look-up a file. A file of the job's that another program
  // replaced before that only counts as the job's too, which makes a later
  // file of the same name take a numbered name rather than replace it.
  void remember(std::size_t index, const std::string& target, bool plain);

  // Whether the name reaches one of the job's sources, looked at on disk
  // whatever the destination was.
  bool isSource(const std::string& name);

  // Whether the two names reach one existing file.
  static bool sameFile(const std::string& first, const std::string& second);
  // True when there is a file or folder under the name.
  static bool exists(const std::string& path);
  // The path with " (number)" before the last dot of its final name, or at the
  // end of that name when it has no dot past its first character.
  static std::string numbered(const std::string& path, int number);

 private:
  // The written names as ASCII-folded hashes, in a table with open
  // addressing sized once for the job; 0 marks a free slot.
  class NameKeys {
   public:
    void reserve(std::size_t count);
    // False when the table is full.
    bool insert(std::uint64_t key);
    bool contains(std::uint64_t key) const;

   private:
    std::vector<std::uint64_t> slots;
    std::size_t used = 0;
  };
  // The key of a name that only its own text reaches, or false.
  bool keyOf(const std::string& target, std::uint64_t& key) const;

  static std::uint64_t foldedHash(const std::string& name);
  void readSourceIdentities();
  void readWrittenIdentities();
  void insertIdentity(const std::string& target);

  const std::vector<std::string>* sourceNames = nullptr;
  bool sourcesRead = false;
  std::function<std::string(std::size_t)> plainTargetOf;
  // What was written while the identities were not read yet.
  bool writtenRead = false;
  std::vector<std::uint32_t> writtenPlain;
  std::vector<std::string> writtenOther;
  // Hashes of every listed file's plain target, sorted; made the first time
  // a numbered name is needed.
  std::vector<std::uint64_t> plainTargets;
  bool plainTargetsMade = false;
  bool fromEmpty = false;
  std::string emptyFolder;
  NameKeys writtenNames;
  std::unordered_set<FileIdentity, FileIdentityHash> sources;
  std::unordered_set<FileIdentity, FileIdentityHash> written;
};
