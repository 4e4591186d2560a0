// The program's GUI entry point, which the program itself defines. On Windows
// the C runtime calls it; in the native build our main() does.
#pragma once

#include "base.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
