/*
 * Gives the display tests a real dialog with known controls and reads the drawn screen back as
 * text. The constructor builds a template in memory and creates the window from it, and the dialog
 * procedure records clicks and close requests in the fixture for a test to inspect. Rendering
 * takes a snapshot of the whole screen, so windows of other fixtures and threads appear in it too.
 * The search functions turn a grid into row and column numbers, and ScopedScreen changes the
 * shared screen size for as long as it lives.
 */
#include "tests/display/DialogFixture.h"

#include "platform/text/Utf8.h"
#include "platform/posix/user32/dialogs/DialogTemplateWriter.h"
#include "platform/posix/user32/windows/ScreenResize.h"

namespace displaytest {
namespace {

// Predefined ordinals by which a dialog template names the system's control classes instead of
// spelling them out.
constexpr WORD buttonClass = 0x0080;
constexpr WORD editClass = 0x0081;
constexpr WORD staticClass = 0x0082;

}  // namespace

DialogFixture::DialogFixture(DWORD extraStyle, const char* caption) {
  InitCommonControls();
  win32posix::DialogTemplateWriter t(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | extraStyle, 0,
                                     {0, 0, 200, 100}, caption, 8, "MS Shell Dlg");
  t.addItem(WS_CHILD | WS_VISIBLE, {8, 8, 60, 8}, sourceLabel, staticClass, "&Source:");
  t.addItem(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, {8, 20, 120, 12}, sourceEdit, editClass,
            "");
  t.addItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, {8, 36, 80, 10}, verifyBox, buttonClass, "&Verify");
  t.addItem(WS_CHILD | WS_VISIBLE | WS_DISABLED, {8, 50, 100, 8}, disabledNote, staticClass, "Not now");
  t.addItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {90, 80, 50, 14}, IDOK, buttonClass, "OK");
  t.addItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {144, 80, 50, 14}, IDCANCEL, buttonClass, "Cancel");
  // WM_INITDIALOG arrives during this call, before window is assigned, so the procedure gets the
  // fixture through the last argument.
  window = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t.data(), nullptr, procedure,
                                      reinterpret_cast<LPARAM>(this));
  // Unlike the template's items, this child is placed in pixels. For a child window the menu
  // argument carries the control's id.
  CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 16, 124, 200, 16, window,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(progressBar)), nullptr, nullptr);
}

DialogFixture::~DialogFixture() { DestroyWindow(window); }

INT_PTR CALLBACK DialogFixture::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    return TRUE;
  }
  auto* self = reinterpret_cast<DialogFixture*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // Messages sent before WM_INITDIALOG find no fixture stored yet.
  if (self == nullptr) return FALSE;
  // Returning FALSE after recording leaves the dialog open, even for Cancel.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) self->commands.push_back(LOWORD(wParam));
  if (message == WM_CLOSE) ++self->closes;
  return FALSE;
}

win32posix::RenderedScreen DialogFixture::render(int columns, int rows) const {
  return win32posix::CellRenderer::render(win32posix::ScreenSnapshot::take(), columns, rows);
}

void DialogFixture::pump() const {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    // Dialog keys such as Tab are handled here first; a message it has processed must not be
    // dispatched again.
    if (!IsDialogMessageA(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

ScopedScreen::ScopedScreen(int columns, int rows) {
  // The old size has to be read before the first resize, since the destructor restores it from
  // here.
  GetWindowRect(GetDesktopWindow(), &before);
  resize(columns, rows);
}

ScopedScreen::~ScopedScreen() {
  win32posix::ScreenResize::apply(before.right - before.left, before.bottom - before.top);
}

void ScopedScreen::resize(int columns, int rows) {
  win32posix::ScreenResize::apply(columns * win32posix::CellLayout::cellWidth,
                                   rows * win32posix::CellLayout::cellHeight);
}

int rowWith(const win32posix::CellGrid& grid, const std::string& text) {
  for (int r = 0; r < grid.rows(); ++r) {
    if (grid.line(r).find(text) != std::string::npos) return r;
  }
  return -1;
}

int columnOf(const win32posix::CellGrid& grid, int row, const std::string& text) {
  std::string line = grid.line(row);
  size_t at = line.find(text);
  if (at == std::string::npos) return -1;
  // The find gives a byte offset, but a column is a character count: in "héllo" the "llo" starts
  // at byte 3, column 2.
  return static_cast<int>(win32posix::Utf8::count(line, 0, at));
}

}  // namespace displaytest
