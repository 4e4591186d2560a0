// Running the copy job of the application's settings as the program runs it.
// The job lists and copies relative to the current directory, so it runs
// only inside the source folder, never against the folder that happens to be
// current: the source becomes the current directory for the job, and the one
// before is current again afterwards. The progress dialog is shown modally
// until the job ends it. The program, the benchmarks and the runner of the
// tests from outside all run it through here.
#pragma once

#include <functional>

#include "app/JobReport.h"
#include "platform/win32.h"

// Shows the progress dialog (owned by `owner`) for a job on copyApp.settings,
// then calls `ended` with the job's account while the source folder is still
// current, so that the account names what the job saw. False, and no job,
// when the source folder cannot be entered.
bool runJobInSource(HWND owner, const std::function<void(const JobReport&)>& ended);
