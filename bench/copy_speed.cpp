// How close the copy job comes to the speed of the file system: the real job
// (headless, its dialog shown modally) against the least a copy must do
// (bench/copy_floor.c) and against the usual tools, on one source tree made
// once. Contenders take turns in a rotating order each round, each into a
// fresh empty destination made outside the timing and removed after it; the
// job's CPU time (every thread of this process) is set against its wall
// time. "floor+tmp" is the floor that gives what the job gives: each copy
// written unnamed and linked into place whole, with the source's time of
// last write and permission bits. "protocol" is floor+tmp with the job's
// design on top: a second thread that is sent four synchronous messages a
// file, waiting as the message layer waits (see copy_floor.c). It prints every run, the medians, each
// contender's median ratio of the job's time to its own in the same round,
// and then each goal the job is held to in the scenario ("goal: ... holds" or
// "not met"), named by scenario and file system ("flat@ext4").
//
//   build/native/bench/bench_copy_speed flat|tree|deep|big|memory|sparse [files [rounds [folder]]]
//
// flat:   files of 4 KiB (default 100,000), 1,000 to a folder, separator "."
// tree:   the same tree, separator "/" (the tools re-create trees)
// deep:   files (default 10,000) in 100 chains of 20 nested folders, separator "/"
// big:    files (default 20) of 100 MiB in one folder, separator "."
// sparse: files (default 1) of 1 GiB with holes: 1 MiB of data every 64 MiB,
//         separator "."; also the storage each contender's copies take
// memory: files (default 1,000,000) of 0 bytes: the peak resident set of
//         the whole job run on them in a child process (its VmHWM), less
//         that of the same job on a tree of ten files, per file; and, for
//         information, the heap the job's lister holds per listed file
//
// The folder (default: the temporary folder) chooses the file system.
// BENCH_ONLY=name runs that contender alone, for a profiler.
//
//   build/native/bench/bench_copy_speed job source destination
//
// runs the job once as "flat" runs it and prints its peak resident set, for
// the memory scenario's child.
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/CopyApp.h"
#include "app/FileLister.h"
#include "app/FolderPicker.h"
#include "bench/BenchJob.h"
#include "framework/EntryPoint.h"
#include "framework/RegistryStartUp.h"
#include "platform/win32.h"

// The program's static objects, in the program's order (see program/Kelvane.cpp).
std::string browseStartPath;
CopyApp copyApp;
RegistryStartUp registryStartUp;

namespace fs = std::filesystem;

namespace {

struct Scenario {
  std::string name;
  int files = 0;
  std::string separator;
};

bool writeFile(const fs::path& path, std::size_t size, int seed) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::vector<char> block(std::min<std::size_t>(size, 1 << 20), static_cast<char>('a' + seed % 26));
  std::size_t left = size;
  bool ok = true;
  while (ok && left > 0) {
    const std::size_t n = std::min(left, block.size());
    ok = write(fd, block.data(), n) == static_cast<ssize_t>(n);
    left -= n;
  }
  return close(fd) == 0 && ok;
}

constexpr off_t sparseLength = off_t{1} << 30;
constexpr off_t sparseStride = off_t{64} << 20;
constexpr std::size_t sparsePiece = std::size_t{1} << 20;

// A file whose only data are a piece at the start of each stride, the rest holes.
bool writeSparse(const fs::path& path, int seed) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::vector<char> piece(sparsePiece, static_cast<char>('a' + seed % 26));
  bool ok = true;
  for (off_t at = 0; ok && at < sparseLength; at += sparseStride) {
    ok = pwrite(fd, piece.data(), piece.size(), at) == static_cast<ssize_t>(piece.size());
  }
  ok = ok && ftruncate(fd, sparseLength) == 0;
  return close(fd) == 0 && ok;
}

