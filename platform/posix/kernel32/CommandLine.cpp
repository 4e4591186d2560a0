// The process command line as Windows hands it over: one text, built here
// from the arguments the kernel gave the process, argv[0] (the program's path
// as it was started) first.
//
// The text is read by a splitter that knows a single rule: a double quote at
// the start of an argument quotes it up to the next double quote, and a
// backslash is an ordinary character. So an argument holding a blank or a tab,
// and an empty one, is written in double quotes. A double quote inside an
// argument cannot be escaped for that splitter (a backslash before it would
// stay in the path, and the quote would still end the argument). Where the
// argument comes back whole anyway - no blank, and not starting with a quote -
// it is written as it is; otherwise its double quotes are left out, so that it
// still comes back as exactly one argument and the arguments after it keep
// their places. Windows paths cannot hold a double quote, so real folders are
// never affected.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

// The arguments, each ended by a NUL; an unreadable file gives none.
std::string readProcessArguments() {
  std::string all;
  const int file = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (file < 0) return all;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(file, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    all.append(buffer, static_cast<std::size_t>(got));
  }
  close(file);
  return all;
}

std::vector<std::string> processArguments() {
  const std::string all = readProcessArguments();
  std::vector<std::string> arguments;
  std::string::size_type start = 0;
  while (start < all.size()) {
    std::string::size_type end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    arguments.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

bool holdsBlank(const std::string& argument) { return argument.find_first_of(" \t") != std::string::npos; }

std::string quoted(const std::string& argument) {
  std::string text = "\"";
  for (char c : argument) {
    if (c != '"') text += c;
  }
  return text + "\"";
}

std::string written(const std::string& argument) {
  if (argument.empty() || holdsBlank(argument) || argument[0] == '"') return quoted(argument);
  return argument;
}

std::string buildCommandLine() {
  std::string line;
  for (const std::string& argument : processArguments()) {
    if (!line.empty()) line += ' ';
    line += written(argument);
  }
  return line;
}

}  // namespace

// Built on first use, so that static objects may ask for it before main; kept
// for the life of the process, as Windows keeps its own.
LPSTR WINAPI GetCommandLineA() {
  static std::string* const line = new std::string(buildCommandLine());
  return line->data();
}
