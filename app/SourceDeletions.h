// The deletions of a move ("Delete source files"), held back until deleting
// can lose nothing:
//
// - Durable first. A source goes only once its copy is flushed: FlushFileBuffers
//   returns when that file's data are on stable storage, so a power cut can
//   never leave a deleted source whose copy was still only in memory. Copies
//   are collected in batches, the whole batch is flushed, and only then are
//   its sources deleted, in order. A flush waits for the disk: one after
//   every copy would hold up every file, while the flushes of a batch come
//   when much of its copies' data has been written already.
// - Unchanged. A source is deleted only when it is still the file that was
//   copied: the same identity, size, time of last write and change time as
//   just before its copy started. Otherwise another program saved it
//   meanwhile (even one that set the time of last write back), and it stays.
// - Same-name files together. Files whose targets share a name (c\y.txt and
//   c.y.txt flattened with ".") lose their sources only once all of them were
//   copied, and the first of them last: a job that was killed and is run
//   again then meets the same clash and numbers the same way, instead of
//   writing the second file over the first one's only copy.
// - The copy that was placed. Each copy is known by the stamp it had when it
//   was placed (an identity no later file shares, its size and times): the
//   flush opens it by name and flushes it only when the name still reaches
//   that file, and right before its own source goes the name is looked at
//   once more through a handle held across the deletion. A copy that another
//   program replaced or removed up to that look keeps its source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/ListedFile.h"

class SourceDeletions {
 public:
  // `sortedTargetKeys` are the keys of every listed file's plain target name
  // (TargetRule::keyOf), sorted; files whose keys are the same form a group.
  // What becomes of each source is said in its listed file's `source` and
  // `error`; the files are held by address, so the list must not change
  // from the first `done` to the end of `finish`.
  explicit SourceDeletions(const std::vector<std::uint64_t>& sortedTargetKeys);
  // Stamps the file's source, just before its copy starts: a change made
  // while it is copied then keeps it.
  static void stampSource(ListedFile& file);
  // The file is done, as its fate says. A copy's identity is read here, the
  // moment it is in place, and the file joins the batch, keeping its flight
  // until its source is deleted or kept; any other file settles at once.
  // Answers whether to flush now: true when that fills the batch.
  bool flushDueAfter(ListedFile& file);
  // Whether the batch holds copies that a flush would make durable.
  bool holdsCopies() const { return batchCount > 0; }
  // How many copies a flush now would write to disk.
  std::size_t copiesHeld() const { return batchCount; }
  // Flushes the batch's copies and deletes their sources.
  void flush();
  // Flushes and deletes whatever is pending; files of a group not all of
  // whose members were reached keep their sources.
  void finish();

  // A batch ends at this many files, bytes or milliseconds, whichever first.
  static constexpr std::size_t batchFiles = 4096;
  static constexpr ULONGLONG batchBytes = 256ull << 20;
  static constexpr DWORD batchMilliseconds = 5000;
  // At most this many copies are open at once for flushing.
  static constexpr std::size_t flushSlice = 256;

 private:
  // Deleted in order; when `chained`, the last only if all before it went.
  struct Unit {
    std::vector<ListedFile*> files;
    bool chained = false;
  };
  struct Group {
    std::size_t remaining = 0;
    bool allCopied = true;
    std::vector<ListedFile*> members;
  };

  static void notePlaced(ListedFile::Flight& copy);
  void completeGroup(std::uint64_t key, Group& group);
  void add(Unit unit);
  static HANDLE openCopy(ListedFile& file);
  void flushCopies();
  static void flushOpened(std::vector<std::pair<ListedFile*, HANDLE>>& opened);
  void deleteUnit(const Unit& unit);
  static void notFlushed(ListedFile& file, bool replaced, DWORD error);
  static void keepUnflushed(ListedFile& file);
  static bool isUnchanged(const ListedFile& file);
  bool deleteSource(ListedFile& file);
  static void keep(ListedFile& file, ListedFile::Source why, DWORD error);

  std::unordered_map<std::uint64_t, Group> groups;
  std::vector<Unit> batch;
  std::size_t batchCount = 0;
  ULONGLONG batchSize = 0;
  DWORD batchStart = 0;
  // The source folder's final name: empty until the first deletion, or when it cannot be read.
  std::string startFolder;
};
