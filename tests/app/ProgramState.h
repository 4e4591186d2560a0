// What a test of the tool borrows from the program: the application object's
// settings, and the instance handle through which the dialogs find their
// templates (the entry point, which would store it, has not run). Both go
// back as they were when the test ends.
#pragma once

#include "app/CopyApp.h"
#include "framework/EntryPoint.h"

class ProgramState {
 public:
  ProgramState() : settings(copyApp.settings), instance(instanceHandle) { instanceHandle = GetModuleHandleA(nullptr); }
  ~ProgramState() {
    copyApp.settings = settings;
    instanceHandle = instance;
  }
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

 private:
  JobSettings settings;
  HINSTANCE instance;
};
