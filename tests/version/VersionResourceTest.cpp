// kelvane.exe's version resource as Explorer reads it: GetFileVersionInfoA
// and VerQueryValueA on the program, compared with project(VERSION)
// of CMakeLists.txt, which the build passes in as KELVANE_VERSION and
// KELVANE_VERSION_NUMBERS.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32.h"
// windows.h leaves the version functions out under WIN32_LEAN_AND_MEAN.
#include <winver.h>

namespace {

constexpr WORD versionNumbers[] = {KELVANE_VERSION_NUMBERS};
static_assert(sizeof versionNumbers / sizeof versionNumbers[0] == 4, "four numbers, as VERSIONINFO holds them");

std::vector<char> versionInfo(const char* path) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size == 0) return {};
  std::vector<char> info(size);
  if (!GetFileVersionInfoA(path, 0, size, info.data())) return {};
  return info;
}

// The built program, or the one KELVANE_EXE names (the zip's, unpacked).
const char* programPath() {
  const char* given = std::getenv("KELVANE_EXE");
  return given != nullptr && *given != '\0' ? given : KELVANE_EXE;
}

class ProgramVersion : public testing::Test {
 protected:
  void SetUp() override {
    info = versionInfo(programPath());
    ASSERT_FALSE(info.empty()) << programPath() << " has no version resource, error " << GetLastError();
  }

  // A value of the string table; nothing when it is not there.
  bool text(const std::string& name, std::string& value) {
    void* data = nullptr;
    UINT length = 0;
    const std::string path = "\\StringFileInfo\\040904B0\\" + name;
    if (!VerQueryValueA(info.data(), path.c_str(), &data, &length) || data == nullptr) return false;
    const char* chars = static_cast<const char*>(data);
    // The length counts the terminating NUL.
    value.assign(chars, length > 0 && chars[length - 1] == '\0' ? length - 1 : length);
    return true;
  }

  std::vector<char> info;
};

TEST_F(ProgramVersion, FixedPartHoldsTheProjectVersion) {
  void* data = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", &data, &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(data);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  const DWORD high = MAKELONG(versionNumbers[1], versionNumbers[0]);
  const DWORD low = MAKELONG(versionNumbers[3], versionNumbers[2]);
  EXPECT_EQ(fixed->dwFileVersionMS, high);
  EXPECT_EQ(fixed->dwFileVersionLS, low);
  EXPECT_EQ(fixed->dwProductVersionMS, high);
  EXPECT_EQ(fixed->dwProductVersionLS, low);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "neither a debug nor a pre-release build";
}

TEST_F(ProgramVersion, StringTableNamesTheProgramAndItsVersion) {
  struct Expected {
    const char* name;
    const char* value;
  };
  const Expected table[] = {
      {"FileVersion", KELVANE_VERSION},
      {"ProductVersion", KELVANE_VERSION},
      {"ProductName", "Kelvane"},
      {"OriginalFilename", "kelvane.exe"},
      {"InternalName", "kelvane"},
  };
  for (const Expected& want : table) {
    SCOPED_TRACE(want.name);
    std::string value;
    ASSERT_TRUE(text(want.name, value));
    EXPECT_EQ(value, want.value);
  }
  std::string description;
  ASSERT_TRUE(text("FileDescription", description));
  EXPECT_NE(description.find("Kelvane"), std::string::npos) << description;
  std::string company;
  EXPECT_FALSE(text("CompanyName", company)) << "names a maker: " << company;
}

TEST_F(ProgramVersion, TranslationPointsAtTheStringTable) {
  void* data = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &data, &length));
  ASSERT_EQ(length, 4u);
  const auto* pair = static_cast<const WORD*>(data);
  EXPECT_EQ(pair[0], 0x0409) << "U.S. English";
  EXPECT_EQ(pair[1], 1200) << "UTF-16";
}

// The test program itself carries no version resource: the reading above
// would notice a program that lost its own.
TEST(VersionInfo, IsNothingForAProgramWithoutOne) {
  char self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
  EXPECT_TRUE(versionInfo(self).empty());
}

}  // namespace
