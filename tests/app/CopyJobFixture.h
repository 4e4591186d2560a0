// A copy job on a real folder tree, run the way the program runs it: the
// settings in copyApp, the source folder as current directory, the real
// progress dialog shown modally and ended by the job.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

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
  std::string source() const { return tree.path("src"); }
  // Every file below a folder of the tree, by its path from there with "/"
  // separators, with its contents.
  std::map<std::string, std::string> filesUnder(const std::string& folder) const;
  // The target path the dialog showed for each source path it showed, in order.
  std::vector<std::pair<std::string, std::string>> shownPairs() const;

  ProgramState program;
  TempTree tree;
  RecordingProgressDialog dialog;
};
