// What the entry point keeps of its arguments for the rest of the framework.
#pragma once

#include "platform/win32.h"

// The executable's instance: dialog templates, window classes and icons are
// found through it.
extern HINSTANCE instanceHandle;
// The command-line text after the executable's name.
extern char* commandLine;
extern int showCommand;
