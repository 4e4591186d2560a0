// The application library's dialogs and the copy job read the one
// application object (copyApp.settings), so the suites run against it as the
// program does, and it is built like the program's: the folder picker's start
// path, the application object, then the registries. Some suites build their
// own CopyApp objects besides.
#include <string>

#include "app/CopyApp.h"
#include "app/FolderPicker.h"
#include "framework/RegistryStartUp.h"

std::string browseStartPath;
CopyApp copyApp;
RegistryStartUp registryStartUp;
