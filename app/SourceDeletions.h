// The deletions of a move ("Delete source files"), held back until deleting
// can lose nothing:
//
// - Durable first. Copies are collected in batches; at the end of a batch
//   every copy is flushed to stable storage (FlushFileBuffers), and only then
//   are the batch's sources deleted, in order. One flush covers the many small
//   copies of a batch where the file system can, so a move costs little more
//   than a copy, and a power cut can never leave a deleted source whose copy
//   was still only in memory.
// - Unchanged. A source is deleted only when it is still the file that was
//   copied: the same identity, size and time of last write as just before its
//   copy started. Otherwise another program saved it meanwhile, and it stays.
// - Same-name files together. Files whose targets share a name (c\y.txt and
//   c.y.txt flattened with ".") lose their sources only once all of them were
//   copied, and the first of them last: a job that was killed and is run
//   again then meets the same clash and numbers the same way, instead of
//   writing the second file over the first one's only copy.
// - The copy that was placed. Each copy is known by the identity it had when
//   it was placed: the flush opens it by name and flushes it only when the
//   name still reaches that file, and its source goes only when the name
//   reaches it still after the flush. A copy that another program replaced
//   or removed meanwhile keeps its source.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/FileStamp.h"
#include "app/JobReport.h"

class SourceDeletions {
 public:
  struct Copied {
    std::string source;  // relative to the current directory
    std::string shown;   // as the dialog showed it
    std::string target;  // where the copy was placed
    FileStamp before;    // the source just before its copy started
    bool stamped;
    ULONGLONG size;
    FileIdentity placed;  // the copy, as it was placed
    bool placedKnown;     // false: the name reached another file already then
  };

  explicit SourceDeletions(JobReport& report);

  // The target name of each of the job's `count` files, by list index,
  // folded as the file system may fold them; names that occur more than once
  // form groups.
  void planGroups(std::size_t count, const std::function<std::string(std::size_t)>& targetKeyOf);
  // One file of the list is done: its copy is in place, or it failed.
  void copied(std::size_t index, Copied file);
  void notCopied(std::size_t index);
  // The file is its own target, already where the job would put it: there
  // is nothing to copy and, above all, nothing to delete.
  void inPlace(std::size_t index);
  // Flushes and deletes whatever is pending; files of a group not all of
  // whose members were reached keep their sources.
  void finish();

  // Told as a batch that holds copies starts its flush (true) and, where the
  // job goes on after it, once its sources are dealt with (false); the flush
  // of finish is the job's last step and has no end to tell.
  std::function<void(bool flushing)> onFlush;

  // A batch ends at this many files, bytes or milliseconds, whichever first.
  static constexpr std::size_t batchFiles = 4096;
  static constexpr ULONGLONG batchBytes = 256ull << 20;
  static constexpr DWORD batchMilliseconds = 5000;
  // At most this many copies are open at once for flushing.
  static constexpr std::size_t flushSlice = 256;

 private:
  // Deleted in order; when `chained`, the last only if all before it went.
  struct Unit {
    std::vector<Copied> files;
    bool chained = false;
  };
  struct Group {
    std::size_t remaining = 0;
    bool allCopied = true;
    std::vector<Copied> members;
  };

  void completeGroup(std::size_t key, Group& group);
  void countDone(std::size_t index, bool copied);
  void add(Unit unit);
  // What the flush made of one copy.
  struct Flushed {
    enum { durable, failed, replaced } outcome = failed;
    DWORD error = 0;
  };
  static HANDLE openCopy(const Copied& copy, Flushed& flushed);
  static bool stillPlaced(const Copied& copy);
  void flushBatch(bool last);
  // What became of each copy of the batch, in order.
  std::vector<Flushed> flushCopies() const;
  void deleteUnit(Unit& unit, const std::vector<Flushed>& flushed, std::size_t& at);
  static bool isUnchanged(const Copied& file);
  bool deleteSource(const Copied& file);
  void keep(const Copied& file, JobReport::KeptBecause why, DWORD error);

  JobReport& report;
  std::unordered_map<std::size_t, std::size_t> groupOf;  // list index -> key
  std::unordered_map<std::size_t, Group> groups;
  std::vector<Unit> batch;
  std::size_t batchCount = 0;
  ULONGLONG batchSize = 0;
  DWORD batchStart = 0;
  // The source folder's final name: empty until the first deletion, or when it cannot be read.
  std::string startFolder;
};
