// Positions are clamped to the range, low bound first, so a range whose
// bounds are reversed holds every position at its high bound, as in Wine.
// PBM_STEPIT is the exception: stepping out of the range wraps around into
// it, as the documentation describes, so the bar starts over.
#include "platform/posix/comctl32/ProgressBar.h"

#include <mutex>

#include "platform/posix/user32/windows/ClassTable.h"
#include "platform/posix/user32/controls/ControlState.h"

namespace win32posix {
namespace {

// The position arrives as long long so that the sum of two ints, as PBM_DELTAPOS makes, cannot
// overflow before the bounds bring it back into int.
int clamped(const ProgressState& state, long long position) {
  if (position < state.low) position = state.low;
  if (position > state.high) position = state.high;
  return static_cast<int>(position);
}

// In a range of 0 to 100, a step to 105 lands on 5 and a step to -10 lands on 90. A step to
// exactly 100 stays there, because both bounds count as inside.
int wrapped(const ProgressState& state, long long position) {
  long long span = static_cast<long long>(state.high) - state.low;
  // An empty or reversed range is clamped instead, which also keeps a zero span out of the
  // remainder below.
  if (span <= 0 || (position >= state.low && position <= state.high)) return clamped(state, position);
  long long offset = (position - state.low) % span;
  // The remainder takes the sign of the dividend, so a position below the range needs one span
  // added.
  if (offset < 0) offset += span;
  return static_cast<int>(state.low + offset);
}

// The message handlers reach a bar's state through this; what the body returns is widened to
// LRESULT, so negative positions keep their sign.
template <typename Body>
LRESULT withBar(HWND window, Body body) {
  return ControlState::access<ProgressState>(window, LRESULT{0}, [&body](ProgressState& state, WindowRecord&) {
    return static_cast<LRESULT>(body(state));
  });
}

// Both range messages answer the previous range in 16-bit halves.
LRESULT setRange(HWND window, int low, int high) {
  return withBar(window, [low, high](ProgressState& state) {
    // Taken before the bounds change. Each half keeps only 16 bits: a high bound of 70000 is
    // answered as 4464.
    LRESULT previous = MAKELRESULT(state.low, state.high);
    state.low = low;
    state.high = high;
    // A narrower range pulls the position in with it: 80 becomes 50 when 0 to 100 shrinks to 0 to
    // 50.
    state.position = clamped(state, state.position);
    return previous;
  });
}

// wantLow picks the bound that is answered, while rangeOut, which may be null, receives both.
LRESULT getRange(HWND window, WPARAM wantLow, LPARAM rangeOut) {
  PBRANGE range{0, 0};
  LRESULT answer = withBar(window, [&range, wantLow](ProgressState& state) {
    range = PBRANGE{state.low, state.high};
    return wantLow ? state.low : state.high;
  });
  if (auto* out = reinterpret_cast<PBRANGE*>(rangeOut)) *out = range;
  return answer;
}

// Sets the position to what `next` makes of it and answers the previous one.
template <typename Next>
LRESULT movePosition(HWND window, Next next) {
  return withBar(window, [&next](ProgressState& state) {
    int previous = state.position;
    state.position = next(state);
    return previous;
  });
}

}  // namespace

void ProgressBar::registerClass() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    description.style = CS_HREDRAW | CS_VREDRAW;
    description.lpfnWndProc = procedure;
    description.cbWndExtra = ControlState::extraBytes;
    description.lpszClassName = PROGRESS_CLASSA;
    ClassTable::instance().addBuiltIn(description, 0);
  });
}

LRESULT CALLBACK ProgressBar::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      // The state is attached before default processing and stays until WM_NCDESTROY, the last
      // message a window receives.
      ControlState::attach(window, std::make_unique<ProgressState>());
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_NCDESTROY:
      ControlState::detach(window);
      return 0;
    case PBM_SETRANGE:
      // The bounds are unsigned 16-bit words here, so each lies between 0 and 65535;
      // PBM_SETRANGE32 carries full signed ints.
      return setRange(window, LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32:
      return setRange(window, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
      return getRange(window, wParam, lParam);
    case PBM_GETPOS:
      return withBar(window, [](ProgressState& state) { return state.position; });
    case PBM_SETPOS:
      // The cast to int recovers a negative position from the unsigned WPARAM.
      return movePosition(window, [wParam](ProgressState& state) { return clamped(state, static_cast<int>(wParam)); });
    case PBM_DELTAPOS:
      return movePosition(window, [wParam](ProgressState& state) {
        return clamped(state, static_cast<long long>(state.position) + static_cast<int>(wParam));
      });
    case PBM_STEPIT:
      return movePosition(window, [](ProgressState& state) {
        return wrapped(state, static_cast<long long>(state.position) + state.step);
      });
    case PBM_SETSTEP:
      return withBar(window, [wParam](ProgressState& state) {
        int previous = state.step;
        state.step = static_cast<int>(wParam);
        return previous;
      });
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace win32posix
