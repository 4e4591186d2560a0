// GetModuleHandleA: the program's own instance handle, by null or by name.
#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

// Asks for the running program by null, by its file name and by that name in capitals, expecting
// one handle throughout, while a module that is not loaded gives null and ERROR_MOD_NOT_FOUND.
TEST(ModuleHandleTest, NullAndTheProgramsOwnNameGiveTheSameHandle) {
  HMODULE self = GetModuleHandleA(nullptr);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), self);
  EXPECT_EQ(GetModuleHandleA("platform_kernel32_tests.exe"), self);
  EXPECT_EQ(GetModuleHandleA("PLATFORM_KERNEL32_TESTS.EXE"), self);
}

TEST(ModuleHandleTest, AModuleThatIsNotLoadedHasNoHandle) {
  SetLastError(0);
  EXPECT_EQ(GetModuleHandleA("kelvane-no-such-module.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace
