// A program built like Kelvane: its static objects are defined in the
// program's order, and each of them writes a line to a journal when it is
// built and when it is torn down. The application notes what it took from its
// command line. The first argument names the journal.
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/ArgumentList.h"
#include "app/CopyApp.h"
#include "framework/EntryPoint.h"
#include "framework/HandleMap.h"
#include "framework/ModelessDialogList.h"
#include "framework/RegistryStartUp.h"
#include "platform/win32.h"

namespace {

// Each line finds the journal afresh, so that it can be written before the
// application object exists and after it is gone.
void note(const std::string& line) {
  ArgumentList split;
  if (split.argumentCount < 2) return;
  std::FILE* journal = std::fopen(split.argumentStarts[1], "a");
  if (journal == nullptr) return;
  std::fprintf(journal, "%s\n", line.c_str());
  std::fclose(journal);
}

std::string applicationState() { return currentApp == nullptr ? "no application" : "application set"; }

// The registries are readable at any time: they are plain storage, empty
// before their set-up and again after their teardown.
std::string registryState() {
  return "list " + std::to_string(ModelessDialogList::count()) + ", map " + std::to_string(HandleMap::count());
}

// The entry point's line is the process's line without the program's path.
bool holdsTheArgumentsAfterTheProgram(const char* line) {
  ArgumentList full;
  ArgumentList rest(line);
  if (rest.argumentCount != full.argumentCount - 1) return false;
  for (int i = 0; i < rest.argumentCount; ++i) {
    if (std::string(rest.argumentStarts[i]) != full.argumentStarts[i + 1]) return false;
  }
  return true;
}

class StartPathStandIn {
 public:
  StartPathStandIn() { note("start path built; " + applicationState()); }
  ~StartPathStandIn() { note("start path released; " + applicationState()); }
};

class StartUpApp : public CopyApp {
 public:
  StartUpApp() {
    note(std::string("application built; ") + (currentApp == this ? "current" : "not current") + "; " +
         registryState());
    for (int i = 2; i < arguments.argumentCount; ++i) {
      note("argument: [" + std::string(arguments.argumentStarts[i]) + "]");
    }
    note("source: [" + settings.source + "]");
    note("destination: [" + settings.destination + "]");
    note("mask: [" + settings.mask + "] separator: [" + settings.separator +
         "] delete: " + (settings.deleteSources ? "yes" : "no"));
  }
  ~StartUpApp() override { note("application torn down; " + registryState()); }

  bool initInstance() override {
    note("initInstance; " + registryState());
    note(std::string("entry point: ") + (instanceHandle == GetModuleHandleA(nullptr) ? "own" : "other") +
         " instance, show " + std::to_string(showCommand) + ", line " +
         (holdsTheArgumentsAfterTheProgram(commandLine) ? "after the program" : "wrong"));
    return CopyApp::initInstance();
  }
  int exitInstance() override {
    note("exitInstance");
    return CopyApp::exitInstance();
  }
};

// Marks both registries once they are set up, so that their teardown shows.
class RegistryWitness {
 public:
  RegistryWitness() {
    HWND marker = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7fff0000u));
    ModelessDialogList::lock();
    ModelessDialogList::insert(marker);
    ModelessDialogList::unlock();
    HandleMap::insert(marker, nullptr);
    note("registries set up; " + registryState());
  }
  ~RegistryWitness() { note("registries still there; " + registryState()); }
};

// The program's order: the folder picker's start path, the application
// object, the registries; then the witness, which only this program has.
StartPathStandIn startPath;
StartUpApp startUpApp;
RegistryStartUp registryStartUp;
RegistryWitness registryWitness;

}  // namespace
