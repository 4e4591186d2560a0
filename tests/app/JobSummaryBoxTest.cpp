// The job's account in a real message box: whatever the paths, the box with
// its headline and icon stays on a screen of 1,280 by 1,024 pixels (the
// screen the tests' X server has). A box of whole long paths does not: that
// shows the measurement can fail. Under Wine 8 the box is as wide as its
// longest unbroken run of characters, at least about 300 pixels, and wraps
// the rest to that: a line of the box is a path of summaryPathWidth
// characters at most, or a line the program laid out beforehand, so the
// height is what the number of items and reasons shown keeps in bounds.
#include <gtest/gtest.h>

#include <string>

#include "app/JobSummary.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxView.h"
#include "tests/support/PosixOnly.h"

namespace {

// A report of every kind with paths far wider than a line, without spaces.
JobReport longReport() {
  JobReport report;
  report.mask = "*";
  report.sourceFolder = "C:\\" + std::string(150, 's') + "\\";
  report.destinationFolder = "D:\\" + std::string(150, 'd') + "\\";
  report.listed = 200;
  report.copied = 100;
  report.deleteSources = true;
  for (int i = 0; i < 40; ++i) {
    const std::string path = report.sourceFolder + std::string(120, 'a') + "\\" + std::to_string(i) +
                             std::string(130, 'b') + ".txt";
    report.notCopied.push_back({path, ERROR_ACCESS_DENIED});
    report.renamed.push_back({path, report.destinationFolder + std::string(250, 'r') + " (2).txt"});
    report.kept.push_back({path, JobReport::KeptBecause::copyNotFlushed, ERROR_DISK_FULL});
    report.skippedFolders.push_back({path + "\\", ERROR_ACCESS_DENIED});
    report.leftOut.push_back(path + "?");
  }
  return report;
}

struct Placement {
  RECT box{};
  RECT screen{};
  // Lines the program laid out (those in no-break spaces) wider than the
  // box's text: the box would break them again, at its left edge.
  int itemLinesTooWide = 0;
  int itemLines = 0;
};

#ifdef _WIN32
void measureItemLines(HWND box, Placement& seen) {
  for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[32] = "";
    GetClassNameA(c, name, sizeof name);
    const int length = GetWindowTextLengthW(c);
    if (std::string(name) != "Static" || length == 0) continue;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(c, &text[0], length + 1);
    text.resize(static_cast<std::size_t>(length));
    RECT client;
    GetClientRect(c, &client);
    HDC dc = GetDC(c);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(c, WM_GETFONT, 0, 0)));
    for (std::size_t start = 0; start <= text.size();) {
      std::size_t end = text.find(L'\n', start);
      if (end == std::wstring::npos) end = text.size();
      if (end > start && text[start] == L'\u00a0') {
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str() + start, static_cast<int>(end - start), &extent);
        ++seen.itemLines;
        if (extent.cx > client.right - client.left) ++seen.itemLinesTooWide;
      }
      start = end + 1;
    }
    SelectObject(dc, old);
    ReleaseDC(c, dc);
  }
}
#endif

// Shows the text in the program's box and notes where it stood.
Placement show(const std::string& text) {
  Placement seen;
  DialogDriver driver([&](DialogDriver& d) {
    d.waitFor(WindowQuery::messageBox("Kelvane"));
    GetWindowRect(d.window(), &seen.box);
    GetWindowRect(GetDesktopWindow(), &seen.screen);
#ifdef _WIN32
    measureItemLines(d.window(), seen);
#endif
    d.answerMessageBox("Kelvane", MessageBoxView::message(d.window()), IDOK);
  });
  MessageBoxA(nullptr, text.c_str(), "Kelvane", MB_OK | MB_ICONINFORMATION);
  driver.finish();
  return seen;
}

bool inside(const RECT& box, const RECT& screen) {
  return box.left >= screen.left && box.top >= screen.top && box.right <= screen.right && box.bottom <= screen.bottom;
}

TEST(JobSummaryBox, StaysOnTheScreenWhateverThePaths) {
  if (PosixOnly::available()) {
    GTEST_SKIP() << "the terminal lays a box out in its own cells (tests/display pins that); this measures "
                    "Windows' message box";
  }
  JobReport few = longReport();
  few.notCopied.resize(3);
  few.renamed.clear();
  few.kept.clear();
  few.skippedFolders.clear();
  few.leftOut.clear();
  const Placement whole = show(wholeJobReport(few));
  EXPECT_FALSE(inside(whole.box, whole.screen))
      << "the whole report fitted (" << whole.box.right - whole.box.left << " by " << whole.box.bottom - whole.box.top
      << "): the check cannot tell";

  // As the program shows it: laid out for the platform's box.
  const Placement box = show(boxLayout(
      jobSummary(longReport(), ReportFile{"C:\\Temp\\kelvane-report-2026-12-18-214500.txt", ERROR_SUCCESS})));
  EXPECT_LE(box.screen.right - box.screen.left, 1280);
  EXPECT_TRUE(inside(box.box, box.screen))
      << "box " << box.box.left << "," << box.box.top << " - " << box.box.right << "," << box.box.bottom
      << " on a screen of " << box.screen.right << " by " << box.screen.bottom;
  // Each item stands in the lines the program gave it, continuation lines
  // under their first: none is so wide that the box wraps it once more.
  if (platformBoxLineWidth > 0) {
    EXPECT_GT(box.itemLines, 12);
    EXPECT_EQ(box.itemLinesTooWide, 0) << "of " << box.itemLines << " item lines";
  }
}

}  // namespace