bool makeTree(const Scenario& scenario, const fs::path& source) {
  std::error_code ec;
  for (int i = 0; i < scenario.files; ++i) {
    fs::path folder;
    std::size_t size = 4096;
    if (scenario.name == "deep") {
      folder = source / ("c" + std::to_string(i / 100));
      for (int level = 1; level < 20; ++level) folder /= "l" + std::to_string(level);
    } else if (scenario.name == "big" || scenario.name == "sparse") {
      folder = source / "d";
      size = std::size_t{100} << 20;
    } else {
      folder = source / bench::folderName(i);
      if (scenario.name == "memory") size = 0;
    }
    if (i == 0 || folder != source / "d") fs::create_directories(folder, ec);
    const bool written = scenario.name == "sparse" ? writeSparse(folder / bench::fileName(i), i)
                                                   : writeFile(folder / bench::fileName(i), size, i);
    if (ec || !written) {
      std::fprintf(stderr, "bench_copy_speed: could not write under %s\n", folder.c_str());
      return false;
    }
  }
  return true;
}

// How many files the folder holds, and the storage they take.
std::size_t filesUnder(const fs::path& folder, double* storage = nullptr) {
  std::size_t count = 0;
  double bytes = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    struct stat status;
    if (!it->is_regular_file() || stat(it->path().c_str(), &status) != 0) continue;
    ++count;
    bytes += static_cast<double>(status.st_blocks) * 512;
  }
  if (storage != nullptr) *storage = bytes;
  return count;
}

double cpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Contender {
  std::string name;
  std::vector<std::string> command;  // empty for the job itself; "SRC" and "DST" are replaced
  std::vector<double> seconds;
  std::vector<double> cpu;
  double storage = 0;  // bytes the copies took on disk, the last run's
};

