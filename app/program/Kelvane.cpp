// The Kelvane program's static objects, in the order in which they must be
// built before the entry point runs.
//
// Static objects of one translation unit are built in the order of their
// definitions, and torn down in the reverse order, interleaved with the
// function-local statics that hold the registries. So this file alone fixes
// the order, whatever order the linker puts the other files in; the start-up
// program of the tests is built the same way and shows it.
#include <string>

#include "app/CopyApp.h"
#include "app/FolderPicker.h"
#include "framework/RegistryStartUp.h"

// 1. The folder picker's remembered start path: built first, so it is
//    released last.
std::string browseStartPath;

// 2. The application object. Its constructor splits the command line; it
//    must create no window, for the registries do not exist yet.
CopyApp copyApp;

// 3 and 4. ModelessDialogList, then HandleMap. The MessageTable needs no
// place: the compiler builds it, so it is complete before anything runs.
RegistryStartUp registryStartUp;
