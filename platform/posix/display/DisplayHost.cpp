#include "platform/posix/display/DisplayHost.h"

#include "platform/posix/display/ScreenChanges.h"
#include "platform/posix/user32/windows/DisplayChange.h"

namespace win32posix {

ScreenSnapshot DisplayHost::snapshot() { return ScreenSnapshot::take(); }

unsigned long long DisplayHost::generation() { return ScreenChanges::generation(); }

unsigned long long DisplayHost::waitForChange(unsigned long long seen, std::chrono::steady_clock::time_point until) {
  return ScreenChanges::waitPast(seen, until);
}

void DisplayHost::offerScreen(int width, int height) { DisplayChange::apply(width, height); }

}  // namespace win32posix
