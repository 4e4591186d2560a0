// The program's own resources, reached as the dialogs and the icon loader
// reach them: FindResourceA, LoadResource, LockResource and SizeofResource on
// the module of the running executable.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "resources/resource.h"
#include "tests/resources/DecodedDialogTemplate.h"

namespace {

using Format = templates::DialogTemplateFormat;

constexpr uint16_t BUTTON_CLASS = 0x0080;
constexpr uint16_t EDIT_CLASS = 0x0081;
constexpr uint16_t STATIC_CLASS = 0x0082;

// A control of the program's templates: a predefined class or a named one,
// with a string for its text and no extended style or help id.
Format::Item control(uint32_t id, uint16_t classOrdinal, const char* text, int16_t x, int16_t y, int16_t cx,
                     int16_t cy, uint32_t style) {
  return Format::Item::of(Format::NameOrOrdinal::ofOrdinal(classOrdinal), text, id, style, x, y, cx, cy);
}

Format::Item control(uint32_t id, const char* className, const char* text, int16_t x, int16_t y, int16_t cx,
                     int16_t cy, uint32_t style) {
  return Format::Item::of(Format::NameOrOrdinal::ofText(className), text, id, style, x, y, cx, cy);
}

// The program's dialogs stand at 0,0, have no menu, no class of their own and
// no caption in the template, and use the 8-point shell font.
Format::Dialog dialog(uint32_t style, uint32_t exStyle, int16_t cx, int16_t cy, std::vector<Format::Item> items) {
  Format::Dialog d;
  d.style = style;
  d.exStyle = exStyle;
  d.cx = cx;
  d.cy = cy;
  d.font = Format::Font{8, 400, 0, 1, "MS Shell Dlg"};
  d.items = std::move(items);
  return d;
}

struct ExpectedDialog {
  const char* name;
  WORD id;
  Format::Dialog dialog;
};

constexpr uint32_t LABEL = 0x50020000;           // WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT
constexpr uint32_t PATH_LABEL = 0x50028000;      // LABEL | SS_PATHELLIPSIS: a path loses its middle, not its name
constexpr uint32_t DEFAULT_BUTTON = 0x50010001;  // WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON
constexpr uint32_t BUTTON = 0x50010000;          // WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON
constexpr uint32_t EDIT = 0x50810080;            // WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL
constexpr uint32_t NONE = 0xFFFFFFFF;            // the id -1

const ExpectedDialog progressDialog = {
    "progress", IDD_PROGRESS,
    dialog(0x80C808C8, 0x00000008, 360, 95, {
        control(1031, STATIC_CLASS, "Copying:", 8, 8, 344, 8, LABEL),
        control(1035, STATIC_CLASS, "From:", 8, 20, 20, 8, LABEL),
        control(1033, STATIC_CLASS, "", 32, 20, 320, 8, PATH_LABEL),
        control(1036, STATIC_CLASS, "To:", 8, 32, 12, 8, LABEL),
        control(1034, STATIC_CLASS, "", 32, 32, 320, 8, PATH_LABEL),
        control(1029, "msctls_progress32", "", 8, 48, 344, 14, 0x50800000),
        control(2, BUTTON_CLASS, "&Cancel", 154, 73, 50, 14, DEFAULT_BUTTON),
    })};

const ExpectedDialog settingsDialog = {
    "settings", IDD_SETTINGS,
    dialog(0x80C808C8, 0, 305, 106, {
        control(1, BUTTON_CLASS, "OK", 50, 85, 50, 14, DEFAULT_BUTTON),
        control(2, BUTTON_CLASS, "Cancel", 107, 85, 50, 14, BUTTON),
        control(NONE, STATIC_CLASS, "Source:", 7, 10, 26, 8, LABEL),
        control(1038, EDIT_CLASS, "", 50, 7, 230, 14, EDIT),
        control(1042, BUTTON_CLASS, "...", 282, 7, 16, 14, BUTTON),
        control(NONE, STATIC_CLASS, "Destination:", 7, 27, 40, 8, LABEL),
        control(1039, EDIT_CLASS, "", 50, 25, 230, 14, EDIT),
        control(1043, BUTTON_CLASS, "...", 282, 25, 16, 14, BUTTON),
        control(NONE, STATIC_CLASS, "File mask:", 7, 45, 40, 8, LABEL),
        control(1040, EDIT_CLASS, "", 50, 43, 140, 14, EDIT),
        control(NONE, STATIC_CLASS, "Separator:", 7, 63, 36, 8, LABEL),
        control(1041, EDIT_CLASS, "", 50, 61, 140, 14, EDIT),
        // WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX
        control(1037, BUTTON_CLASS, "Delete source files", 208, 45, 75, 10, 0x50010003),
        // WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_GROUP | SS_NOTIFY; no web address yet
        control(NONE, STATIC_CLASS, "Kelvane " KELVANE_VERSION, 239, 95, 66, 8, 0x58020100),
    })};

void PrintTo(const ExpectedDialog& dialog, std::ostream* os) { *os << dialog.name << " dialog"; }

struct LoadedResource {
  const unsigned char* data = nullptr;
  DWORD size = 0;
};

LoadedResource load(WORD id, LPCSTR type) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), type);
  if (info == nullptr) return {};
  return {static_cast<const unsigned char*>(LockResource(LoadResource(module, info))), SizeofResource(module, info)};
}

