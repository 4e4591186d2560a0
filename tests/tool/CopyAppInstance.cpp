// The tool's suites run against the one application object, as the program
// does: the dialogs and the copy job read copyApp.settings directly. It is
// built like the program's: the folder picker's start path, the application
// object, then the registries.
#include <string>

#include "app/CopyApp.h"
#include "app/FolderPicker.h"
#include "framework/RegistryStartUp.h"

std::string browseStartPath;
CopyApp copyApp;
RegistryStartUp registryStartUp;
