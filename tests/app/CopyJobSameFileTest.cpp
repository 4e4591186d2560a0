// A destination that is the source folder again, with a slash in the
// separator, makes every target the source file itself. Such a copy fails
// and its source stays, so "Delete source files" can lose no byte.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/resource.h"
#include "tests/app/CopyJobFixture.h"

namespace {

using Files = std::map<std::string, std::string>;

struct SameFileCase {
  // Appended to the source folder's path, or the whole destination when relative.
  const char* destination;
  bool relative;
  const char* separator;
};

class CopyJobSameFileTest : public CopyJobFixture, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(CopyJobSameFileTest, NeverDeletesASourceThatIsItsOwnTarget) {
  const Files files{{"a.txt", "first file's bytes"}, {"x/b.txt", "second"}, {"x/y/c.txt", "third"}};
  for (const auto& [path, contents] : files) tree.writeFile("src/" + path, contents);
  const SameFileCase& form = GetParam();
  settle(form.relative ? form.destination : source() + form.destination, form.separator, "*", true);

  EXPECT_EQ(runJob(), 0);

  EXPECT_EQ(filesUnder("src"), files);
  EXPECT_EQ(dialog.textsOf(0).size(), 4u);
  EXPECT_EQ(dialog.barMessages().back(), "pos 3");
  // The box names every source that stayed, and why.
  std::set<std::string> kept;
  for (const JobReport::Kept& source : dialog.report.kept) {
    EXPECT_EQ(source.why, JobReport::KeptBecause::ownTarget) << source.path;
    kept.insert(source.path);
  }
  EXPECT_EQ(kept, (std::set<std::string>{source() + "\\a.txt", source() + "\\x\\b.txt", source() + "\\x\\y\\c.txt"}));
  EXPECT_EQ(dialog.report.deleted, 0u);
}

INSTANTIATE_TEST_SUITE_P(Destinations, CopyJobSameFileTest,
                         ::testing::Values(SameFileCase{"", false, "\\"}, SameFileCase{"\\", false, "/"},
                                           SameFileCase{"\\x\\..", false, "\\"}, SameFileCase{".", true, "/"},
                                           SameFileCase{"x\\..\\", true, "\\"}));

// With the source folder as destination and a separator without a slash, a
// nested file's flattened name can be another source file of the job
// (a\b.txt -> a.b.txt). That file is the only copy of its bytes: the nested
// file goes to a numbered name instead, and both survive "Delete source files".
TEST_F(CopyJobFixture, NeverWritesOverAnotherSourceOfTheJob) {
  tree.writeFile("src/a.b.txt", "top file");
  tree.writeFile("src/a/b.txt", "nested file");
  settle(source(), ".", "*", true);

  EXPECT_EQ(runJob(), 0);

  EXPECT_EQ(filesUnder("src"), (Files{{"a.b.txt", "top file"}, {"a.b (2).txt", "nested file"}}));
}

}  // namespace
