// The tool's suites run against the one application object, as the program
// does: the dialogs and the copy job read copyApp.settings directly. It is
// built like the program's, before the registries.
#include "app/CopyApp.h"
#include "framework/RegistryStartUp.h"

CopyApp copyApp;
RegistryStartUp registryStartUp;
