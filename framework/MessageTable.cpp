/*
 * Adapts raw window messages to the typed virtual handlers of WindowBase.
 * WindowBase::handleMessage looks up a slot by message number and calls its entry, which unpacks
 * the arguments, calls the handler and answers whether the message was handled; after false, the
 * message goes on to defaultProcedure. Templates cover argument layouts that several messages
 * share, and plain functions cover the rest. Owner-drawing and notification messages are offered
 * to the bound child control before the window that received them. The entries keep no state of
 * their own, and build places them in their slots at compile time.
 */
#include "framework/MessageTable.h"

#include "framework/HandleMap.h"
#include "framework/WindowBase.h"

namespace {
using Entry = MessageTable::Entry;

// Words are never sign-extended: a coordinate of -1 arrives as 65535.
template <typename Part>
UINT lowWord(Part part) {
  return static_cast<UINT>(static_cast<DWORD_PTR>(part) & 0xFFFFu);
}

template <typename Part>
UINT highWord(Part part) {
  // The mask matters after the shift because the part may be 64 bits wide and carry bits above the
  // second word. For 0x00050003 this gives 5, and lowWord gives 3.
  return static_cast<UINT>((static_cast<DWORD_PTR>(part) >> 16) & 0xFFFFu);
}

template <typename Handle, typename Part>
Handle handleIn(Part part) {
  return reinterpret_cast<Handle>(part);
}

// Nothing is checked or copied: the handler sees the sender's own structure, and a part of 0
// arrives as a null pointer.
template <typename Target>
Target* pointerIn(LPARAM part) {
  return reinterpret_cast<Target*>(part);
}

// Zero is stored too, but the false that goes with it makes handleMessage return
// defaultProcedure's answer instead. A value handler therefore cannot end a message with 0:
// HTNOWHERE from onNcHitTest, for example, still leads to the default hit test.
bool produced(LRESULT value, LRESULT* result) {
  *result = value;
  return value != 0;
}

// Fills the slots without a handler, so that a caller can call what it finds there without a null
// test.
bool notHandled(WindowBase&, WPARAM, LPARAM, LRESULT*) { return false; }

// Entry shapes shared by several messages, one instance per handler.

template <bool (WindowBase::*handler)()>
bool noArguments(WindowBase& window, WPARAM, LPARAM, LRESULT*) {
  // The handler is a template argument, so the entry stays a plain function pointer, while the
  // call through the member pointer still reaches a derived class's override. The unused parts can
  // be read from currentWParam and currentLParam, until a nested message to the same object
  // overwrites them.
  return (window.*handler)();
}

template <bool (WindowBase::*handler)(WPARAM, LPARAM)>
bool wholeParts(WindowBase& window, WPARAM wParam, LPARAM lParam, LRESULT*) {
  return (window.*handler)(wParam, lParam);
}

template <bool (WindowBase::*handler)(WPARAM)>
bool wholeWParam(WindowBase& window, WPARAM wParam, LPARAM, LRESULT*) {
  return (window.*handler)(wParam);
}

template <bool (WindowBase::*handler)(HWND)>
bool windowInWParam(WindowBase& window, WPARAM wParam, LPARAM, LRESULT*) {
  return (window.*handler)(handleIn<HWND>(wParam));
}

template <bool (WindowBase::*handler)(HWND)>
bool windowInLParam(WindowBase& window, WPARAM, LPARAM lParam, LRESULT*) {
  return (window.*handler)(handleIn<HWND>(lParam));
}

// The low word of lParam is the repeat count. The whole lParam follows it because its upper bits
// hold the scan code and the key state flags.
template <bool (WindowBase::*handler)(WPARAM, UINT, LPARAM)>
bool key(WindowBase& window, WPARAM wParam, LPARAM lParam, LRESULT*) {
  return (window.*handler)(wParam, lowWord(lParam), lParam);
}

template <LRESULT (WindowBase::*handler)(HDC, HWND)>
bool controlColour(WindowBase& window, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return produced((window.*handler)(handleIn<HDC>(wParam), handleIn<HWND>(lParam)), result);
}

template <bool (WindowBase::*handler)(UINT, UINT, HWND)>
bool scroll(WindowBase& window, WPARAM wParam, LPARAM lParam, LRESULT*) {
  // The position has only the 16 bits of its word, so a scroll range beyond 65535 does not fit in
  // it. The handle is null when the window's own standard scroll bar sends the message.
  return (window.*handler)(lowWord(wParam), highWord(wParam), handleIn<HWND>(lParam));
}

template <bool (WindowBase::*handler)(UINT, UINT, HMENU)>
bool menu(WindowBase& window, WPARAM wParam, LPARAM lParam, LRESULT*) {
  return (window.*handler)(lowWord(wParam), highWord(wParam), handleIn<HMENU>(lParam));
}

template <bool (WindowBase::*handler)(WPARAM, RECT*)>
bool rectangle(WindowBase& window, WPARAM wParam, LPARAM lParam, LRESULT*) {
  // The rectangle is the system's own, so a handler that changes it adjusts the drag in progress.
  return (window.*handler)(wParam, pointerIn<RECT>(lParam));
}

// The object bound to the parent's child control with this identifier, if any.
WindowBase* controlObject(HWND parent, WPARAM controlId) {
  if (parent == nullptr) return nullptr;
  HWND control = GetDlgItem(parent, static_cast<int>(controlId));
  // A null answer covers both a missing control and one with no object bound to it; either way the
  // caller turns to the window itself.
  return control == nullptr ? nullptr : HandleMap::find(control);
}

// The control an owner-drawing message is about gets the first chance.
template <typename Item, bool (WindowBase::*own)(WPARAM, Item*), bool (WindowBase::*reflected)(WPARAM, Item*)>
bool reflectedToControl(WindowBase& window, WPARAM wParam, LPARAM lParam, LRESULT*) {
  Item* item = pointerIn<Item>(lParam);
  WindowBase* control = controlObject(window.handle, wParam);
  // Only true from the control ends the message here. After a refusal the window's own handler
  // gets the same item, including whatever the control wrote into it.
  if (control != nullptr && (control->*reflected)(wParam, item)) return true;
  return (window.*own)(wParam, item);
}

// Single-message entries.

bool activate(WindowBase& window, WPARAM wParam, LPARAM lParam, LRESULT*) {
  return window.onActivate(lowWord(wParam), handleIn<HWND>(lParam), highWord(wParam));
}

bool command(WindowBase& window, WPARAM wParam, LPARAM lParam, LRESULT*) {
  // The handler's order differs from the message's: the control comes first, then identifier and
  // code. The control is null when the command comes from a menu or an accelerator.
  return window.onCommand(handleIn<HWND>(lParam), lowWord(wParam), highWord(wParam));
}

bool create(WindowBase& window, WPARAM, LPARAM lParam, LRESULT*) {
  return window.onCreate(pointerIn<CREATESTRUCTA>(lParam));
}

bool eraseBackground(WindowBase& window, WPARAM wParam, LPARAM, LRESULT* result) {
  // The handler gets result itself instead of going through produced, so its flag alone decides.
  // It can report the message as handled with any value, even 0, or leave the caller's default in
  // place.
  return window.onEraseBkgnd(handleIn<HDC>(wParam), result);
}

bool getDialogCode(WindowBase& window, WPARAM, LPARAM lParam, LRESULT* result) {
  // The system may send this message without a MSG, so an override must accept a null pointer.
  return produced(window.onGetDlgCode(pointerIn<MSG>(lParam)), result);
}

bool help(WindowBase& window, WPARAM, LPARAM lParam, LRESULT* result) {
  return produced(window.onHelp(pointerIn<HELPINFO>(lParam)), result);
}

bool mouseWheel(WindowBase& window, WPARAM wParam, LPARAM lParam, LRESULT*) {
  // The delta is signed in the message but arrives zero-extended: one notch towards the user,
  // -120, reaches the handler as 65416.
  return window.onMouseWheel(lowWord(wParam), highWord(wParam), lParam);
}

bool move(WindowBase& window, WPARAM, LPARAM lParam, LRESULT*) {
  return window.onMove(lowWord(lParam), highWord(lParam));
}

bool hitTest(WindowBase& window, WPARAM, LPARAM lParam, LRESULT* result) {
  return produced(window.onNcHitTest(lParam), result);
}

// The sending control gets the first chance; a value of 0 from it hands both
// the result and the decision to the window itself. A WM_NOTIFY without its
// header, which only a hand-made message can be, goes to the window alone.
bool notify(WindowBase& window, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  NMHDR* header = pointerIn<NMHDR>(lParam);
  WindowBase* control = header == nullptr || header->hwndFrom == nullptr ? nullptr : HandleMap::find(header->hwndFrom);
  // The control is found by the handle in the header, not by the identifier in wParam. If it
  // produces 0, the next call overwrites that 0 in *result with the window's own answer.
  if (control != nullptr && produced(control->onNotifyReflected(wParam, header), result)) return true;
  return produced(window.onNotify(wParam, header), result);
}

bool size(WindowBase& window, WPARAM wParam, LPARAM lParam, LRESULT*) {
  return window.onSize(lowWord(lParam), highWord(lParam), wParam);
}

using Table = std::array<Entry, MessageTable::size>;

// As this is evaluated at compile time, a message number of 1024 or more would index past the
// array and stop the build.
constexpr Table build() {
  Table table{};
  // This must come before the assignments below, which it would otherwise wipe out.
  for (Entry& entry : table) entry = &notHandled;
  table[WM_ACTIVATE] = &activate;
  table[WM_ACTIVATEAPP] = &wholeParts<&WindowBase::onActivateApp>;
  table[WM_CAPTURECHANGED] = &windowInLParam<&WindowBase::onCaptureChanged>;
  table[WM_CHAR] = &key<&WindowBase::onChar>;
  table[WM_CLOSE] = &noArguments<&WindowBase::onClose>;
  table[WM_COMMAND] = &command;
  table[WM_CREATE] = &create;
  table[WM_CTLCOLORBTN] = &controlColour<&WindowBase::onCtlColorBtn>;
  table[WM_CTLCOLORDLG] = &controlColour<&WindowBase::onCtlColorDlg>;
  table[WM_CTLCOLOREDIT] = &controlColour<&WindowBase::onCtlColorEdit>;
  table[WM_CTLCOLORLISTBOX] = &controlColour<&WindowBase::onCtlColorListBox>;
  table[WM_CTLCOLORSCROLLBAR] = &controlColour<&WindowBase::onCtlColorScrollBar>;
  table[WM_CTLCOLORSTATIC] = &controlColour<&WindowBase::onCtlColorStatic>;
  table[WM_DESTROY] = &noArguments<&WindowBase::onDestroy>;
  table[WM_DRAWITEM] =
      &reflectedToControl<DRAWITEMSTRUCT, &WindowBase::onDrawItem, &WindowBase::onDrawItemReflected>;
  table[WM_ERASEBKGND] = &eraseBackground;
  table[WM_GETDLGCODE] = &getDialogCode;
  table[WM_HELP] = &help;
  table[WM_HSCROLL] = &scroll<&WindowBase::onHScroll>;
  table[WM_INITDIALOG] = &noArguments<&WindowBase::onInitDialog>;
  table[WM_KEYDOWN] = &key<&WindowBase::onKeyDown>;
  table[WM_KEYUP] = &key<&WindowBase::onKeyUp>;
  table[WM_KILLFOCUS] = &windowInWParam<&WindowBase::onKillFocus>;
  table[WM_LBUTTONDBLCLK] = &wholeParts<&WindowBase::onLButtonDblClk>;
  table[WM_LBUTTONDOWN] = &wholeParts<&WindowBase::onLButtonDown>;
  table[WM_LBUTTONUP] = &wholeParts<&WindowBase::onLButtonUp>;
  table[WM_MBUTTONDBLCLK] = &wholeParts<&WindowBase::onMButtonDblClk>;
  table[WM_MBUTTONDOWN] = &wholeParts<&WindowBase::onMButtonDown>;
  table[WM_MBUTTONUP] = &wholeParts<&WindowBase::onMButtonUp>;
  table[WM_MEASUREITEM] =
      &reflectedToControl<MEASUREITEMSTRUCT, &WindowBase::onMeasureItem, &WindowBase::onMeasureItemReflected>;
  table[WM_MENUCHAR] = &menu<&WindowBase::onMenuChar>;
  table[WM_MENUSELECT] = &menu<&WindowBase::onMenuSelect>;
  table[WM_MOUSEMOVE] = &wholeParts<&WindowBase::onMouseMove>;
  table[WM_MOUSEWHEEL] = &mouseWheel;
  table[WM_MOVE] = &move;
  table[WM_MOVING] = &rectangle<&WindowBase::onMoving>;
  // finishWindow fetches this slot directly, after it has removed the handle from HandleMap;
  // handleMessage's general lookup is not reached for this message.
  table[WM_NCDESTROY] = &noArguments<&WindowBase::onNcDestroy>;
  table[WM_NCHITTEST] = &hitTest;
  table[WM_NCPAINT] = &wholeWParam<&WindowBase::onNcPaint>;
  table[WM_NOTIFY] = &notify;
  table[WM_PAINT] = &wholeWParam<&WindowBase::onPaint>;
  table[WM_RBUTTONDBLCLK] = &wholeParts<&WindowBase::onRButtonDblClk>;
  table[WM_RBUTTONDOWN] = &wholeParts<&WindowBase::onRButtonDown>;
  table[WM_RBUTTONUP] = &wholeParts<&WindowBase::onRButtonUp>;
  table[WM_SETFOCUS] = &windowInWParam<&WindowBase::onSetFocus>;
  table[WM_SETTINGCHANGE] = &wholeParts<&WindowBase::onSettingChange>;
  table[WM_SIZE] = &size;
  table[WM_SIZING] = &rectangle<&WindowBase::onSizing>;
  table[WM_SYSCOMMAND] = &wholeParts<&WindowBase::onSysCommand>;
  table[WM_TIMER] = &wholeWParam<&WindowBase::onTimer>;
  table[WM_VSCROLL] = &scroll<&WindowBase::onVScroll>;
  return table;
}

// Counts slots, not assignments: if two of the 51 assignments below named the same message, the
// count would be 50 and the assertion would fail. Routing another message means raising the
// expected number by one.
constexpr int routedMessages(const Table& table) {
  int routed = 0;
  for (Entry entry : table) {
    if (entry != &notHandled) ++routed;
  }
  return routed;
}

// constexpr makes the compiler build the whole table, so nothing is left for
// run time and no static object elsewhere can see it half filled.
constexpr Table built = build();
// Two messages sharing one slot by a slip of the pen would leave one unrouted.
static_assert(routedMessages(built) == 51, "every routed message has a slot of its own");
}  // namespace

// Gives the table, otherwise local to this file, a definition that the inline MessageTable::entry
// can read from other translation units.
const std::array<Entry, MessageTable::size> MessageTable::entries = built;
