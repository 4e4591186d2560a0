// CopyFileExA: the progress routine sees the copy from its start to its end,
// an answer or the cancel flag can stop it, and a stopped copy fails with
// ERROR_REQUEST_ABORTED.
//
// Wine (8.0) differs: its CopyFileExA copies the whole file without ever
// calling the progress routine or looking at the cancel flag, so nothing can
// stop it. Under Wine each check that needs the routine pins that instead
// (wineCopiedRegardless), so that a Wine that starts calling it shows up here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/FileElsewhere.h"
#include "tests/support/TempTree.h"
#include "tests/support/Wine.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// Large enough to come in several chunks.
constexpr std::size_t bigSize = (20u << 20) + 12345u;

std::string patterned(std::size_t size) {
  std::string data(size, '\0');
  unsigned value = 777;
  for (char& c : data) {
    value = value * 1103515245u + 12345u;
    c = static_cast<char>(value >> 16);
  }
  return data;
}

struct Call {
  LONGLONG totalFileSize;
  LONGLONG totalBytesTransferred;
  LONGLONG streamSize;
  LONGLONG streamBytesTransferred;
  DWORD streamNumber;
  DWORD reason;
};

// What the routine saw, and what it answers: `answer` from the call of index
// `answerAt` on (PROGRESS_CONTINUE before), or sets `cancel` there instead.
struct Recorder {
  std::vector<Call> calls;
  DWORD answer = PROGRESS_CONTINUE;
  std::size_t answerAt = 0;
  BOOL* cancel = nullptr;
};

DWORD CALLBACK record(LARGE_INTEGER totalFileSize, LARGE_INTEGER totalBytesTransferred, LARGE_INTEGER streamSize,
                      LARGE_INTEGER streamBytesTransferred, DWORD streamNumber, DWORD reason, HANDLE, HANDLE,
                      LPVOID data) {
  Recorder& recorder = *static_cast<Recorder*>(data);
  recorder.calls.push_back({totalFileSize.QuadPart, totalBytesTransferred.QuadPart, streamSize.QuadPart,
                            streamBytesTransferred.QuadPart, streamNumber, reason});
  if (recorder.calls.size() <= recorder.answerAt) return PROGRESS_CONTINUE;
  if (recorder.cancel != nullptr) {
    *recorder.cancel = TRUE;
    return PROGRESS_CONTINUE;
  }
  return recorder.answer;
}

// What Wine does with any routine or flag: the whole copy, and no call.
void wineCopiedRegardless(const TempTree& tree, BOOL copied, const Recorder& recorder, const std::string& data) {
  EXPECT_TRUE(copied) << GetLastError();
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(tree.readFile("copy.bin"), data);
}

BOOL copyWith(const TempTree& tree, Recorder& recorder, BOOL* cancel = nullptr, DWORD flags = 0) {
  SetLastError(ERROR_SUCCESS);
  return CopyFileExA(tree.path("big.bin").c_str(), tree.path("copy.bin").c_str(), record, &recorder, cancel, flags);
}

TEST(FileCopyProgress, TotalsGrowFromTheStreamStartToTheFileSize) {
  TempTree tree;
  const std::string data = patterned(bigSize);
  tree.writeFile("big.bin", data);
  Recorder recorder;

  const BOOL copied = copyWith(tree, recorder);

  if (Wine::isHost()) return wineCopiedRegardless(tree, copied, recorder, data);
  ASSERT_TRUE(copied) << GetLastError();
  EXPECT_EQ(tree.readFile("copy.bin"), data);
  ASSERT_GE(recorder.calls.size(), 2u);
  const Call& first = recorder.calls.front();
  EXPECT_EQ(first.reason, static_cast<DWORD>(CALLBACK_STREAM_SWITCH));
  EXPECT_EQ(first.totalBytesTransferred, 0);
  EXPECT_EQ(first.streamNumber, 1u);
  LONGLONG before = 0;
  for (std::size_t i = 0; i < recorder.calls.size(); ++i) {
    const Call& call = recorder.calls[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(call.totalFileSize, static_cast<LONGLONG>(bigSize));
    EXPECT_EQ(call.streamSize, static_cast<LONGLONG>(bigSize));
    EXPECT_EQ(call.streamBytesTransferred, call.totalBytesTransferred);
    EXPECT_GE(call.totalBytesTransferred, before);
    if (i > 0) {
      EXPECT_EQ(call.reason, static_cast<DWORD>(CALLBACK_CHUNK_FINISHED));
    }
    before = call.totalBytesTransferred;
  }
  EXPECT_EQ(recorder.calls.back().totalBytesTransferred, static_cast<LONGLONG>(bigSize));
}

TEST(FileCopyProgress, QuietCopiesOnWithoutFurtherCalls) {
  TempTree tree;
  const std::string data = patterned(bigSize);
  tree.writeFile("big.bin", data);
  Recorder recorder;
  recorder.answer = PROGRESS_QUIET;

  const BOOL copied = copyWith(tree, recorder);

  if (Wine::isHost()) return wineCopiedRegardless(tree, copied, recorder, data);
  ASSERT_TRUE(copied) << GetLastError();
  EXPECT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(tree.readFile("copy.bin"), data);
}

TEST(FileCopyProgress, WithoutRoutineOrFlagItIsAPlainCopy) {
  TempTree tree;
  const std::string data = patterned(bigSize);
  tree.writeFile("big.bin", data);
  tree.writeFile("old.bin", "old");

  ASSERT_TRUE(CopyFileExA(tree.path("big.bin").c_str(), tree.path("copy.bin").c_str(), nullptr, nullptr, nullptr, 0))
      << GetLastError();
  EXPECT_EQ(tree.readFile("copy.bin"), data);

  EXPECT_FALSE(CopyFileExA(tree.path("big.bin").c_str(), tree.path("old.bin").c_str(), nullptr, nullptr, nullptr,
                           COPY_FILE_FAIL_IF_EXISTS));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(tree.readFile("old.bin"), "old");
}

// A stopped copy: by PROGRESS_CANCEL at the stream's start or after a chunk,
// or by the cancel flag set meanwhile. Windows deletes the part it wrote; the
// POSIX layer never gave it a name.
struct StopCase {
  const char* name;
  std::size_t at;
  bool byFlag;
};

class FileCopyStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(FileCopyStopTest, FailsAbortedAndLeavesNoTarget) {
  TempTree tree;
  const std::string data = patterned(bigSize);
  tree.writeFile("big.bin", data);
  Recorder recorder;
  recorder.answer = PROGRESS_CANCEL;
  recorder.answerAt = GetParam().at;
  BOOL cancel = FALSE;
  if (GetParam().byFlag) recorder.cancel = &cancel;

  const BOOL copied = copyWith(tree, recorder, &cancel);

  if (Wine::isHost()) return wineCopiedRegardless(tree, copied, recorder, data);
  EXPECT_FALSE(copied);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_REQUEST_ABORTED));
  EXPECT_EQ(tree.listFolder(""), (Names{"big.bin"}));
  EXPECT_EQ(tree.readFile("big.bin"), data);
  // The call that stopped it was the last.
  EXPECT_EQ(recorder.calls.size(), GetParam().at + 1);
}