// Runs a command through sh, so that a pipeline is one contender.
bool runCommand(const std::vector<std::string>& words, const std::string& source, const std::string& destination) {
  std::string line;
  for (std::string word : words) {
    for (const char* key : {"SRC", "DST"}) {
      std::size_t at;
      while ((at = word.find(key)) != std::string::npos) word.replace(at, 3, key[0] == 'S' ? source : destination);
    }
    line += word + " ";
  }
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool runOnce(Contender& contender, const Scenario& scenario, const fs::path& source, const fs::path& destination) {
  std::error_code ec;
  fs::create_directories(destination, ec);
  sync();  // the previous run's write-back is not charged to this one
  double seconds = 0;
  double cpu = 0;
  if (contender.command.empty()) {
    const double before = cpuSeconds(RUSAGE_SELF);
    seconds = bench::runJob(source.string(), destination.string(), false, scenario.separator);
    cpu = cpuSeconds(RUSAGE_SELF) - before;
  } else {
    const double before = cpuSeconds(RUSAGE_CHILDREN);
    const auto start = std::chrono::steady_clock::now();
    if (!runCommand(contender.command, source.string(), destination.string())) seconds = -1;
    if (seconds == 0) seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu = cpuSeconds(RUSAGE_CHILDREN) - before;
  }
  const std::size_t copied = filesUnder(destination, &contender.storage);
  fs::remove_all(destination, ec);
  if (seconds < 0 || copied != static_cast<std::size_t>(scenario.files)) {
    std::fprintf(stderr, "bench_copy_speed: %s copied %zu of %d files\n", contender.name.c_str(), copied,
                 scenario.files);
    return false;
  }
  std::printf("  %-10s %8.3f s  cpu/wall %.2f", contender.name.c_str(), seconds, cpu / seconds);
  if (scenario.name == "sparse") std::printf("  storage %.1f MiB", contender.storage / (1 << 20));
  std::printf("\n");
  std::fflush(stdout);
  contender.seconds.push_back(seconds);
  contender.cpu.push_back(cpu / seconds);
  return true;
}

std::vector<Contender> contendersFor(const Scenario& scenario, const std::string& floorProgram) {
  std::vector<Contender> all;
  all.push_back({"job", {}, {}, {}});
  all.push_back({"floor", {floorProgram, "SRC", "DST", scenario.separator}, {}, {}});
  // The floor again, giving what the job gives: each copy placed whole, with the source's times and modes.
  all.push_back({"floor+tmp", {floorProgram, "SRC", "DST", scenario.separator, "unnamed"}, {}, {}});
  // And with the dialog's four synchronous round trips a file, which the job cannot do without.
  if (scenario.name == "flat") {
    all.push_back({"protocol", {floorProgram, "SRC", "DST", scenario.separator, "protocol"}, {}, {}});
  }
  if (scenario.separator == "/") {
    all.push_back({"cp -r", {"cp", "-r", "SRC/.", "DST/"}, {}, {}});
    all.push_back({"cp -a", {"cp", "-a", "SRC/.", "DST/"}, {}, {}});
    if (std::system("command -v rsync >/dev/null 2>&1") == 0) {
      all.push_back({"rsync -a", {"rsync", "-a", "SRC/", "DST/"}, {}, {}});
    }
  } else if (scenario.name == "sparse") {
    all.push_back({"cp -a", {"cp", "-a", "SRC/d/.", "DST/"}, {}, {}});
    all.push_back({"cp nosparse", {"cp", "-a", "--sparse=never", "SRC/d/.", "DST/"}, {}, {}});
  } else if (scenario.name == "flat") {
    // Folders arrive as empty folders beside the flattened files; only files are counted.
    all.push_back({"tar|tar", {"tar", "-C", "SRC", "-cf", "-", ".", "|", "tar", "-C", "DST", "-xf", "-",
                               "--transform='s,^\\./,,;s,/\\(.\\),.\\1,g'"}, {}, {}});
  }
  return all;
}

// BENCH_ONLY=job (or another name) keeps one contender, for profiling.
void keepOnly(std::vector<Contender>& all) {
  const char* only = std::getenv("BENCH_ONLY");
  if (only == nullptr) return;
  all.erase(std::remove_if(all.begin(), all.end(), [&](const Contender& c) { return c.name != only; }), all.end());
}

// What the job is to reach in a scenario: at most `limit` of a measure.
struct Goal {
  const char* scenario;
  const char* measure;  // a contender's name for job/contender, or "cpu" for the job's CPU over wall
  double limit;
};

// The flat job against floor+tmp is what the dialog's wake-ups allow: the
// protocol floor shows how much of it the design itself costs.
const Goal goals[] = {
    {"flat", "protocol", 1.05}, {"flat", "cpu", 1.25},  {"flat", "floor+tmp", 1.20},
    {"tree", "cp -a", 1.00},    {"deep", "cp -a", 1.00}, {"big", "floor", 1.02},
    {"sparse", "cp -a", 1.02},
};

// The memory scenario's: bytes of peak resident set a listed file.
constexpr double bytesPerFileGoal = 100;

// "flat@ext4".
std::string labelOf(const Scenario& scenario, const fs::path& folder) {
  return scenario.name + "@" + bench::fileSystemOf(folder);
}

void report(const Scenario& scenario, const std::string& label, const fs::path& source,
            const std::vector<Contender>& all) {
  const Contender& job = all.front();  // the job, unless BENCH_ONLY left another
  std::printf("medians over %zu rounds:\n", job.seconds.size());
  std::vector<std::pair<std::string, double>> medians;
  for (const Contender& c : all) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < c.seconds.size(); ++i) ratios.push_back(job.seconds[i] / c.seconds[i]);
    medians.emplace_back(c.name, bench::median(ratios));
    std::printf("  %-10s %8.3f s  cpu/wall %.2f  job/%s %.3f\n", c.name.c_str(), bench::median(c.seconds),
                bench::median(c.cpu), c.name.c_str(), medians.back().second);
  }
  if (job.name != "job") return;
  if (scenario.name == "sparse") {
    // The holes kept: the job's copies take no more storage than the sources.
    double sourceStorage = 0;
    filesUnder(source, &sourceStorage);
    std::printf("storage:  sources %.1f MiB, the job's copies %.1f MiB\n", sourceStorage / (1 << 20),
                job.storage / (1 << 20));
    bench::printGoal(label, "job storage/source storage", job.storage / sourceStorage, 1.00);
  }
  for (const Goal& goal : goals) {
    if (scenario.name != goal.scenario) continue;
    if (std::string(goal.measure) == "cpu") {
      bench::printGoal(label, "job cpu/wall", bench::median(job.cpu), goal.limit);
      continue;
    }
    for (const auto& [name, ratio] : medians) {
      if (name == goal.measure) bench::printGoal(label, "job/" + name, ratio, goal.limit);
    }
  }
}

