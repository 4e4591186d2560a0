// FormatMessageA with system messages, as the program shows a failed call's
// error to the user: into its own buffer, text ending with a line break.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32.h"
#include "tests/support/Wine.h"

namespace {

// Asks FormatMessageA for the text of system error codes and checks the words, the length and the
// error it leaves. Most tests go through format, which makes one call and returns a Message; the
// allocation test calls the API directly, because there the buffer comes from the system. Both
// paths share these flags: the text is looked up in the system's message table, and insert
// sequences such as %1 stay as they are, which is needed because no argument list is passed.
const DWORD systemText = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

// The outcome of one call. A length of 0 means failure; text is then empty and error tells why.
struct Message {
  DWORD length = 0;
  DWORD error = ERROR_SUCCESS;
  std::string text;
};

// size is what the call is told, not what the array holds, so it must not exceed 512; a smaller
// value plays a caller with a short buffer. Language 0 leaves the choice of language to the
// system.
Message format(DWORD code, DWORD language = 0, DWORD size = 512) {
  char buffer[512];
  // With no zero bytes beforehand, a length that is too large pulls the terminator or some "x"
  // into the text, where the comparisons show it.
  std::memset(buffer, 'x', sizeof buffer);
  SetLastError(ERROR_SUCCESS);
  Message message;
  message.length = FormatMessageA(systemText, nullptr, code, language, buffer, size, nullptr);
  // Read before the string is built, so that nothing in between can replace the call's error.
  message.error = GetLastError();
  // Taken by the returned length, not up to the first zero, so a wrong length is not hidden.
  if (message.length != 0) message.text.assign(buffer, message.length);
  return message;
}

// The expected text is stored without its line break; the test appends it.
struct TextCase {
  DWORD code;
  const char* text;
};

class SystemMessageText : public ::testing::TestWithParam<TextCase> {};

// Windows' own English texts; each ends with "\r\n".
TEST_P(SystemMessageText, IsWindowsText) {
  if (Wine::isHost()) GTEST_SKIP() << "Wine's message table has its own shorter texts (\"Access denied.\")";
  const Message message = format(GetParam().code);
  ASSERT_NE(message.length, 0u) << GetParam().code << ": error " << message.error;
  EXPECT_EQ(message.text, std::string(GetParam().text) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SystemMessageText,
    ::testing::Values(TextCase{ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
                      TextCase{ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
                      TextCase{ERROR_ACCESS_DENIED, "Access is denied."},
                      TextCase{ERROR_DISK_FULL, "There is not enough space on the disk."},
                      TextCase{ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
                      TextCase{ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
                      TextCase{ERROR_SHARING_VIOLATION,
                               "The process cannot access the file because it is being used by another process."}));

// What both builds share with Windows: a text for every error this layer
// reports, ending with "\r\n", its length without the terminator.
TEST(SystemMessage, EveryLayerErrorHasATextEndingWithALineBreak) {
  // ERROR_SUCCESS belongs here too: code 0 has a text like the others.
  const DWORD codes[] = {ERROR_SUCCESS,
                         ERROR_INVALID_FUNCTION,
                         ERROR_FILE_NOT_FOUND,
                         ERROR_PATH_NOT_FOUND,
                         ERROR_TOO_MANY_OPEN_FILES,
                         ERROR_ACCESS_DENIED,
                         ERROR_INVALID_HANDLE,
                         ERROR_NOT_ENOUGH_MEMORY,
                         ERROR_NOT_SAME_DEVICE,
                         ERROR_NO_MORE_FILES,
                         ERROR_WRITE_PROTECT,
                         ERROR_GEN_FAILURE,
                         ERROR_SHARING_VIOLATION,
                         ERROR_NOT_SUPPORTED,
                         ERROR_FILE_EXISTS,
                         ERROR_INVALID_PARAMETER,
                         ERROR_DISK_FULL,
                         ERROR_INSUFFICIENT_BUFFER,
                         ERROR_INVALID_NAME,
                         ERROR_DIR_NOT_EMPTY,
                         ERROR_BUSY,
                         ERROR_ALREADY_EXISTS,
                         ERROR_FILENAME_EXCED_RANGE,
                         ERROR_DIRECTORY,
                         ERROR_CANT_RESOLVE_FILENAME};
  for (DWORD code : codes) {
    const Message message = format(code);
    // Must stop the test on failure: with an empty text, size() - 2 would wrap around and substr
    // would throw. More than 2 also means that there is something before the line break.
    ASSERT_GT(message.length, 2u) << code << ": error " << message.error;
    EXPECT_EQ(message.text.substr(message.text.size() - 2), "\r\n") << code;
    // A length that counted the terminator would put a zero byte into the text.
    EXPECT_EQ(message.text.find('\0'), std::string::npos) << code;
  }
}

// Wine has no text for ERROR_FILE_TOO_LARGE; Windows and the layer do.
TEST(SystemMessage, FileTooLargeHasAText) {
  if (Wine::isHost()) GTEST_SKIP() << "Wine 8's message table has no text for ERROR_FILE_TOO_LARGE";
  const Message message = format(ERROR_FILE_TOO_LARGE);
  EXPECT_EQ(message.text, "The file size exceeds the limit allowed and cannot be saved.\r\n");
}

TEST(SystemMessage, UnknownCodeHasNoText) {
  // A code without a message gives length 0 and an error about the missing message, not an empty
  // success.
  const Message message = format(99999);
  EXPECT_EQ(message.length, 0u);
  EXPECT_EQ(message.error, static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
}

TEST(SystemMessage, TooSmallABufferGetsNothing) {
  // Windows' text has 42 characters, so with line break and terminator it needs 45 bytes. Offered
  // 5, the call fails; it does not cut the text short.
  const Message message = format(ERROR_FILE_NOT_FOUND, 0, 5);
  EXPECT_EQ(message.length, 0u);
  EXPECT_EQ(message.error, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(SystemMessage, EnglishAndTheDefaultLanguageGiveTheSameText) {
  const Message plain = format(ERROR_ACCESS_DENIED);
  EXPECT_EQ(format(ERROR_ACCESS_DENIED, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT)).text, plain.text);
  EXPECT_EQ(format(ERROR_ACCESS_DENIED, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)).text, plain.text);
}

TEST(SystemMessage, AllocatesTheBufferWhenAsked) {
  LPSTR text = nullptr;
  // With the allocate flag the buffer argument is really the address of a pointer, hence the cast.
  // The size is then a minimum to allocate, and 0 asks for no more than the text needs.
  const DWORD length = FormatMessageA(systemText | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ERROR_PATH_NOT_FOUND, 0,
                                      reinterpret_cast<LPSTR>(&text), 0, nullptr);
  // Checked first because the lines below read through the pointer.
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text, length), format(ERROR_PATH_NOT_FOUND).text);
  EXPECT_EQ(text[length], '\0');
  // The caller owns the allocated text and must release it with LocalFree, which returns null on
  // success.
  EXPECT_EQ(LocalFree(text), nullptr);
}

}  // namespace
