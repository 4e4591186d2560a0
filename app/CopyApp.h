// Kelvane's application object: the job settings, prefilled from the command
// line while the program's static objects are built.
#pragma once

#include "app/ArgumentList.h"
#include "app/JobSettings.h"
#include "framework/AppBase.h"

class CopyApp : public AppBase {
 public:
  // Builds no window: the registries do not exist yet when it runs.
  CopyApp();
  ~CopyApp() override;

  bool initInstance() override;

  // The first two non-empty arguments after the executable's path become
  // the source and the destination folder; the rest are ignored.
  static void takeFolders(const ArgumentList& split, JobSettings& job);

  ArgumentList arguments;
  JobSettings settings;
};

// The one application object, defined by the program (program/Kelvane.cpp)
// and not by this library, so that test programs can have their own.
extern CopyApp copyApp;
