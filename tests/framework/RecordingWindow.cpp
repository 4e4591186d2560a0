/*
 * Generates one override for each entry of QUILLON_WINDOW_HANDLERS: it does any side work through
 * AlsoDo, records its name and arguments, then returns the answer the test has set. Handlers that
 * need different recording or extra work have template specializations keyed by a Handler value.
 * The filter, the default procedure and the final message are written by hand but record into the
 * same events vector, so their order relative to the handlers is kept.
 */
#include "tests/framework/RecordingWindow.h"

#include <utility>

#include "framework/HandleMap.h"

std::vector<RecordingWindow::Event> RecordingWindow::handlerCalls() const {
  std::vector<Event> calls;
  for (const Event& event : events) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (event.name.rfind("on", 0) == 0 && event.name != "onFinalMessage") calls.push_back(event);
  }
  return calls;
}

int RecordingWindow::countOf(const std::string& name) const {
  int found = 0;
  for (const Event& event : events) found += event.name == name ? 1 : 0;
  return found;
}

int RecordingWindow::positionOf(const std::string& name) const {
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int RecordingWindow::defaultedCount(UINT message) const {
  int found = 0;
  for (const Event& event : events) {
    // The name is tested first because other events may have no arguments; defaultProcedure
    // records the message as its only one.
    found += event.name == "defaultProcedure" && event.arguments[0] == message ? 1 : 0;
  }
  return found;
}

void RecordingWindow::record(const char* name, std::vector<uint64_t> arguments) {
  events.push_back(Event{name, std::move(arguments), currentMessage});
}

// Only bool and LRESULT have a definition of answer, so a handler with another return type in the
// list would not link.
template <>
bool RecordingWindow::answer<bool>() const {
  return flagAnswer;
}

template <>
LRESULT RecordingWindow::answer<LRESULT>() const {
  return valueAnswer;
}

LRESULT RecordingWindow::defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
  record("defaultProcedure", {message});
  // Tests whether a value is present, not whether it is nonzero: a defaultAnswer of 0 also
  // replaces the real procedure.
  if (defaultAnswer) return *defaultAnswer;
  return WindowBase::defaultProcedure(message, wParam, lParam);
}

bool RecordingWindow::filterMessage(UINT message, WPARAM, LPARAM, LRESULT* result) {
  record("filterMessage", {message});
  // The event is already recorded, so messages that are not claimed show up in events too.
  if (!claimedMessage || *claimedMessage != message) return false;
  if (claimWrites) *result = *claimWrites;
  return true;
}

void RecordingWindow::onFinalMessage() { record("onFinalMessage", {}); }

namespace {

// Gives every handler a compile-time value, which the specializations below are chosen by.
enum class Handler {
#define RECORDING_WINDOW_NAME(result, name, parameters, arguments) name,
  QUILLON_WINDOW_HANDLERS(RECORDING_WINDOW_NAME)
#undef RECORDING_WINDOW_NAME
};

// The arguments a handler's call is recorded with: all of them, but for a
// pointer the handler writes through, which says nothing a test could expect.
template <Handler handler, typename... Parts>
std::vector<uint64_t> recorded(Parts... parts) {
  return {argument(parts)...};
}

template <>
std::vector<uint64_t> recorded<Handler::onEraseBkgnd>(HDC context, LRESULT*) {
  return {argument(context)};
}

// What a handler does besides recording its call and answering, called with
// the handler's arguments; most do nothing more.
template <Handler handler>
struct AlsoDo {
  RecordingWindow& window;
  template <typename... Parts>
  void operator()(Parts...) const {}
};

template <>
struct AlsoDo<Handler::onCreate> {
  RecordingWindow& window;
  void operator()(CREATESTRUCTA* creation) const {
    window.creationParameter = creation == nullptr ? nullptr : creation->lpCreateParams;
  }
};

template <>
struct AlsoDo<Handler::onEraseBkgnd> {
  RecordingWindow& window;
  void operator()(HDC, LRESULT* result) const {
    if (window.eraseWrites) *result = *window.eraseWrites;
  }
};

template <>
struct AlsoDo<Handler::onNcDestroy> {
  RecordingWindow& window;
  // Also false when the handle is mapped to a different object.
  void operator()() const { window.mappedInNcDestroy = HandleMap::find(window.handle) == &window; }
};

}  // namespace

// The arguments parameter brings its own parentheses, so writing it after the AlsoDo object and
// after recorded turns both into calls.
#define RECORDING_WINDOW_HANDLER(result, name, parameters, arguments) \
  result RecordingWindow::name parameters {                          \
    AlsoDo<Handler::name>{*this} arguments;                          \
    record(#name, recorded<Handler::name> arguments);                \
    return answer<result>();                                         \
  }
QUILLON_WINDOW_HANDLERS(RECORDING_WINDOW_HANDLER)
#undef RECORDING_WINDOW_HANDLER
