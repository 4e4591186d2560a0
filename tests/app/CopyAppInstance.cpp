// The application library's dialogs read the one application object, so
// every program that links it defines the program's static objects, here in
// the program's order too. The suites build their own CopyApp objects besides.
#include <string>

#include "app/CopyApp.h"
#include "app/FolderPicker.h"
#include "framework/RegistryStartUp.h"

std::string browseStartPath;
CopyApp copyApp;
RegistryStartUp registryStartUp;
