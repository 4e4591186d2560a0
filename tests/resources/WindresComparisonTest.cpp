// The native build's resources must be the very bytes windres produces for
// the Windows build, so that the POSIX dialog manager reads what Windows
// reads. The build compiles the scripts with windres when it is installed
// and passes the folder of its .res files here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/resources/ResFile.h"

#if defined(KELVANE_WINDRES_OUTPUT)

namespace {

std::string hexAround(const std::vector<unsigned char>& bytes, size_t at) {
  std::string out;
  char hex[4];
  for (size_t i = at < 8 ? 0 : at - 8; i < bytes.size() && i < at + 8; ++i) {
    std::snprintf(hex, sizeof hex, "%02x ", bytes[i]);
    out += hex;
  }
  return out;
}

// Empty when equal; otherwise where and how they part.
std::string difference(const std::vector<unsigned char>& windres, const std::vector<unsigned char>& ours) {
  size_t at = 0;
  while (at < windres.size() && at < ours.size() && windres[at] == ours[at]) ++at;
  if (at == windres.size() && at == ours.size()) return std::string();
  return "sizes " + std::to_string(windres.size()) + " (windres) and " + std::to_string(ours.size()) +
         " (tools/rc), first difference at byte " + std::to_string(at) + "\n  windres:  " + hexAround(windres, at) +
         "\n  tools/rc: " + hexAround(ours, at);
}

std::string describe(const ResFile::Key& key) {
  return "type " + std::to_string(key.first) + ", name " + std::to_string(key.second);
}

ResFile readResFile(const std::string& name) {
  std::string whyNot;
  std::optional<ResFile> file = ResFile::read(std::string(KELVANE_WINDRES_OUTPUT) + "/" + name, whyNot);
  EXPECT_TRUE(file) << whyNot;
  return file ? *file : ResFile();
}

TEST(WindresComparison, ProgramResourcesAreWindresBytes) {
  const ResFile windres = readResFile("kelvane.windres.res");
  const std::vector<ResFile::Key> expected = {{3, 1}, {3, 2}, {5, 106}, {5, 108}, {14, 102}};
  std::vector<ResFile::Key> keys;
  for (const auto& entry : windres.resources()) keys.push_back(entry.first);
  ASSERT_EQ(keys, expected);

  HMODULE module = GetModuleHandleA(nullptr);
  for (const auto& [key, bytes] : windres.resources()) {
    SCOPED_TRACE(describe(key));
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(key.second), MAKEINTRESOURCEA(key.first));
    ASSERT_NE(info, nullptr) << "error " << GetLastError();
    auto data = static_cast<const unsigned char*>(LockResource(LoadResource(module, info)));
    const std::vector<unsigned char> ours(data, data + SizeofResource(module, info));
    EXPECT_EQ(difference(bytes, ours), "");
  }
}

// Fixtures that use every statement form, and every built-in constant, that
// tools/rc knows; it wrote its own .res files for them.
class FixtureComparison : public testing::TestWithParam<const char*> {};

TEST_P(FixtureComparison, CompilesToWindresBytes) {
  const std::string name = GetParam();
  const ResFile windres = readResFile(name + ".windres.res");
  const ResFile ours = readResFile(name + ".rc.res");
  ASSERT_FALSE(windres.resources().empty());
  for (const auto& [key, bytes] : windres.resources()) {
    SCOPED_TRACE(describe(key));
    auto found = ours.resources().find(key);
    ASSERT_NE(found, ours.resources().end()) << "missing from tools/rc's output";
    EXPECT_EQ(difference(bytes, found->second), "");
  }
  for (const auto& entry : ours.resources()) {
    EXPECT_EQ(windres.resources().count(entry.first), 1u) << describe(entry.first) << " only in tools/rc's output";
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureComparison, testing::Values("forms", "constants"));

}  // namespace

#elif defined(KELVANE_RC_TOOL)

TEST(WindresComparison, NeedsWindres) {
  GTEST_SKIP() << "i686-w64-mingw32-windres was not found when the build was configured";
}

#endif
