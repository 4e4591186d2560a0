/* The least a copy job must do, with no user interface: walk the source with
 * getdents (readdir), open each file, create its target with O_CREAT|O_EXCL,
 * copy_file_range the bytes, futimens the time of last write. With "." the
 * relative path becomes the name (a/b/c.txt -> a.b.c.txt); with "/" the
 * folders are made as the walk meets them. The yardstick of bench_copy_speed.
 *
 * With "unnamed" as a fourth word, each copy is what CopyFileA makes of it
 * (platform/posix/kernel32/CopyFile.cpp), and no more: written into an
 * unnamed file (O_TMPFILE) made with the source's permission bits, given
 * those bits again where the file-creation mask took some away, given the
 * source's time of last write, and linked to its name once complete, so that
 * no partial file ever shows under a final name. The price of that guarantee
 * and of keeping times and modes.
 *
 * With "move", each file is copied as with "unnamed", then one syncfs puts
 * every copy on stable storage, and then each source is unlinked: the least
 * a move must do to lose nothing at a power cut.
 *
 * With "checked", the move makes the checks a move must make so that it
 * deletes no source that changed and none whose copy is not the one placed:
 * the source's stamp (identity, size, time of last write) before its copy,
 * the copy's after it is placed and again after the sync, and the source
 * name's before the unlink, one statx each; a source whose stamps differ, or
 * whose copy changed, stays.
 *
 * With "protocol", each copy is made as with "unnamed" while a second thread
 * plays the progress dialog: the walk hands it four messages a file, each
 * waiting for its answer as a synchronous send does (the caption, the source
 * and the target before the copy, each a text the receiver stores; the bar's
 * position after it). Both sides wait as the message layer does: the sender
 * spins up to 50 us for its answer, the receiver up to 4 us for its next
 * message, and each then sleeps on a condition variable until woken. The
 * least the job's design costs on top of the copies. The environment's
 * FLOOR_RECEIVER_SPIN_US and FLOOR_SENDER_SPIN_US change the two budgets, to
 * show what a longer or shorter spin trades between wall and CPU time.
 *
 *   copy_floor source destination separator [unnamed|move|checked|protocol]
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static int tree;
static int unnamed;
static int moving;
static int checked;
static int protocol;
static mode_t creationMask;

/* What a move compares: a file's identity, size and time of last write. */
struct Stamp {
  unsigned long long device;
  unsigned long long inode;
  unsigned long long size;
  long long seconds;
  unsigned nanoseconds;
};

static int stampOf(int folder, const char *name, struct Stamp *stamp) {
  struct statx status;
  if (statx(folder, name, AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_SIZE | STATX_MTIME, &status) != 0) return -1;
  stamp->device = ((unsigned long long)status.stx_dev_major << 32) | status.stx_dev_minor;
  stamp->inode = status.stx_ino;
  stamp->size = status.stx_size;
  stamp->seconds = status.stx_mtime.tv_sec;
  stamp->nanoseconds = status.stx_mtime.tv_nsec;
  return 0;
}

static int sameStamp(const struct Stamp *a, const struct Stamp *b) {
  return a->device == b->device && a->inode == b->inode && a->size == b->size && a->seconds == b->seconds &&
         a->nanoseconds == b->nanoseconds;
}

/* The sources a move unlinks once its copies are on stable storage: each by
 * its folder, held open, and its name; for the checks, its copy by folder
 * and name too, and the stamps taken so far. */
struct Source {
  int folder;
  char *name;
  int targetFolder;
  char *targetName;
  struct Stamp source;
  struct Stamp copy;
};
static struct Source *sources;
static size_t sourceCount;
static size_t sourceRoom;

static struct Source *remember(int folder, const char *name) {
  if (sourceCount == sourceRoom) {
    sourceRoom = sourceRoom == 0 ? 4096 : sourceRoom * 2;
    sources = realloc(sources, sourceRoom * sizeof *sources);
    if (sources == NULL) return NULL;
  }
  struct Source *source = &sources[sourceCount];
  memset(source, 0, sizeof *source);
  source->folder = folder;
  source->name = strdup(name);
  if (source->name == NULL) return NULL;
  ++sourceCount;
  return source;
}

/* The dialog thread of "protocol" and the one message at a time it is sent.
 * The counters move only under the lock; the spins read them without it. */
