// A program built like Kelvane: its static objects are defined in the
// program's order, with witnesses between them that write a line to a journal
// when they are built and when they are torn down, so that each object's
// neighbours show when it exists. The witness after the application notes
// what the application took from its command line. The first argument names
// the journal.
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/ArgumentList.h"
#include "app/CopyApp.h"
#include "app/FolderPicker.h"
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

// Long enough to live on the heap, so that a use after its release would show.
const char* const remembered = "a start path that the application object must not outlive";

// Opens and closes the program's order; the start path is not its to read.
class ProgramWitness {
 public:
  ProgramWitness() { note("program starts; " + applicationState()); }
  ~ProgramWitness() { note("program ends; " + applicationState()); }
};

// Stands between the start path and the application object: the path is
// usable before the application exists and still holds its text after it.
class StartPathWitness {
 public:
  StartPathWitness() {
    note("start path built: [" + browseStartPath + "]; " + applicationState());
    browseStartPath = remembered;
  }
  ~StartPathWitness() {
    note(std::string("start path ") + (browseStartPath == remembered ? "kept" : "lost") + "; " + applicationState());
  }
};

// Right after the application object: what its construction did, and what
// is left when its turn to go comes.
class ApplicationWitness {
 public:
  ApplicationWitness() {
    note(std::string("application built; ") + (currentApp == &copyApp ? "current" : "not current") + "; " +
         registryState() + "; start path " + (browseStartPath == remembered ? "kept" : "lost"));
    for (int i = 2; i < copyApp.arguments.argumentCount; ++i) {
      note("argument: [" + std::string(copyApp.arguments.argumentStarts[i]) + "]");
    }
    const JobSettings& job = copyApp.settings;
    note("source: [" + job.source + "]");
    note("destination: [" + job.destination + "]");
    note("mask: [" + job.mask + "] separator: [" + job.separator + "] delete: " + (job.deleteSources ? "yes" : "no"));
  }
  ~ApplicationWitness() { note("application about to go; " + registryState()); }
};

// Marks both registries once they are set up, so that their teardown shows;
// when it goes, the entry point has run.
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
  ~RegistryWitness() {
    note(std::string("entry point: ") + (instanceHandle == GetModuleHandleA(nullptr) ? "own" : "other") +
         " instance, show " + std::to_string(showCommand) + ", line " +
         (holdsTheArgumentsAfterTheProgram(commandLine) ? "after the program" : "wrong"));
    note("registries still there; " + registryState());
  }
};

}  // namespace

// The program's order (program/Kelvane.cpp): the folder picker's start path,
// the application object, the registries; the witnesses between them are
// this program's own. The program has no resources, so the application's
// settings dialog cannot be shown and its run ends at once, running no job.
ProgramWitness programWitness;
std::string browseStartPath;
StartPathWitness startPathWitness;
CopyApp copyApp;
ApplicationWitness applicationWitness;
RegistryStartUp registryStartUp;
RegistryWitness registryWitness;