INSTANTIATE_TEST_SUITE_P(Stops, FileCopyStopTest,
                         ::testing::Values(StopCase{"CancelAtTheStart", 0, false},
                                           StopCase{"CancelAfterAChunk", 1, false},
                                           StopCase{"FlagSetAfterAChunk", 1, true}),
                         [](const ::testing::TestParamInfo<StopCase>& stop) { return std::string(stop.param.name); });

// PROGRESS_STOP keeps on Windows what was written, for a restartable copy to
// go on from; whether a part stays is not pinned here.
TEST(FileCopyProgress, StopFailsAborted) {
  TempTree tree;
  const std::string data = patterned(bigSize);
  tree.writeFile("big.bin", data);
  Recorder recorder;
  recorder.answer = PROGRESS_STOP;
  recorder.answerAt = 1;

  const BOOL copied = copyWith(tree, recorder);

  if (Wine::isHost()) return wineCopiedRegardless(tree, copied, recorder, data);
  EXPECT_FALSE(copied);

  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_REQUEST_ABORTED));
  EXPECT_EQ(recorder.calls.size(), 2u);
}

// Where the kernel declines to copy between the file systems, the layer reads
// and writes: the chunks it reports are its own, and a cancel stops it as well.
TEST(FileCopyProgress, AcrossFileSystemsChunksAreReportedAndCancelStops) {
  TempTree tree;
  const std::string data = patterned(bigSize);
  const FileElsewhere source(tree.root(), "big", data);
  if (source.empty()) GTEST_SKIP() << "no second file system to copy from";
  Recorder recorder;

  ASSERT_TRUE(CopyFileExA(source.path().c_str(), tree.path("copy.bin").c_str(), record, &recorder, nullptr, 0))
      << GetLastError();
  EXPECT_TRUE(tree.readFile("copy.bin") == data);
  // The stream's start, then one call a chunk of 8 MiB or less.
  ASSERT_EQ(recorder.calls.size(), 1 + (bigSize + (8u << 20) - 1) / (8u << 20));
  EXPECT_EQ(recorder.calls.back().totalBytesTransferred, static_cast<LONGLONG>(bigSize));

  Recorder cancelling;
  cancelling.answer = PROGRESS_CANCEL;
  cancelling.answerAt = 1;
  EXPECT_FALSE(CopyFileExA(source.path().c_str(), tree.path("cancelled.bin").c_str(), record, &cancelling, nullptr,
                           0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_REQUEST_ABORTED));
  EXPECT_EQ(tree.listFolder(""), (Names{"copy.bin"}));
}

// Where the file system makes no unnamed files, the copy is written under a
// temporary name: a cancelled copy takes that name away again.
TEST(FileCopyProgress, ACancelLeavesNoTemporaryWhereFilesCannotBeUnnamed) {
  if (!PosixOnly::available()) GTEST_SKIP() << "unnamed files are a POSIX matter";
  TempTree tree;
  tree.writeFile("big.bin", patterned(bigSize));
  const std::string source = tree.path("big.bin");
  const std::string target = tree.path("copy.bin");
  int code = PosixOnly::runInChild([&] {
    if (!PosixOnly::refuseUnnamedFiles()) return 200;
    Recorder recorder;
    recorder.answer = PROGRESS_CANCEL;
    recorder.answerAt = 1;
    if (CopyFileExA(source.c_str(), target.c_str(), record, &recorder, nullptr, 0)) return 1;
    return GetLastError() == ERROR_REQUEST_ABORTED && recorder.calls.size() == 2 ? 0 : 2;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(tree.listFolder(""), (Names{"big.bin"}));
}

}  // namespace
