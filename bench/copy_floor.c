/* The least a copy job must do, with no user interface: walk the source with
 * getdents (readdir), open each file, create its target with O_CREAT|O_EXCL,
 * copy_file_range the bytes, futimens the time of last write. With "." the
 * relative path becomes the name (a/b/c.txt -> a.b.c.txt); with "/" the
 * folders are made as the walk meets them. The yardstick of bench_copy_speed.
 *
 * With "unnamed" as a fourth word, each copy is written into an unnamed file
 * (O_TMPFILE) and linked to its name once complete, as the job does so that
 * no partial file ever shows under a final name: the price of that guarantee.
 *
 *   copy_floor source destination separator [unnamed]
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
static int targetRoot;

static int copyOne(int folder, const char *name, int targetFolder, const char *targetName) {
  int in = openat(folder, name, O_RDONLY | O_CLOEXEC);
  if (in < 0) return -1;
  struct stat status;
  if (fstat(in, &status) != 0) return -1;
  int out = unnamed ? openat(targetFolder, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, status.st_mode & 0777)
                    : openat(targetFolder, targetName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 0777);
  if (out < 0) return -1;
  for (;;) {
    ssize_t n = copy_file_range(in, NULL, out, NULL, 1 << 30, 0);
    if (n == 0) break;
    if (n < 0) return -1;
  }
  const struct timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
  if (futimens(out, times) != 0) return -1;
  if (unnamed && linkat(out, "", targetFolder, targetName, AT_EMPTY_PATH) != 0) return -1;
  close(out);
  close(in);
  return 0;
}

/* prefix: the flattened relative folder ("a.b." or ""), for "."; targetFolder for "/". */
static int walk(int folder, const char *prefix, int targetFolder) {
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
    }
  }
  closedir(listing);
  return 0;
}

int main(int argc, char **argv) {
  if (argc != 4 && !(argc == 5 && strcmp(argv[4], "unnamed") == 0)) {
    fprintf(stderr, "usage: copy_floor source destination separator [unnamed]\n");
    return 2;
  }
  unnamed = argc == 5;
  tree = strchr(argv[3], '/') != NULL;
  mkdir(argv[2], 0777);
  targetRoot = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int source = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (targetRoot < 0 || source < 0 || walk(source, "", targetRoot) != 0) {
    perror("copy_floor");
    return 1;
  }
  return 0;
}
