#include "platform/posix/user32/messages/ArrivalPace.h"

#include <sys/prctl.h>

namespace win32posix {

void ArrivalPace::keepTimersPrecise() {
  thread_local bool precise = false;
  if (precise) return;
  precise = true;
  prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);  // nanoseconds; a refusal leaves the alarms late, no worse
}

}  // namespace win32posix
