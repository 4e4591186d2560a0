// What the job benchmarks share: a source tree of small files, the real job
// run as the program runs it, and medians.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

constexpr int filesPerFolder = 1000;

// "d0003" for the folder of a file, "f0003141.txt" for the file.
std::string folderName(int file);
std::string fileName(int file);
std::string contentsOf(int file);

// N small files, a thousand to a folder.
bool makeSources(const std::filesystem::path& source, int files);
// Every source file, under its flattened name, with its size, and nothing else.
bool copiedAll(const std::filesystem::path& destination, int files);

// The job as the program runs it: settings in copyApp, the source folder as
// current directory, the real dialog shown modally until the job ends it.
// Seconds from showing the dialog to its end, or -1.
double runJob(const std::string& source, const std::string& destination, bool deleteSources,
              const std::string& separator = ".");

double median(std::vector<double> values);

// A new empty folder under the temporary folder, or an empty path.
std::filesystem::path makeScratchFolder(const char* name);

// The type of the file system that holds the folder, as the mount table
// names it ("ext4", "tmpfs"), or "unknown".
std::string fileSystemOf(const std::filesystem::path& folder);

// "goal: <scenario> <what> at most <limit>, measured <measured>: holds" (or
// "not met"): one goal, as bench/run-goals collects them.
void printGoal(const std::string& scenario, const std::string& what, double measured, double limit);

}  // namespace bench