// The heap the job's lister holds per listed file, for information.
bool listerHeap(const Scenario& scenario, const fs::path& source) {
  if (!SetCurrentDirectoryA(source.c_str())) return false;
  // Large blocks are mapped on their own and counted apart from the heap's.
  auto inUse = [] {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
  };
  malloc_trim(0);
  const std::size_t before = inUse();
  FileLister lister;
  lister.list("*", true);
  const std::size_t held = inUse() - before;
  std::printf("listed:   %zu files in %zu folders\n", lister.files.size(), lister.folders.size());
  std::printf("heap:     %zu bytes, %.1f bytes a listed file (the lister's alone)\n", held,
              static_cast<double>(held) / static_cast<double>(lister.files.size()));
  return lister.files.size() == static_cast<std::size_t>(scenario.files);
}

// This process's peak resident set in KiB, as the kernel keeps it since
// exec, or -1.
long peakResidentKiB() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long peak = -1;
  while (peak < 0 && std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmHWM: %ld kB", &peak) != 1) peak = -1;
  }
  std::fclose(status);
  return peak;
}

constexpr const char* peakWord = "peak-resident-kib";

// The "job" mode: the job once, then its peak resident set on standard output.
int jobAlone(const char* source, const char* destination) {
  setenv("KELVANE_DISPLAY", "headless", 1);
  instanceHandle = GetModuleHandleA(nullptr);
  InitCommonControls();
  if (bench::runJob(source, destination, false, ".") < 0) return 1;
  std::printf("%s %ld\n", peakWord, peakResidentKiB());
  return 0;
}

// The peak resident set, in bytes, of this program run as "job" from source
// into destination in a child process, or -1 when the job fails. The child
// reads its own (VmHWM): what wait4 tells of a child also holds the resident
// set of the process it was forked or spawned from, before its exec.
double jobPeak(const std::string& program, const fs::path& source, const fs::path& destination, double& seconds) {
  const auto start = std::chrono::steady_clock::now();
  const std::string command = "'" + program + "' job '" + source.string() + "' '" + destination.string() + "'";
  std::FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) return -1;
  char line[256];
  long peak = -1;
  while (std::fgets(line, sizeof line, child) != nullptr) {
    const std::string text = line;
    if (text.rfind(peakWord, 0) == 0) peak = std::atol(text.c_str() + std::strlen(peakWord));
  }
  const int status = pclose(child);
  if (status != 0 || peak < 0) {
    std::fprintf(stderr, "bench_copy_speed: the job's child process failed\n");
    return -1;
  }
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return static_cast<double>(peak) * 1024;
}

