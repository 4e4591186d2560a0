// kelvane_rc: the resource compiler of the native build. It reads the subset
// of the resource-script language that resources/kelvane.rc uses (README.md
// lists it) and writes the C++ resource table the POSIX layer serves, or a
// .res file to set beside windres's. Exit status: 0 done, 1 the input is
// wrong, 2 the command line is.
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/rc/Compiler.h"
#include "tools/rc/OutputFile.h"
#include "tools/rc/Parser.h"
#include "tools/rc/Preprocessor.h"
#include "tools/rc/ResFileWriter.h"
#include "tools/rc/TableWriter.h"

namespace {

const char usage[] = "usage: kelvane_rc [-I dir]... [-o table.cpp] [--res file.res] [--depfile file.d] script.rc\n";

struct Options {
  std::vector<std::string> includeDirs;
  std::string input;
  std::string table;
  std::string resFile;
  std::string depFile;
};

std::optional<Options> parseOptions(int argc, char** argv, std::string& whyNot) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string* value = nullptr;
    if (arg == "-I") value = &options.includeDirs.emplace_back();
    if (arg == "-o") value = &options.table;
    if (arg == "--res") value = &options.resFile;
    if (arg == "--depfile") value = &options.depFile;
    if (value != nullptr) {
      if (i + 1 == argc) {
        whyNot = arg + " wants a value";
        return std::nullopt;
      }
      *value = argv[++i];
    } else if (arg.size() > 2 && arg.compare(0, 2, "-I") == 0) {
      options.includeDirs.push_back(arg.substr(2));
    } else if (!arg.empty() && arg[0] == '-') {
      whyNot = "unknown option " + arg;
      return std::nullopt;
    } else if (!options.input.empty()) {
      whyNot = "more than one script given";
      return std::nullopt;
    } else {
      options.input = arg;
    }
  }
  if (options.input.empty()) {
    whyNot = "no script given";
  } else if (options.table.empty() && options.resFile.empty()) {
    whyNot = "no output given (-o or --res)";
  }
  if (!whyNot.empty()) return std::nullopt;
  return options;
}

// Make's rule syntax: the first output depends on every file read.
std::string dependencies(const std::string& target, const std::vector<std::string>& files) {
  auto escaped = [](const std::string& path) {
    std::string out;
    for (char c : path) {
      if (c == ' ' || c == '#' || c == '\\') out += '\\';
      if (c == '$') out += '$';
      out += c;
    }
    return out;
  };
  std::string rule = escaped(target) + ":";
  for (const std::string& file : files) rule += " \\\n  " + escaped(file);
  return rule + "\n";
}

int fail(const rc::Diagnostic& diagnostic) {
  std::cerr << diagnostic.text() << "\n";
  return 1;
}

bool write(const std::string& path, const std::string& contents) {
  std::string whyNot;
  if (rc::writeOutputFile(path, contents, whyNot)) return true;
  std::cerr << "kelvane_rc: " << whyNot << "\n";
  return false;
}

int compile(const Options& options) {
  rc::Preprocessor preprocessor(options.includeDirs);
  if (!preprocessor.run(options.input)) return fail(*preprocessor.error());
  rc::Parser parser(preprocessor.tokens());
  std::optional<rc::Script> script = parser.run();
  if (!script) return fail(*parser.error());
  rc::Compiler compiler(preprocessor);
  std::optional<std::vector<rc::Resource>> resources = compiler.run(*script);
  if (!resources) return fail(*compiler.error());

  const std::string scriptName = std::filesystem::path(options.input).filename().string();
  if (!options.table.empty() && !write(options.table, rc::writeTable(*resources, scriptName))) return 1;
  if (!options.resFile.empty() && !write(options.resFile, rc::writeResFile(*resources))) return 1;
  if (!options.depFile.empty()) {
    std::vector<std::string> files = preprocessor.filesRead();
    files.insert(files.end(), compiler.filesRead().begin(), compiler.filesRead().end());
    const std::string& target = options.table.empty() ? options.resFile : options.table;
    if (!write(options.depFile, dependencies(target, files))) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string whyNot;
  std::optional<Options> options = parseOptions(argc, argv, whyNot);
  if (!options) {
    std::cerr << "kelvane_rc: " << whyNot << "\n" << usage;
    return 2;
  }
  // The compiler reports its errors as values; this only catches running out
  // of memory, so that even then the build sees a message and a failure.
  try {
    return compile(*options);
  } catch (const std::exception& e) {
    std::cerr << "kelvane_rc: " << e.what() << "\n";
    return 1;
  }
}
