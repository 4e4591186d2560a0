// The application object: a program has exactly one, a static object of a
// class derived from AppBase, and the entry point drives it.
#pragma once

#include "platform/win32.h"

class AppBase {
 public:
  AppBase();
  virtual ~AppBase();
  AppBase(const AppBase&) = delete;
  AppBase& operator=(const AppBase&) = delete;

  // Start-up; true keeps the application alive in the message loop.
  virtual bool initInstance();
  // Shut-down; the result becomes the process exit code.
  virtual int exitInstance();
  // The message loop; returns the value given to PostQuitMessage.
  virtual int run();
  // Fetches and routes one message; false once WM_QUIT has been retrieved.
  virtual bool pumpMessage(MSG* message);
  // A spare extension point; the framework never calls it.
  virtual bool spareHook(int value);

  int exitCode = 0;
};

// The one application object; set while it exists.
extern AppBase* currentApp;
