// What scripts/acceptance cannot read through X under Wine: the texts inside
// another program's windows. For every visible top-level window whose title
// is the first argument it prints, in UTF-8:
//
//   window <hwnd> <left> <top> <right> <bottom> <class>
//   child <class> <text, its line ends written as \n>
//
// one child line per child window in Z order. Exit code 0, or 1 when no
// window has that title.
//
// With --repaint before the title it then asks each such window to paint
// itself anew, frame and children, as an uncovered window would: a picture
// taken after that shows what a fresh paint of the texts it holds gives, to
// compare with what the screen showed before.
#include <windows.h>

#include <string>

namespace {

std::string utf8(const wchar_t* text, int length) {
  if (length <= 0) return std::string();
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
  return out;
}

// Another process's window answers WM_GETTEXT through the system, which
// copies the text across; a hung one is given up on rather than waited for.
std::string textOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return std::string();
  std::wstring buffer(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                           SMTO_ABORTIFHUNG, 2000, &copied)) {
    return std::string();
  }
  return utf8(buffer.data(), static_cast<int>(copied));
}

std::string classOf(HWND window) {
  wchar_t name[256];
  return utf8(name, GetClassNameW(window, name, 256));
}

// One line per record: the text's own line ends are spelt out.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

void write(const std::string& line) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

struct Search {
  std::string title;
  bool repaint = false;
  int found = 0;
};

BOOL CALLBACK printChild(HWND child, LPARAM) {
  write("child " + classOf(child) + " " + escaped(textOf(child)) + "\n");
  return TRUE;
}

BOOL CALLBACK printWindow(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<Search*>(param);
  if (!IsWindowVisible(window) || textOf(window) != search.title) return TRUE;
  ++search.found;
  RECT r{};
  GetWindowRect(window, &r);
  write("window " + std::to_string(reinterpret_cast<UINT_PTR>(window)) + " " + std::to_string(r.left) + " " +
        std::to_string(r.top) + " " + std::to_string(r.right) + " " + std::to_string(r.bottom) + " " +
        classOf(window) + "\n");
  EnumChildWindows(window, printChild, 0);
  if (search.repaint) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool repaint = argc == 3 && lstrcmpW(argv[1], L"--repaint") == 0;
  if (argc != 2 && !repaint) {
    write("usage: window_texts [--repaint] TITLE\n");
    return 2;
  }
  Search search{utf8(argv[argc - 1], lstrlenW(argv[argc - 1])), repaint};
  EnumWindows(printWindow, reinterpret_cast<LPARAM>(&search));
  return search.found > 0 ? 0 : 1;
}
