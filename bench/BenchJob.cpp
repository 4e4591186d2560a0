/*
 * Makes a tree of small files, runs the real copy job over it, and checks and times the outcome. A
 * file's number alone decides its folder, name and contents, so makeSources and copiedAll agree
 * without sharing a list. runJob hands its parameters over through the global copyApp, whose
 * settings keep them afterwards.
 */
#include "bench/BenchJob.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/CopyApp.h"
#include "app/JobInSource.h"
#include "platform/win32.h"

namespace fs = std::filesystem;

namespace bench {

std::string folderName(int file) {
  char name[32];
  // Integer division groups the files: with 1000 to a folder, file 3141 gives 3 and so "d0003".
  std::snprintf(name, sizeof name, "d%04d", file / filesPerFolder);
  return name;
}

std::string fileName(int file) {
  char name[32];
  std::snprintf(name, sizeof name, "f%07d.txt", file);
  return name;
}

std::string contentsOf(int file) { return "small file " + std::to_string(file) + "\n"; }

bool makeSources(const fs::path& source, int files) {
  for (int i = 0; i < files; ++i) {
    fs::path folder = source / folderName(i);
    // Files come in number order, so the first of each group (0, 1000, 2000) makes the folder for
    // the rest.
    if (i % filesPerFolder == 0) fs::create_directories(folder);
    std::ofstream out(folder / fileName(i), std::ios::binary);
    out << contentsOf(i);
    if (!out.good()) {
      std::fprintf(stderr, "bench: could not write %s\n", (folder / fileName(i)).c_str());
      return false;
    }
  }
  return true;
}

bool copiedAll(const fs::path& destination, int files) {
  std::error_code ec;
  std::size_t entries = 0;
  for (auto it = fs::directory_iterator(destination, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    ++entries;
  }
  // With the count exact, finding each expected name below leaves no room for a stray entry.
  if (ec || entries != static_cast<std::size_t>(files)) {
    std::fprintf(stderr, "bench: %zu entries in %s, expected %d\n", entries, destination.c_str(), files);
    return false;
  }
  for (int i = 0; i < files; ++i) {
    // The "." here is runJob's default separator; a job run with another one gives names that this
    // check does not find.
    fs::path target = destination / (folderName(i) + "." + fileName(i));
    if (fs::file_size(target, ec) != contentsOf(i).size() || ec) {
      std::fprintf(stderr, "bench: %s missing or wrong\n", target.c_str());
      return false;
    }
  }
  return true;
}

double runJob(const std::string& source, const std::string& destination, bool deleteSources,
              const std::string& separator) {
  copyApp.settings.source = source;
  copyApp.settings.destination = destination;
  copyApp.settings.separator = separator;
  copyApp.settings.mask = "*";
  copyApp.settings.deleteSources = deleteSources;
  auto start = std::chrono::steady_clock::now();
  // Stays -1 unless the job's report arrives before runJobInSource returns.
  double seconds = -1;
  runJobInSource(nullptr, [&](const JobReport&) {
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
  return seconds;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // An even count takes the upper middle, index 2 of 4 values; there must be at least one value.
  return values[values.size() / 2];
}

std::string fileSystemOf(const fs::path& folder) {
  std::error_code ec;
  // Mount points are absolute, so links and relative parts are resolved before the comparison.
  const std::string path = fs::canonical(folder, ec).string();
  if (ec) return "unknown";
  // Each line: id parent major:minor root mount-point options [optional...] - type source super-options.
  std::ifstream table("/proc/self/mountinfo");
  std::string line, type = "unknown";
  std::size_t longest = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, mountPoint;
    fields >> id >> parent >> device >> root >> mountPoint;
    std::string word;
    // The optional fields vary in number, so only the lone "-" tells where the type follows.
    while (fields >> word && word != "-") {
    }
    std::string mountType;
    if (!(fields >> mountType)) continue;
    // The '/' after the prefix keeps a mount at /mnt/a from claiming /mnt/ab.
    const bool holds = path == mountPoint || mountPoint == "/" ||
                       (path.compare(0, mountPoint.size(), mountPoint) == 0 && path[mountPoint.size()] == '/');
    // The innermost mount wins; of mounts on one point, the last mounted.
    if (holds && mountPoint.size() >= longest) {
      longest = mountPoint.size();
      type = mountType;
    }
  }
  return type;
}

void printGoal(const std::string& scenario, const std::string& what, double measured, double limit) {
  std::printf("goal: %-12s %-24s at most %.2f, measured %.3f: %s\n", scenario.c_str(), what.c_str(), limit, measured,
              measured <= limit ? "holds" : "not met");
  std::fflush(stdout);
}

fs::path makeScratchFolder(const char* name) {
  std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so pattern then holds the folder's real name.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return fs::path();
  }
  return pattern;
}

}  // namespace bench
