// The process's GUI entry point and the application object it drives.
//
// The application object's constructor is defined here, next to WinMain, so
// that every program that has an application object also links the entry
// point out of the framework library. Nothing else refers to WinMain but the
// runtime's start-up code (natively, our main), which the linker may well read
// after the framework library, too late to take WinMain from it.
#include "framework/EntryPoint.h"

#include "framework/AppBase.h"

// Constant-initialised, so they hold their values before any static object
// is built, whichever translation unit builds the application object.
AppBase* currentApp = nullptr;
HINSTANCE instanceHandle = nullptr;
char* commandLine = nullptr;
int showCommand = 0;

AppBase::AppBase() { currentApp = this; }

AppBase::~AppBase() { currentApp = nullptr; }

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR line, int show) {
  instanceHandle = instance;
  commandLine = line;
  showCommand = show;
  AppBase* app = currentApp;
  // A program without an application object has nothing to run; it fails
  // rather than crashing.
  if (app == nullptr) return 1;
  if (app->initInstance()) app->exitCode = app->run();
  return app->exitInstance();
}