enum { captionText, sourceText, targetText, textCount };
static struct {
  pthread_mutex_t lock;
  pthread_cond_t toReceiver;
  pthread_cond_t toSender;
  atomic_uint sent;
  atomic_uint answered;
  int receiverAsleep;
  int senderAsleep;
  int ended;
  int kind; /* a text's index, or textCount for the bar */
  const char *text;
  unsigned position;
} channel = {.lock = PTHREAD_MUTEX_INITIALIZER, .toReceiver = PTHREAD_COND_INITIALIZER, .toSender = PTHREAD_COND_INITIALIZER};
static char held[textCount][8192];
static long long receiverSpin = 4000; /* ns */
static long long senderSpin = 50000;
static unsigned barPosition;

static long long nowNanoseconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000000000 + now.tv_nsec;
}

/* Whether the counter left `from` within the budget, watched without sleeping. */
static int spinWhileAt(atomic_uint *counter, unsigned from, long long budgetNanoseconds) {
  const long long deadline = nowNanoseconds() + budgetNanoseconds;
  for (;;) {
    for (int i = 0; i < 16; ++i) {
      if (atomic_load_explicit(counter, memory_order_acquire) != from) return 1;
      __builtin_ia32_pause();
    }
    if (nowNanoseconds() >= deadline) return atomic_load_explicit(counter, memory_order_acquire) != from;
  }
}

static void *receive(void *unused) {
  (void)unused;
  unsigned seen = 0;
  for (;;) {
    if (!spinWhileAt(&channel.sent, seen, receiverSpin)) {
      pthread_mutex_lock(&channel.lock);
      while (atomic_load(&channel.sent) == seen && !channel.ended) {
        channel.receiverAsleep = 1;
        pthread_cond_wait(&channel.toReceiver, &channel.lock);
        channel.receiverAsleep = 0;
      }
      const int ended = channel.ended && atomic_load(&channel.sent) == seen;
      pthread_mutex_unlock(&channel.lock);
      if (ended) return NULL;
    }
    if (channel.kind == textCount) {
      barPosition = channel.position;
    } else {
      strncpy(held[channel.kind], channel.text, sizeof held[0] - 1);
    }
    ++seen;
    pthread_mutex_lock(&channel.lock);
    atomic_store_explicit(&channel.answered, seen, memory_order_release);
    if (channel.senderAsleep) pthread_cond_signal(&channel.toSender);
    pthread_mutex_unlock(&channel.lock);
  }
}

/* One synchronous send: returns once the receiver has handled it. */
static void sendMessage(int kind, const char *text, unsigned position) {
  pthread_mutex_lock(&channel.lock);
  channel.kind = kind;
  channel.text = text;
  channel.position = position;
  const unsigned number = atomic_load(&channel.sent) + 1;
  atomic_store_explicit(&channel.sent, number, memory_order_release);
  if (channel.receiverAsleep) pthread_cond_signal(&channel.toReceiver);
  pthread_mutex_unlock(&channel.lock);
  if (spinWhileAt(&channel.answered, number - 1, senderSpin)) return;
  pthread_mutex_lock(&channel.lock);
  while (atomic_load(&channel.answered) != number) {
    channel.senderAsleep = 1;
    pthread_cond_wait(&channel.toSender, &channel.lock);
    channel.senderAsleep = 0;
  }
  pthread_mutex_unlock(&channel.lock);
}

static void endReceiving(pthread_t receiver) {
  pthread_mutex_lock(&channel.lock);
  channel.ended = 1;
  pthread_cond_signal(&channel.toReceiver);
  pthread_mutex_unlock(&channel.lock);
  pthread_join(receiver, NULL);
}

static unsigned filesCopied;