int measureMemory(const Scenario& scenario, const std::string& label, const fs::path& top, const fs::path& source) {
  if (!listerHeap(scenario, source)) return 1;
  const Scenario tiny{"flat", 10, "."};
  const fs::path tinySource = top / "tiny";
  if (!makeTree(tiny, tinySource)) return 1;
  const std::string program = fs::canonical("/proc/self/exe").string();
  double tinySeconds = 0, seconds = 0;
  const double baseline = jobPeak(program, tinySource, top / "dst-tiny", tinySeconds);
  sync();
  const double peak = jobPeak(program, source, top / "dst", seconds);
  const std::size_t copied = filesUnder(top / "dst");
  if (baseline < 0 || peak < 0 || copied != static_cast<std::size_t>(scenario.files)) {
    std::fprintf(stderr, "bench_copy_speed: the job copied %zu of %d files\n", copied, scenario.files);
    return 1;
  }
  const double perFile = (peak - baseline) / scenario.files;
  std::printf("job:      %.3f s; peak resident set %.1f MiB, %.1f MiB for %d files\n", seconds, peak / (1 << 20),
              baseline / (1 << 20), tiny.files);
  std::printf("rss:      %.1f bytes a listed file, the whole job's\n", perFile);
  bench::printGoal(label, "job peak RSS a file", perFile, bytesPerFileGoal);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Scenario scenario;
  scenario.name = argc > 1 ? argv[1] : "flat";
  const int defaultFiles = scenario.name == "deep" ? 10000 : scenario.name == "big" ? 20
                           : scenario.name == "memory" ? 1000000 : scenario.name == "sparse" ? 1 : 100000;
  scenario.files = argc > 2 && argv[2][0] != '\0' ? std::atoi(argv[2]) : defaultFiles;  // "" for the default
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  scenario.separator = scenario.name == "tree" || scenario.name == "deep" ? "/" : ".";
  if (scenario.name == "job" && argc == 4) return jobAlone(argv[2], argv[3]);
  const bool known = scenario.name == "flat" || scenario.name == "tree" || scenario.name == "deep" ||
                     scenario.name == "big" || scenario.name == "memory" || scenario.name == "sparse";
  if (!known || scenario.files < 1 || rounds < 1) {
    std::fprintf(stderr, "usage: bench_copy_speed flat|tree|deep|big|memory|sparse [files [rounds [folder]]]\n");
    return 2;
  }
  if (argc > 4) setenv("TMPDIR", argv[4], 1);
  setenv("KELVANE_DISPLAY", "headless", 1);
  // WinMain does not run: the dialog templates are found through this executable.
  instanceHandle = GetModuleHandleA(nullptr);
  InitCommonControls();
  const std::string floorProgram = (fs::canonical("/proc/self/exe").parent_path() / "copy_floor").string();

  const fs::path top = bench::makeScratchFolder("kelvane-speed-bench");
  if (top.empty()) return 1;
  const fs::path source = top / "src";
  bool ok = makeTree(scenario, source);
  int result = ok ? 0 : 1;
  const std::string label = labelOf(scenario, top);
  if (ok && scenario.name == "memory") {
    result = measureMemory(scenario, label, top, source);
  } else if (ok) {
    std::vector<Contender> all = contendersFor(scenario, floorProgram);
    keepOnly(all);
    ok = !all.empty();
    std::printf("%s: %d files, separator \"%s\", %d rounds, on %s\n", scenario.name.c_str(), scenario.files,
                scenario.separator.c_str(), rounds, top.c_str());
    if (!ok) std::fprintf(stderr, "bench_copy_speed: BENCH_ONLY names no contender\n");
    for (int round = 0; round < rounds && ok; ++round) {
      std::printf("round %d\n", round + 1);
      for (std::size_t turn = 0; turn < all.size() && ok; ++turn) {
        Contender& c = all[(turn + static_cast<std::size_t>(round)) % all.size()];
        ok = runOnce(c, scenario, source, top / ("dst" + std::to_string(round) + "-" + std::to_string(turn)));
      }
    }
    if (ok) report(scenario, label, source, all);
    result = ok ? 0 : 1;
  }
  SetCurrentDirectoryA(top.parent_path().c_str());
  std::error_code ec;
  fs::remove_all(top, ec);
  return result;
}
