// A copy job on a real folder tree, run the way the program runs it: the
// settings in copyApp, the source folder as current directory, the real
// progress dialog shown modally and ended by the job.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CopyApp.h"
#include "tests/support/TempTree.h"
#include "tests/app/ProgramState.h"
#include "tests/app/RecordingProgressDialog.h"

class CopyJobFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // Job settings with source tree.path("src") unless given otherwise.
  void settle(const std::string& destination, const std::string& separator, const std::string& mask = "*",
              bool deleteSources = false);
  // Runs the job with the source folder as current directory; the dialog's result.
  int runJob();
  // The user starts the job once more, with the settings as they are now: a
  // new dialog of its own, which records this run alone and is returned.
  RecordingProgressDialog& runJobAgain();

  // The moments of a job of `count` files at which a test acts, once each
  // (one moment a job: each replaces the one set before). Before file
  // `number` (one-based): its caption is shown, it is planned, nothing of it
  // is written yet. After it: the bar moved past it, its copy is placed, the
  // next file not yet planned. Before the flush: every copy is placed, none
  // is flushed and no source is deleted yet.
  void beforeFile(int number, int count, std::function<void()> act);
  void afterFile(int number, int count, std::function<void()> act);
  void beforeFlush(std::size_t count, std::function<void()> act);
  std::string source() const { return tree.path("src"); }
  // Every file below a folder of the tree, by its path from there with "/"
  // separators, with its contents.
  std::map<std::string, std::string> filesUnder(const std::string& folder) const;
  // The target path the dialog showed for each source path it showed, in order.
  std::vector<std::pair<std::string, std::string>> shownPairs() const;

  ProgramState program;
  TempTree tree;
  RecordingProgressDialog dialog;

 private:
  std::vector<std::unique_ptr<RecordingProgressDialog>> laterRuns;
};
