// A window object that records, in order, every handler call with the
// arguments it got, every message its filter and its default procedure saw,
// and its final message; its handlers answer as the test tells them. It
// overrides every handler of framework/WindowHandlerList.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/WindowBase.h"
#include "framework/WindowHandlerList.h"

// One argument as a number, so that the tests can compare any kind of part.
template <typename Part>
uint64_t argument(Part part) {
  if constexpr (std::is_pointer<Part>::value) {
    return reinterpret_cast<uintptr_t>(part);
  } else {
    return static_cast<uint64_t>(static_cast<uintptr_t>(part));
  }
}

class RecordingWindow : public WindowBase {
 public:
  struct Event {
    std::string name;
    std::vector<uint64_t> arguments;
    // currentMessage when the event happened.
    UINT current;
  };

  std::vector<Event> events;

  // What flag handlers (and onEraseBkgnd) return.
  bool flagAnswer = false;
  // What value handlers return.
  LRESULT valueAnswer = 0;
  // Written by onEraseBkgnd into the result when set.
  std::optional<LRESULT> eraseWrites;
  // filterMessage claims this message, writing claimWrites when that is set.
  std::optional<UINT> claimedMessage;
  std::optional<LRESULT> claimWrites;
  // Answered by defaultProcedure instead of the real one when set, for objects without a window.
  std::optional<LRESULT> defaultAnswer;
  // lpCreateParams of the creation record onCreate got; the record itself is gone by the time tests look.
  void* creationParameter = nullptr;
  // Whether the handle was still mapped to this object when onNcDestroy ran.
  bool mappedInNcDestroy = false;

  // Handler calls only: the events whose name starts with "on", onFinalMessage excepted.
  std::vector<Event> handlerCalls() const;
  int countOf(const std::string& name) const;
  // Position of the first event of that name, -1 when none.
  int positionOf(const std::string& name) const;
  // Messages that defaultProcedure got.
  int defaultedCount(UINT message) const;

  LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool filterMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void onFinalMessage() override;

#define RECORDING_WINDOW_HANDLER(result, name, parameters, arguments) result name parameters override;
  QUILLON_WINDOW_HANDLERS(RECORDING_WINDOW_HANDLER)
#undef RECORDING_WINDOW_HANDLER

 private:
  // What a handler answers: flagAnswer for a flag handler, valueAnswer for a value handler.
  template <typename Result>
  Result answer() const;
  void record(const char* name, std::vector<uint64_t> arguments);
};
