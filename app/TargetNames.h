// Which targets of one copy job may not be written over, and the numbered
// names ("stem (2).ext") that a file goes to instead.
//
// A target is taken when the file under its name is one this job wrote, or
// one of the job's own sources, whatever path reaches it: a link or a mount of
// the source inside the destination, another spelling, another case. Files
// are told apart by identity (volume and file index), never by the text of
// their names, so no spelling can make a source look free. The names the job
// wrote are also known by their spelling as a case-blind file system folds
// it: there another spelling of such a name is that very file, though it may
// show a file index of its own (exFAT through FUSE gives each spelling one),
// so it is never taken for a file from before the job and written over.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/FileStamp.h"
#include "app/ListedFile.h"

// The one step of every key a name is known by: FNV-1a over the name with
// ASCII letters in one case and either slash as a backslash, as a file system
// that ignores case compares names. A key made in parts equals the key of
// the whole text.
class FoldedHash {
 public:
  void add(char c) {
    auto ch = static_cast<unsigned char>(c == '/' ? '\\' : c);
    value = (value ^ (ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch)) * 1099511628211ULL;
  }
  void add(const std::string& text) {
    for (char c : text) add(c);
  }
  std::uint64_t key() const { return value; }

 private:
  std::uint64_t value = 14695981039346656037ULL;
};

// How a listed file's path becomes its target name: the destination folder,
// then the path with each backslash replaced by the separator. A separator
// that holds a slash or a backslash re-creates the tree (as backslashes).
class TargetRule {
 public:
  // `folder` ends with a backslash.
  TargetRule(std::string folder, std::string separator);
  std::string targetOf(const std::string& relative) const;
  // foldedHash(targetOf(relative)), without making the name.
  std::uint64_t keyOf(const std::string& relative) const;
  // The key of a name as a file system that ignores case compares it.
  static std::uint64_t foldedHash(const std::string& name);
  // foldedHash(name), with the folder's part hashed once for the job.
  std::uint64_t keyOfName(const std::string& name) const;
  // The hash of the folder, for a key that goes on below it.
  const FoldedHash& belowFolder() const { return folderHash; }
  // True when targets lie in folders below the destination.
  bool makesFolders() const { return folders; }
  const std::string& folder() const { return destination; }

 private:
  bool holds(const std::string& name) const {
    return name.size() > destination.size() && name.compare(0, destination.size(), destination) == 0;
  }

  std::string destination;
  std::string separator;
  bool folders = false;
  FoldedHash folderHash;
};

class TargetNames {
 public:
  explicit TargetNames(TargetRule rule) : naming(std::move(rule)) {}
  const TargetRule& rule() const { return naming; }
  // The job's listed files, fixed once the listing is done: their sources,
  // and the copies placed for them, are the job's own. Bound before the
  // first look-up.
  void bind(const ListedFiles& files) { listed = &files; }

  // The destination (the rule's folder, which begins every target) held
  // nothing when the copying began: a target can then be taken only by a
  // file this job wrote, so a name the job has not written is free without a
  // look at the disk. Names are compared as text with ASCII case folded, so
  // only names that no other text can reach take this way: below the folder,
  // ASCII only, no empty, "." or ".." part, no part ending in a dot or a
  // space, no ':' (a stream) and no '~' (Windows may read it as another
  // file's short name). Any other name is looked at on disk, and once the
  // job wrote one, every later name is. `files` is how many names the job may write.
  void startFromEmptyDestination(std::size_t files);
  // Makes room for the folded keys of the names the job writes; `files` is
  // how many it may write. Without it, names are known by identity alone.
  void expectNames(std::size_t files);
  // What stands under a target name.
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
  // The keys (TargetRule::keyOf) of every listed file's plain target, sorted.
  const std::vector<std::uint64_t>& plainTargetKeys();
  // Notes the copy just placed for the file, under its flight's `placedAs`:
  // its plain target when its fate is `placed`. The identities of what the
  // job wrote are only read once a target already exists: until then the
  // job has met none of its own files, and a fresh destination costs no
  // look-up a file. A file of the job's that another program replaced before
  // that only counts as the job's too, which makes a later file of the same
  // name take a numbered name rather than replace it.
  void remember(const ListedFile& file);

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
  // The key of a name that only its own text reaches, or false.
  bool keyOf(const std::string& target, std::uint64_t& key) const;
  // The identities are read from the disk the first time they are needed.
  const std::unordered_set<FileIdentity, FileIdentityHash>& sourceIdentities();
  const std::unordered_set<FileIdentity, FileIdentityHash>& writtenIdentities();
  void insertIdentity(const std::string& target);

  TargetRule naming;
  const ListedFiles* listed = nullptr;
  bool sourcesRead = false;
  std::unordered_set<FileIdentity, FileIdentityHash> sources;
  // The copies placed under numbered names while the identities were not read yet.
  bool writtenRead = false;
  std::vector<std::string> writtenNumbered;
  std::unordered_set<FileIdentity, FileIdentityHash> written;
  // Made the first time a numbered name is needed.
  std::vector<std::uint64_t> plainKeys;
  bool plainKeysMade = false;
  // Keys of the names the job wrote, in a table with open addressing sized
  // once for the job (0 marks a free slot, so a key is kept with its lowest
  // bit set): 16 to 32 bytes a file, less than a set of nodes takes.
  class NameKeys {
   public:
    void reserve(std::size_t count);
    bool reserved() const { return !slots.empty(); }
    // False when the table is full.
    bool insert(std::uint64_t key);
    bool contains(std::uint64_t key) const;

   private:
    std::vector<std::uint64_t> slots;
    std::size_t used = 0;
  };
  bool fromEmpty = false;
  NameKeys writtenNames;
};
