// The LISTBOX class, single selection: strings in the order added (or sorted
// without regard to case with LBS_SORT), one selected item, and the top index
// that a back end scrolls to. The user changes the selection with the arrow
// keys, Home, End, Page Up, Page Down and the mouse; with LBS_NOTIFY the parent
// hears LBN_SELCHANGE for each such key press and for a click on an item
// (when the button comes up), and LBN_DBLCLK for a double click. As in Wine,
// a key press notifies even when the selection stays where it was. The mouse
// wheel scrolls the list without moving the selection.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/posix/user32/controls/ControlNotification.h"
#include "platform/posix/user32/controls/ControlState.h"
#include "platform/posix/user32/controls/HeadlessMetrics.h"
#include "platform/posix/user32/controls/StandardControls.h"

namespace win32posix {
namespace {

int visibleItems(const WindowRecord& record) {
  int height = record.clientRect.bottom - record.clientRect.top;
  return std::max(1, height / HeadlessMetrics::lineHeight);
}

int count(const ListBoxState& state) { return static_cast<int>(state.items.size()); }

bool notifies(const WindowRecord& record) { return (record.style & LBS_NOTIFY) != 0; }

int highestTop(const ListBoxState& state, const WindowRecord& record) {
  return std::max(0, count(state) - visibleItems(record));
}

void scrollIntoView(ListBoxState& state, const WindowRecord& record, int index) {
  int visible = visibleItems(record);
  if (index < state.topIndex) state.topIndex = index;
  if (index >= state.topIndex + visible) state.topIndex = index - visible + 1;
  state.topIndex = std::max(0, std::min(state.topIndex, highestTop(state, record)));
}

void select(ListBoxState& state, const WindowRecord& record, int index) {
  state.selection = state.caretIndex = index;
  scrollIntoView(state, record, index);
}

template <typename Result, typename Body>
Result withList(HWND window, Result fallback, Body body) {
  return ControlState::access<ListBoxState>(window, fallback, body);
}

std::string textOf(LPARAM lParam) {
  auto* text = reinterpret_cast<LPCSTR>(lParam);
  return text != nullptr ? std::string(text) : std::string();
}

// Sorted lists put a new string before the first one that is not smaller.
int sortedPlace(const ListBoxState& state, const std::string& text) {
  auto place = std::lower_bound(state.items.begin(), state.items.end(), text,
                                [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  return static_cast<int>(place - state.items.begin());
}

// LB_ADDSTRING adds at the end or, with LBS_SORT, in order; LB_INSERTSTRING
// inserts at the index it is given, -1 meaning the end, and never sorts.
enum class Placing { add, insert };

LRESULT insert(HWND window, Placing placing, int index, const std::string& text) {
  return withList(window, LRESULT{LB_ERR}, [placing, index, &text](ListBoxState& state, WindowRecord& record) {
    int place = index;
    if (placing == Placing::add) place = (record.style & LBS_SORT) != 0 ? sortedPlace(state, text) : count(state);
    if (place == -1) place = count(state);
    if (place < 0 || place > count(state)) return LRESULT{LB_ERR};
    state.items.insert(state.items.begin() + place, text);
    if (state.selection >= place) ++state.selection;
    return static_cast<LRESULT>(place);
  });
}

LRESULT erase(HWND window, WPARAM wParam) {
  int index = static_cast<int>(wParam);
  return withList(window, LRESULT{LB_ERR}, [index](ListBoxState& state, WindowRecord& record) {
    if (index < 0 || index >= count(state)) return LRESULT{LB_ERR};
    state.items.erase(state.items.begin() + index);
    if (state.selection == index) state.selection = -1;
    if (state.selection > index) --state.selection;
    state.caretIndex = std::max(0, std::min(state.caretIndex, count(state) - 1));
    state.topIndex = std::min(state.topIndex, highestTop(state, record));
    return static_cast<LRESULT>(count(state));
  });
}

LRESULT reset(HWND window) {
  return withList(window, LRESULT{LB_OKAY}, [](ListBoxState& state, WindowRecord&) {
    state.items.clear();
    state.selection = -1;
    state.caretIndex = state.topIndex = 0;
    state.selectionPending = false;
    return LRESULT{LB_OKAY};
  });
}

// -1 clears the selection, and still answers LB_ERR, as documented; a
// position past the end leaves the selection alone.
LRESULT setSelection(HWND window, WPARAM wParam) {
  int index = static_cast<int>(wParam);
  return withList(window, LRESULT{LB_ERR}, [index](ListBoxState& state, WindowRecord& record) {
    if (index == -1) state.selection = -1;
    if (index < 0 || index >= count(state)) return LRESULT{LB_ERR};
    select(state, record, index);
    return static_cast<LRESULT>(index);
  });
}

// Without a buffer the answer is the length alone, as Wine gives it.
LRESULT copyText(HWND window, WPARAM wParam, LPARAM lParam, bool copy) {
  int index = static_cast<int>(wParam);
  auto* buffer = reinterpret_cast<LPSTR>(lParam);
  return withList(window, LRESULT{LB_ERR}, [index, buffer, copy](ListBoxState& state, WindowRecord&) {
    if (index < 0 || index >= count(state)) return LRESULT{LB_ERR};
    const std::string& item = state.items[static_cast<size_t>(index)];
    if (copy && buffer != nullptr) std::memcpy(buffer, item.c_str(), item.size() + 1);
    return static_cast<LRESULT>(item.size());
  });
}

LRESULT setTop(HWND window, WPARAM wParam) {
  int index = static_cast<int>(wParam);
  return withList(window, LRESULT{LB_ERR}, [index](ListBoxState& state, WindowRecord& record) {
    if (index < 0) return LRESULT{LB_ERR};
    state.topIndex = std::min(index, highestTop(state, record));
    return LRESULT{LB_OKAY};
  });
}

LRESULT readField(HWND window, int ListBoxState::*field) {
  return withList(window, LRESULT{LB_ERR},
                  [field](ListBoxState& state, WindowRecord&) { return static_cast<LRESULT>(state.*field); });
}

LRESULT itemCount(HWND window) {
  return withList(window, LRESULT{0}, [](ListBoxState& state, WindowRecord&) { return static_cast<LRESULT>(count(state)); });
}

// Where a navigation key takes the selection; with nothing selected, the
// item with the focus rectangle is where the arrows start and end.
int target(const ListBoxState& state, const WindowRecord& record, WPARAM key) {
  int from = state.caretIndex;
  int page = std::max(1, visibleItems(record) - 1);
  bool none = state.selection < 0;
  switch (key) {
    case VK_UP:
    case VK_LEFT:
      return none ? from : from - 1;
    case VK_DOWN:
    case VK_RIGHT:
      return none ? from : from + 1;
    case VK_PRIOR:
      return from - page;
    case VK_NEXT:
      return from + page;
    case VK_HOME:
      return 0;
    case VK_END:
      return count(state) - 1;
    default:
      return -1;
  }
}

bool isNavigation(WPARAM key) {
  return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || key == VK_PRIOR || key == VK_NEXT ||
         key == VK_HOME || key == VK_END;
}

void onKeyDown(HWND window, WPARAM key) {
  if (!isNavigation(key)) return;
  bool notify = withList(window, false, [key](ListBoxState& state, WindowRecord& record) {
    if (state.items.empty()) return false;
    select(state, record, std::max(0, std::min(target(state, record, key), count(state) - 1)));
    return notifies(record);
  });
  if (notify) ControlNotification::send(window, LBN_SELCHANGE);
}

void onButtonDown(HWND window, LPARAM point) {
  SetFocus(window);
  int row = static_cast<short>(HIWORD(point)) / HeadlessMetrics::lineHeight;
  withList(window, 0, [row](ListBoxState& state, WindowRecord& record) {
    int index = state.topIndex + row;
    if (row < 0 || index >= count(state)) return 0;
    select(state, record, index);
    state.selectionPending = true;
    return 0;
  });
}

void onButtonUp(HWND window) {
  bool notify = withList(window, false, [](ListBoxState& state, WindowRecord& record) {
    bool pending = state.selectionPending;
    state.selectionPending = false;
    return pending && notifies(record);
  });
  if (notify) ControlNotification::send(window, LBN_SELCHANGE);
}

// Three lines a notch, the system's default wheel setting, or a page when a
// page is shorter; part of a notch scrolls its share of whole lines, and
// what is left of it waits for the next turn.
constexpr int linesPerNotch = 3;

void onWheel(HWND window, WPARAM wParam) {
  int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  withList(window, 0, [delta](ListBoxState& state, WindowRecord& record) {
    state.wheelRest += delta;
    int lines = std::min(linesPerNotch, visibleItems(record));
    int scrolled = state.wheelRest * lines / WHEEL_DELTA;
    state.wheelRest -= scrolled * WHEEL_DELTA / lines;
    state.topIndex = std::clamp(state.topIndex - scrolled, 0, highestTop(state, record));
    return 0;
  });
}

void onDoubleClick(HWND window) {
  bool notify = withList(window, false, [](ListBoxState&, WindowRecord& record) { return notifies(record); });
  if (notify) ControlNotification::send(window, LBN_DBLCLK);
}

void focusChanged(HWND window, bool focused) {
  withList(window, 0, [focused](ListBoxState& state, WindowRecord&) {
    state.focused = focused;
    return 0;
  });
  ControlNotification::send(window, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

}  // namespace

LRESULT CALLBACK StandardControls::listBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      ControlState::attach(window, std::make_unique<ListBoxState>());
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_NCDESTROY:
      ControlState::detach(window);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
      return insert(window, Placing::add, -1, textOf(lParam));
    case LB_INSERTSTRING:
      return insert(window, Placing::insert, static_cast<int>(wParam), textOf(lParam));
    case LB_DELETESTRING:
      return erase(window, wParam);
    case LB_RESETCONTENT:
      return reset(window);
    case LB_GETCOUNT:
      return itemCount(window);
    case LB_SETCURSEL:
      return setSelection(window, wParam);
    case LB_GETCURSEL:
      return readField(window, &ListBoxState::selection);
    case LB_GETTEXT:
      return copyText(window, wParam, lParam, true);
    case LB_GETTEXTLEN:
      return copyText(window, wParam, lParam, false);
    case LB_GETTOPINDEX:
      return readField(window, &ListBoxState::topIndex);
    case LB_SETTOPINDEX:
      return setTop(window, wParam);
    case LB_GETCARETINDEX:
      return readField(window, &ListBoxState::caretIndex);
    case LB_GETITEMHEIGHT:
      return HeadlessMetrics::lineHeight;
    case WM_KEYDOWN:
      onKeyDown(window, wParam);
      return 0;
    case WM_LBUTTONDOWN:
      onButtonDown(window, lParam);
      return 0;
    case WM_LBUTTONUP:
      onButtonUp(window);
      return 0;
    case WM_LBUTTONDBLCLK:
      onDoubleClick(window);
      return 0;
    case WM_MOUSEWHEEL:
      onWheel(window, wParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focusChanged(window, message == WM_SETFOCUS);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace win32posix