bool sameTextIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

void expectName(const Format::NameOrOrdinal& want, const Format::NameOrOrdinal& got) {
  EXPECT_EQ(got.isOrdinal, want.isOrdinal);
  if (want.isOrdinal) {
    EXPECT_EQ(got.ordinal, want.ordinal);
  } else {
    // Resource compilers write class names in capitals; the dialog manager,
    // like every class lookup, ignores case.
    EXPECT_TRUE(sameTextIgnoringCase(got.text, want.text)) << got.text;
  }
}

void expectControl(const Format::Item& want, const Format::Item& got) {
  EXPECT_EQ(got.id, want.id);
  expectName(want.windowClass, got.windowClass);
  EXPECT_FALSE(got.text.isOrdinal);
  EXPECT_EQ(got.text.text, want.text.text);
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.cx, want.cx);
  EXPECT_EQ(got.cy, want.cy);
  EXPECT_EQ(got.style, want.style) << std::hex << got.style;
  EXPECT_EQ(got.exStyle, want.exStyle);
  EXPECT_EQ(got.helpId, want.helpId);
}

class DialogTemplate : public testing::TestWithParam<ExpectedDialog> {};

TEST_P(DialogTemplate, HoldsExactlyTheDesignedDialog) {
  const ExpectedDialog& want = GetParam();
  LoadedResource resource = load(want.id, RT_DIALOG);
  ASSERT_NE(resource.data, nullptr) << "error " << GetLastError();
  // The dialog manager aligns the item records counted from the template's
  // address, so the template itself must be DWORD-aligned.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(resource.data) % 4, 0u);

  std::string whyNot;
  std::optional<Format::Dialog> got = decodeDialogTemplate(resource.data, resource.size, whyNot);
  ASSERT_TRUE(got) << whyNot;  // which also says the template is the extended form
  const Format::Dialog& w = want.dialog;
  EXPECT_EQ(got->helpId, w.helpId);
  EXPECT_EQ(got->style, w.style) << std::hex << got->style;
  EXPECT_EQ(got->exStyle, w.exStyle);
  EXPECT_EQ(got->x, w.x);
  EXPECT_EQ(got->y, w.y);
  EXPECT_EQ(got->cx, w.cx);
  EXPECT_EQ(got->cy, w.cy);
  expectName(w.menu, got->menu);
  expectName(w.windowClass, got->windowClass);
  EXPECT_EQ(got->caption, w.caption);
  ASSERT_TRUE(got->hasFont());
  EXPECT_EQ(got->font.pointSize, w.font.pointSize);
  EXPECT_EQ(got->font.weight, w.font.weight);
  EXPECT_EQ(got->font.italic, w.font.italic);
  EXPECT_EQ(got->font.charset, w.font.charset);
  EXPECT_EQ(got->font.face, w.font.face);
  EXPECT_EQ(got->end, resource.size) << "bytes after the last control";

  ASSERT_EQ(got->items.size(), w.items.size());
  for (size_t i = 0; i < w.items.size(); ++i) {
    SCOPED_TRACE("control " + std::to_string(i + 1) + ", id " + std::to_string(static_cast<int>(w.items[i].id)));
    expectControl(w.items[i], got->items[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Program, DialogTemplate, testing::Values(progressDialog, settingsDialog),
                         [](const testing::TestParamInfo<ExpectedDialog>& param) { return param.param.name; });

// kelvane.rc writes the version into the settings dialog by hand; the label
// must name the version that project() in CMakeLists.txt gives everything else.
TEST(SettingsDialog, ShowsTheVersionOfTheProject) {
  LoadedResource resource = load(IDD_SETTINGS, RT_DIALOG);
  ASSERT_NE(resource.data, nullptr) << "error " << GetLastError();
  std::string whyNot;
  std::optional<Format::Dialog> got = decodeDialogTemplate(resource.data, resource.size, whyNot);
  ASSERT_TRUE(got) << whyNot;
  std::vector<std::string> labels;
  for (const Format::Item& control : got->items) {
    if (!control.text.isOrdinal && control.text.text.rfind("Kelvane ", 0) == 0) labels.push_back(control.text.text);
  }
  ASSERT_EQ(labels.size(), 1u) << "one label names the program";
  EXPECT_EQ(labels[0], "Kelvane " KELVANE_VERSION)
      << "resources/kelvane.rc and project(VERSION) in CMakeLists.txt disagree";
}

uint16_t wordAt(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t dwordAt(const unsigned char* p) { return wordAt(p) | static_cast<uint32_t>(wordAt(p + 2)) << 16; }

// Each image: BITMAPINFOHEADER with the height doubled for the mask, a
// palette of 256 colours, one byte a pixel, then the 1-bit AND mask; rows
// padded to DWORDs.
void expectImage(WORD imageId, unsigned size, DWORD bytesInGroup) {
  SCOPED_TRACE("image " + std::to_string(imageId) + ", " + std::to_string(size) + " pixels");
  LoadedResource image = load(imageId, RT_ICON);
  ASSERT_NE(image.data, nullptr) << "error " << GetLastError();
  EXPECT_EQ(image.size, bytesInGroup);
  const unsigned maskRow = (size + 31) / 32 * 4;
  ASSERT_EQ(image.size, 40 + 256 * 4 + size * size + maskRow * size);
  EXPECT_EQ(dwordAt(image.data), 40u);
  EXPECT_EQ(dwordAt(image.data + 4), size);
  EXPECT_EQ(dwordAt(image.data + 8), 2 * size);
  EXPECT_EQ(wordAt(image.data + 12), 1);
  EXPECT_EQ(wordAt(image.data + 14), 8);
  EXPECT_EQ(dwordAt(image.data + 16), 0u) << "uncompressed";

  // A picture on a transparent ground: the mask has both kinds of pixel.
  const unsigned char* mask = image.data + 40 + 256 * 4 + size * size;
  unsigned transparent = 0;
  for (unsigned row = 0; row < size; ++row) {
    for (unsigned x = 0; x < size; ++x) transparent += (mask[row * maskRow + x / 8] >> (7 - x % 8)) & 1;
  }
  EXPECT_GT(transparent, 0u);
  EXPECT_LT(transparent, size * size / 2);
}

TEST(IconGroup, HoldsA16And32PixelImageOf256Colours) {
  LoadedResource group = load(IDI_KELVANE, RT_GROUP_ICON);
  ASSERT_NE(group.data, nullptr) << "error " << GetLastError();
  ASSERT_EQ(group.size, 6u + 2 * 14);
  EXPECT_EQ(wordAt(group.data), 0);
  EXPECT_EQ(wordAt(group.data + 2), 1) << "icons, not cursors";
  ASSERT_EQ(wordAt(group.data + 4), 2);
  const unsigned sizes[] = {16, 32};
  for (int i = 0; i < 2; ++i) {
    const unsigned char* entry = group.data + 6 + 14 * i;
    SCOPED_TRACE("entry " + std::to_string(i + 1));
    EXPECT_EQ(entry[0], sizes[i]);
    EXPECT_EQ(entry[1], sizes[i]);
    EXPECT_EQ(entry[2], 0) << "256 colours are written as 0";
    EXPECT_EQ(wordAt(entry + 4), 1) << "planes";
    EXPECT_EQ(wordAt(entry + 6), 8) << "bits per pixel";
    expectImage(wordAt(entry + 12), sizes[i], dwordAt(entry + 8));
  }
}

struct MissingResource {
  const char* what;
  LPCSTR name;
  LPCSTR type;
  DWORD error;
};

TEST(ResourceLookup, SaysWhatIsMissing) {
  const MissingResource cases[] = {
      {"unknown dialog id", MAKEINTRESOURCEA(999), RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"icon group id asked for as a dialog", MAKEINTRESOURCEA(IDI_KELVANE), RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"named dialog", "PROGRESS", RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"unknown numbered type", MAKEINTRESOURCEA(IDD_PROGRESS), MAKEINTRESOURCEA(77), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"unknown named type", MAKEINTRESOURCEA(IDD_PROGRESS), "DIALOGS", ERROR_RESOURCE_TYPE_NOT_FOUND},
      // Wine's answer to a "#" number beyond a WORD; the documentation is silent.
      {"number beyond a WORD", "#65642", RT_DIALOG, ERROR_INVALID_PARAMETER},
  };
  for (const MissingResource& c : cases) {
    SCOPED_TRACE(c.what);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(FindResourceA(GetModuleHandleA(nullptr), c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST(ResourceLookup, TakesNumbersWrittenAsStringsAndTheNullModule) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC byNumber = FindResourceA(module, MAKEINTRESOURCEA(IDD_SETTINGS), RT_DIALOG);
  ASSERT_NE(byNumber, nullptr);
  EXPECT_EQ(FindResourceA(module, "#108", "#5"), byNumber);
  EXPECT_EQ(FindResourceA(module, "#0108", RT_DIALOG), byNumber);
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(IDD_SETTINGS), RT_DIALOG), byNumber);
}

TEST(ResourceLoading, GivesTheSameDataEachTimeAndNothingForNoResource) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(IDD_PROGRESS), RT_DIALOG);
  ASSERT_NE(info, nullptr);
  HGLOBAL first = LoadResource(module, info);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(LoadResource(nullptr, info), first);
  EXPECT_EQ(LockResource(first), LockResource(LoadResource(module, info)));
  EXPECT_EQ(SizeofResource(nullptr, info), SizeofResource(module, info));

  EXPECT_EQ(LoadResource(module, nullptr), nullptr);
  EXPECT_EQ(SizeofResource(module, nullptr), 0u);
  EXPECT_EQ(LockResource(nullptr), nullptr);
}

}  // namespace
