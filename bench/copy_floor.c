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
 *   copy_floor source destination separator [unnamed|move]
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int tree;
static int unnamed;
static int moving;
static mode_t creationMask;

/* The sources a move unlinks once its copies are on stable storage: each by
 * its folder, held open, and its name. */
struct Source {
  int folder;
  char *name;
};
static struct Source *sources;
static size_t sourceCount;
static size_t sourceRoom;

static int remember(int folder, const char *name) {
  if (sourceCount == sourceRoom) {
    sourceRoom = sourceRoom == 0 ? 4096 : sourceRoom * 2;
    sources = realloc(sources, sourceRoom * sizeof *sources);
    if (sources == NULL) return -1;
  }
  sources[sourceCount].folder = folder;
  sources[sourceCount].name = strdup(name);
  return sources[sourceCount++].name == NULL ? -1 : 0;
}

static int copyOne(int folder, const char *name, int targetFolder, const char *targetName) {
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
        close(subTarget);
      } else {
        snprintf(name, sizeof name, "%s%s.", prefix, entry->d_name);
        if (walk(sub, name, targetFolder) != 0) return -1;
      }
    } else {
      snprintf(name, sizeof name, "%s%s", prefix, entry->d_name);
      if (copyOne(dirfd(listing), entry->d_name, targetFolder, name) != 0) return -1;
      if (moving && remember(kept, entry->d_name) != 0) return -1;
    }
  }
  closedir(listing);
  return 0;
}

static int unlinkSources(void) {
  for (size_t i = 0; i < sourceCount; ++i) {
    if (unlinkat(sources[i].folder, sources[i].name, 0) != 0) return -1;
  }
  return 0;
}

int main(int argc, char **argv) {
  const char *mode = argc == 5 ? argv[4] : "";
  if ((argc != 4 && argc != 5) || (argc == 5 && strcmp(mode, "unnamed") != 0 && strcmp(mode, "move") != 0)) {
    fprintf(stderr, "usage: copy_floor source destination separator [unnamed|move]\n");
    return 2;
  }
  moving = strcmp(mode, "move") == 0;
  unnamed = moving || strcmp(mode, "unnamed") == 0;
  tree = strchr(argv[3], '/') != NULL;
  creationMask = umask(0);
  umask(creationMask);
  mkdir(argv[2], 0777);
  const int targetRoot = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int source = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (targetRoot < 0 || source < 0 || walk(source, "", targetRoot) != 0 ||
      (moving && (syncfs(targetRoot) != 0 || unlinkSources() != 0))) {
    perror("copy_floor");
    return 1;
  }
  return 0;
}
