/*
 * Makes, removes and replaces links through the standard library or, under Wine, through the
 * host's own programs. The Wine path translates each Windows path to its host name, starts the
 * program and then polls the file system for the effect, because the program's exit is not
 * observed. Each caller therefore supplies the condition that shows its work is done.
 */
#include "tests/support/FileLink.h"

#include <system_error>

#include "platform/win32.h"
#include "tests/support/Wine.h"

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// Wine's own export: the host's name of a Windows path, on Wine's heap.
std::string unixNameOf(const fs::path& path) {
  using Convert = char*(CDECL*)(LPCWSTR);
  // Looked up at run time because Windows has no such export; a null result becomes an empty name,
  // which callers treat as failure.
  auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (convert == nullptr) return std::string();
  char* name = convert(path.wstring().c_str());
  if (name == nullptr) return std::string();
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// Wine starts a host program when CreateProcess is given one, and returns at
// once; `done` says when it has finished, within five seconds.
template <class Done>
bool runOnHost(const std::string& program, const std::string& arguments, Done done) {
  std::string commandLine = program + " " + arguments;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // Z: is Wine's drive for the host's root, so "/bin/ln" is started as "Z:/bin/ln", while the
  // command line keeps the plain host name.
  const std::string image = "Z:" + program;
  if (!CreateProcessA(image.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  // Closing the handles does not stop the program; it runs on while the loop below watches for its
  // effect.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // 500 rounds of 10 ms make the five seconds, and the check comes before the sleep, so finished
  // work returns at once.
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    Sleep(10);
  }
  return false;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }
#endif

}  // namespace

bool FileLink::make(const std::string& target, const fs::path& link) {
#ifdef _WIN32
  if (Wine::isHost()) {
    const std::string name = unixNameOf(link);
    if (name.empty()) return false;
    return runOnHost("/bin/ln", "-s " + quoted(target) + " " + quoted(name),
                     [&] { return GetFileAttributesW(link.wstring().c_str()) != INVALID_FILE_ATTRIBUTES; });
  }
#endif
  std::error_code error;
  fs::create_symlink(fs::u8path(target), link, error);
  return !error;
}

void FileLink::removeTreeFromHost(const fs::path& root) {
#ifdef _WIN32
  if (!Wine::isHost()) return;
  const std::string name = unixNameOf(root);
  if (name.empty()) return;
  runOnHost("/bin/rm", "-rf " + quoted(name),
            [&] { return GetFileAttributesW(root.wstring().c_str()) == INVALID_FILE_ATTRIBUTES; });
#else
  (void)root;
#endif
}

bool FileLink::renameOverFromHost(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
  if (!Wine::isHost()) return false;
  const std::string source = unixNameOf(from);
  const std::string target = unixNameOf(to);
  if (source.empty() || target.empty()) return false;
  // A rename takes the old name away, so the move counts as done once `from` no longer opens.
  return runOnHost("/bin/mv", "-f " + quoted(source) + " " + quoted(target),
                   [&] { return GetFileAttributesW(from.wstring().c_str()) == INVALID_FILE_ATTRIBUTES; });
#else
  (void)from;
  (void)to;
  return false;
#endif
}