static int copyOne(int folder, const char *name, int targetFolder, const char *targetName) {
  if (protocol) {
    sendMessage(captionText, name, 0);
    sendMessage(sourceText, name, 0);
    sendMessage(targetText, targetName, 0);
  }
  struct Source *remembered = NULL;
  if (moving) {
    remembered = remember(folder, name);
    if (remembered == NULL) return -1;
  }
  if (checked) {
    remembered->targetFolder = targetFolder;
    remembered->targetName = strdup(targetName);
    if (remembered->targetName == NULL || stampOf(folder, name, &remembered->source) != 0) return -1;
  }
  int in = openat(folder, name, O_RDONLY | O_CLOEXEC);
  if (in < 0) return -1;
  struct stat status;
  if (fstat(in, &status) != 0) return -1;
  const mode_t mode = status.st_mode & 0777;
  int out = unnamed ? openat(targetFolder, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, mode)
                    : openat(targetFolder, targetName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (out < 0) return -1;
  for (;;) {
    ssize_t n = copy_file_range(in, NULL, out, NULL, 1 << 30, 0);
    if (n == 0) break;
    if (n < 0) return -1;
  }
  if (unnamed && (mode & ~creationMask) != mode && fchmod(out, mode) != 0) return -1;
  const struct timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
  if (futimens(out, times) != 0) return -1;
  if (unnamed && linkat(out, "", targetFolder, targetName, AT_EMPTY_PATH) != 0) return -1;
  close(out);
  close(in);
  if (checked && stampOf(targetFolder, targetName, &remembered->copy) != 0) return -1;
  if (protocol) sendMessage(textCount, NULL, ++filesCopied);
  return 0;
}

/* prefix: the flattened relative folder ("a.b." or ""), for "."; targetFolder for "/". */
static int walk(int folder, const char *prefix, int targetFolder) {
  /* A move unlinks from this folder after the walk has closed its listing. */
  const int kept = moving ? dup(folder) : -1;
  if (moving && kept < 0) return -1;
  DIR *listing = fdopendir(folder);
  if (listing == NULL) return -1;
  struct dirent *entry;
  char name[8192];
  while ((entry = readdir(listing)) != NULL) {
    if (entry->d_name[0] == '.' && (entry->d_name[1] == 0 || (entry->d_name[1] == '.' && entry->d_name[2] == 0)))
      continue;
    if (entry->d_type == DT_DIR) {
      int sub = openat(dirfd(listing), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (sub < 0) return -1;
      if (tree) {
        if (mkdirat(targetFolder, entry->d_name, 0777) != 0 && errno != EEXIST) return -1;
        int subTarget = openat(targetFolder, entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (subTarget < 0 || walk(sub, "", subTarget) != 0) return -1;
        /* A checked move looks at its copies there again after the sync. */
        if (!checked) close(subTarget);
      } else {
        snprintf(name, sizeof name, "%s%s.", prefix, entry->d_name);
        if (walk(sub, name, targetFolder) != 0) return -1;
      }
    } else {
      snprintf(name, sizeof name, "%s%s", prefix, entry->d_name);
      if (copyOne(dirfd(listing), entry->d_name, targetFolder, name) != 0) return -1;
      if (moving) sources[sourceCount - 1].folder = kept;
    }
  }
  closedir(listing);
  return 0;
}

static int unlinkSources(void) {
  struct Stamp now;
  if (checked) {
    for (size_t i = 0; i < sourceCount; ++i) {
      const struct Source *s = &sources[i];
      if (stampOf(s->targetFolder, s->targetName, &now) != 0 || !sameStamp(&now, &s->copy)) return -1;
    }
  }
  for (size_t i = 0; i < sourceCount; ++i) {
    const struct Source *s = &sources[i];
    if (checked && (stampOf(s->folder, s->name, &now) != 0 || !sameStamp(&now, &s->source))) continue;
    if (unlinkat(s->folder, s->name, 0) != 0) return -1;
  }
  return 0;
}

int main(int argc, char **argv) {
  const char *mode = argc == 5 ? argv[4] : "";
  const char *const modes[] = {"unnamed", "move", "checked", "protocol"};
  int known = argc == 4;
  for (size_t i = 0; argc == 5 && i < sizeof modes / sizeof *modes; ++i) known |= strcmp(mode, modes[i]) == 0;
  if ((argc != 4 && argc != 5) || !known) {
    fprintf(stderr, "usage: copy_floor source destination separator [unnamed|move|checked|protocol]\n");
    return 2;
  }
  checked = strcmp(mode, "checked") == 0;
  moving = checked || strcmp(mode, "move") == 0;
  protocol = strcmp(mode, "protocol") == 0;
  unnamed = moving || protocol || strcmp(mode, "unnamed") == 0;
  tree = strchr(argv[3], '/') != NULL;
  creationMask = umask(0);
  umask(creationMask);
  mkdir(argv[2], 0777);
  const int targetRoot = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int source = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const char *spin = getenv("FLOOR_RECEIVER_SPIN_US");
  if (spin != NULL) receiverSpin = atoll(spin) * 1000;
  spin = getenv("FLOOR_SENDER_SPIN_US");
  if (spin != NULL) senderSpin = atoll(spin) * 1000;
  pthread_t receiver;
  if (protocol && pthread_create(&receiver, NULL, receive, NULL) != 0) {
    perror("copy_floor");
    return 1;
  }
  const int failed = targetRoot < 0 || source < 0 || walk(source, "", targetRoot) != 0 ||
                     (moving && (syncfs(targetRoot) != 0 || unlinkSources() != 0));
  if (protocol) endReceiving(receiver);
  if (failed) {
    perror("copy_floor");
    return 1;
  }
  return 0;
}
