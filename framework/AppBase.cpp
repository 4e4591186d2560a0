// The default behaviour of the application object. Its constructor and
// destructor live with the entry point (EntryPoint.cpp).
#include "framework/AppBase.h"

bool AppBase::initInstance() { return false; }

int AppBase::exitInstance() { return exitCode; }

bool AppBase::spareHook(int) { return false; }
