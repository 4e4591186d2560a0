// The status line of the file in hand, apart from a job: a copy that tells
// its progress shows it, and one that tells nothing (Wine's CopyFileExA)
// shows its size from the source's stamp and the time it has taken, from
// the job's clock. Either says so once Cancel was pressed.
#include "app/FileProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/ProgressText.h"
#include "tests/support/TempTree.h"

namespace {

class FileProgressTest : public ::testing::Test {
 protected:
  FileProgressTest() { InitializeCriticalSection(&lock); }
  ~FileProgressTest() override {
    FileProgress::pace = saved;
    DeleteCriticalSection(&lock);
  }

  // What the status line was sent, from whichever thread.
  std::function<void(const char*)> recorder() {
    return [this](const char* text) {
      EnterCriticalSection(&lock);
      recorded.emplace_back(text);
      LeaveCriticalSection(&lock);
    };
  }

  std::vector<std::string> shown() {
    EnterCriticalSection(&lock);
    std::vector<std::string> copy = recorded;
    LeaveCriticalSection(&lock);
    return copy;
  }

  // Waits until a text the check accepts was shown; false after a long while.
  bool waitFor(const std::function<bool(const std::string&)>& check) {
    for (int i = 0; i < 3000; ++i) {
      for (const std::string& text : shown()) {
        if (check(text)) return true;
      }
      Sleep(10);
    }
    return false;
  }

  static std::function<bool(const std::string&)> is(const std::string& expected) {
    return [expected](const std::string& text) { return text == expected; };
  }

  const FileProgress::Pace saved = FileProgress::pace;
  TempTree tree;
  std::atomic<bool> stopping{false};

 private:
  CRITICAL_SECTION lock;
  std::vector<std::string> recorded;
};

TEST_F(FileProgressTest, ACopyThatTellsNothingShowsItsSizeAndTheTimeItHasTaken) {
  FileProgress::pace = {0, 0};
  tree.writeFile("big.bin", std::string(5u << 20, 'x'));
  FileProgress progress(recorder(), stopping);
  {
    FileProgress::Turn turn(progress, tree.path("big.bin"));
    EXPECT_TRUE(waitFor(is("Copying 5.0 MiB"))) << ::testing::PrintToString(shown());
    EXPECT_TRUE(waitFor(is("Copying 5.0 MiB, 1 s"))) << ::testing::PrintToString(shown());
    stopping = true;
    EXPECT_TRUE(waitFor([](const std::string& text) {
      return text.rfind(std::string(stoppingAfterThisFile) + " 5.0 MiB, ", 0) == 0;
    })) << ::testing::PrintToString(shown());
  }
  progress.stop();
  const std::vector<std::string> texts = shown();
  // The job stops after this file, and the line keeps saying so.
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().rfind(stoppingAfterThisFile, 0), 0u) << texts.back();
  // Nothing after the clock has stopped.
  Sleep(60);
  EXPECT_EQ(shown().size(), texts.size());
}

// A copy that tells its progress is left to that: its percentages, then
// "Copying:" once it is done, and never the clock's size.
TEST_F(FileProgressTest, ACopyThatTellsItsProgressShowsThatAlone) {
  FileProgress::pace = {0, 0};
  tree.writeFile("file.bin", std::string(3000, 'x'));
  FileProgress progress(recorder(), stopping);
  {
    FileProgress::Turn turn(progress, tree.path("file.bin"));
    const PlacedCopy::Progress told = turn.routine();
    told(0, 3000);
    // Long enough for several of the clock's looks.
    Sleep(150);
    told(3000, 3000);
  }
  progress.stop();
  const std::vector<std::string> texts = shown();
  ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[0], "Copying: 0% of 2.9 KiB");
  EXPECT_EQ(texts[1].rfind("Copying: 100% of 2.9 KiB, ", 0), 0u) << texts[1];
  EXPECT_EQ(texts[2], "Copying:");
}

// The default pace: a file that is done within its delay shows nothing.
TEST_F(FileProgressTest, AQuickCopyShowsNothing) {
  tree.writeFile("small.txt", "small");
  FileProgress progress(recorder(), stopping);
  for (int file = 0; file < 3; ++file) {
    FileProgress::Turn turn(progress, tree.path("small.txt"));
    const PlacedCopy::Progress told = turn.routine();
    told(0, 5);
    told(5, 5);
  }
  progress.stop();
  EXPECT_TRUE(shown().empty()) << ::testing::PrintToString(shown());
}

}  // namespace
