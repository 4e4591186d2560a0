// The one reading of the names that a job and the platform's copy give their
// temporaries: what is made is recognised, with its process, and a user's
// name that only looks alike never is.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/text/TemporaryName.h"
#include "platform/win32.h"

namespace {

// The number is required here and may have at most eight hex digits: "~job-abc.tmp" and
// "~job-abc-100000000.tmp" both read as 0.
constexpr TemporaryNameForm numbered = {"~job-", ".tmp", 8, false};
// The last field lets the number be missing, so "~job-abc.tmp" reads as process 0xabc, but a dash
// with nothing after it is still refused.
constexpr TemporaryNameForm optional = {"~job-", ".tmp", 8, true};
// With no suffix the name has to end with the number, so ".~c-abc-1.txt" is refused. Sixteen hex
// digits hold a whole 64-bit number.
constexpr TemporaryNameForm long16 = {".~c-", "", 16, false};

TEST(TemporaryName, WhatIsMadeIsReadBackWithItsProcess) {
  struct Case {
    TemporaryNameForm form;
    std::uint32_t process;
    std::uint64_t number;
    const char* made;
  } cases[] = {
      {numbered, 0x1a2b, 0, "~job-1a2b-0.tmp"},
      {numbered, 0xffffffffu, 0xffffffffu, "~job-ffffffff-ffffffff.tmp"},
      {long16, 0x7ffffff0, 0xfedcba9876543210ull, ".~c-7ffffff0-fedcba9876543210"},
      {long16, 1, 0x10, ".~c-1-10"},
  };
  for (const Case& c : cases) {
    // Both values are written in lower-case hex without padding: 0x1a2b and 0 become "1a2b-0".
    const std::string name = temporaryNameOf(c.form, c.process, c.number);
    EXPECT_EQ(name, c.made);
    EXPECT_EQ(processInTemporaryName(name.c_str(), c.form), c.process) << name;
  }
  // Without a number the dash before it goes too.
  EXPECT_EQ(temporaryNameOf(optional, 0xabc), "~job-abc.tmp");
  EXPECT_EQ(processInTemporaryName("~job-abc.tmp", optional), 0xabcu);
}

TEST(TemporaryName, OnlyTheExactFormCounts) {
  struct Case {
    const char* why;
    const char* name;
    TemporaryNameForm form;
  } cases[] = {
      {"no number where one is needed", "~job-abc.tmp", numbered},
      {"an empty number", "~job-abc-.tmp", optional},
      {"no process", "~job--1.tmp", numbered},
      {"a leading zero in the process", "~job-0abc-1.tmp", numbered},
      {"a leading zero in the number", "~job-abc-01.tmp", numbered},
      {"upper-case hex", "~job-ABC-1.tmp", numbered},
      {"a process of nine digits", "~job-123456789-1.tmp", numbered},
      {"a number longer than the form's", "~job-abc-100000000.tmp", numbered},
      {"a number longer than sixteen digits", ".~c-abc-10000000000000000", long16},
      {"another suffix", "~job-abc-1.TMP", numbered},
      {"more after the suffix", "~job-abc-1.tmp.txt", numbered},
      {"more after the number", ".~c-abc-1.txt", long16},
      {"another prefix", "~jab-abc-1.tmp", numbered},
      {"the prefix alone", "~job-", optional},
      {"a process id of 0", "~job-0-1.tmp", numbered},
  };
  // 0 is the answer for a name that does not match, so a process id of 0 could not be told from a
  // refusal.
  for (const Case& c : cases) EXPECT_EQ(processInTemporaryName(c.name, c.form), 0u) << c.why << ": " << c.name;
}

// A build whose copy leaves no temporaries has no prefix, and nothing is taken for one of them.
TEST(TemporaryName, AnEmptyPrefixRecognisesNothing) {
  // Apart from its empty prefix this form would fit "1a-2", as process 0x1a and number 2 with no
  // suffix to check.
  constexpr TemporaryNameForm none = {"", "", 16, false};
  EXPECT_EQ(processInTemporaryName("1a-2", none), 0u);
  // The build decides which branch runs; where there is a prefix, the platform's form has to read
  // back the process of a name made with it.
  if (*platformCopyTemporaryPrefix == '\0') {
    EXPECT_EQ(processInTemporaryName("1a-2", platformCopyTemporaryForm), 0u);
  } else {
    const std::string made = temporaryNameOf(platformCopyTemporaryForm, 0x1a, 2);
    EXPECT_EQ(processInTemporaryName(made.c_str(), platformCopyTemporaryForm), 0x1au);
  }
}

}  // namespace
