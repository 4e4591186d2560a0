// The shell allocator that SHGetMalloc hands out: a COM IMalloc whose blocks
// and item lists the caller frees and whose reference it gives back.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32.h"
#include "tests/support/Wine.h"

namespace {

// Spelt out here: the Windows build does not link the library that defines it.
const IID mallocInterface = {0x00000002, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID unknownInterface = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID otherInterface = {0x12345678, 0x1234, 0x5678, {0x9A, 0xBC, 0xDE, 0xF0, 0x12, 0x34, 0x56, 0x78}};

class ShellAllocator : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
    ASSERT_NE(allocator, nullptr);
  }
  void TearDown() override {
    if (allocator != nullptr) allocator->Release();
  }
  IMalloc* allocator = nullptr;
};

TEST_F(ShellAllocator, IsTheSameObjectForEveryCaller) {
  IMalloc* again = nullptr;
  ASSERT_EQ(SHGetMalloc(&again), S_OK);
  EXPECT_EQ(again, allocator);
  again->Release();
}

TEST_F(ShellAllocator, BlocksKeepTheirSizeThroughRealloc) {
  auto* block = static_cast<char*>(allocator->Alloc(10));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(allocator->GetSize(block), 10u);
  EXPECT_EQ(allocator->DidAlloc(block), 1);
  std::memcpy(block, "123456789", 10);
  auto* grown = static_cast<char*>(allocator->Realloc(block, 4000));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(allocator->GetSize(grown), 4000u);
  EXPECT_STREQ(grown, "123456789");
  allocator->Free(grown);
}

TEST_F(ShellAllocator, NullBlocksAreDocumentedCases) {
  allocator->Free(nullptr);
  EXPECT_EQ(allocator->GetSize(nullptr), static_cast<SIZE_T>(-1));
  EXPECT_EQ(allocator->DidAlloc(nullptr), -1);
  void* block = allocator->Realloc(nullptr, 16);  // Realloc of null allocates
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(allocator->GetSize(block), 16u);
  EXPECT_EQ(allocator->Realloc(block, 0), nullptr);  // and of size 0 frees
}

TEST_F(ShellAllocator, DisownsMemoryItDidNotAllocate) {
  char onTheStack[16] = {};
  EXPECT_EQ(allocator->DidAlloc(onTheStack), 0);
}

TEST_F(ShellAllocator, AnswersForItsOwnInterfacesOnly) {
  struct Case {
    const char* name;
    const IID* interfaceId;
    HRESULT result;
  };
  const Case cases[] = {{"IMalloc", &mallocInterface, S_OK},
                        {"IUnknown", &unknownInterface, S_OK},
                        {"another interface", &otherInterface, E_NOINTERFACE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* object = &allocator;
    ASSERT_EQ(allocator->QueryInterface(*c.interfaceId, &object), c.result);
    if (c.result == S_OK) {
      EXPECT_EQ(object, static_cast<void*>(allocator));
      static_cast<IMalloc*>(object)->Release();
    } else if (!Wine::isHost()) {
      // COM clears the pointer of a refused interface; Wine leaves it as it was.
      EXPECT_EQ(object, nullptr);
    }
  }
}

TEST_F(ShellAllocator, FreesTheItemListsOfTheShell) {
  LPITEMIDLIST drives = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives), S_OK);
  ASSERT_NE(drives, nullptr);
  EXPECT_EQ(allocator->DidAlloc(drives), 1);
  allocator->Free(drives);
}

}  // namespace
