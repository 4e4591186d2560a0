// tools/rc run as the build runs it. On scripts and icons it must refuse: one
// "file:line: error:" line naming the cause, a failing exit status, and no
// output file, whatever the input holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/resources/ResFile.h"
#include "tests/support/TempTree.h"

#if defined(KELVANE_RC_TOOL)

namespace {

// What one run of the tool left behind. The status is what std::system returned, whose encoding
// differs between platforms, so the tests only compare it with 0.
struct Outcome {
  int status = 0;
  std::string errors;
  bool wroteOutput = false;
};

std::string at(const TempTree& tree, const std::string& name) { return tree.root() + "/" + name; }

// Runs the tool through the shell on a script in the tree, with out.cpp as its output and its
// error stream sent to errors.txt, which each run overwrites. wroteOutput only asks whether
// out.cpp exists, so a caller that compiles twice in one tree must remove the file in between, or
// the second run is credited with the output of the first. Options stand before -o and are passed
// as written; the caller quotes any paths in them.
Outcome compile(const TempTree& tree, const std::string& script, const std::string& options = "") {
  const std::string command = std::string("\"") + KELVANE_RC_TOOL + "\" " + options + " -o \"" + at(tree, "out.cpp") +
                              "\" \"" + at(tree, script) + "\" 2> \"" + at(tree, "errors.txt") + "\"";
  Outcome outcome;
  outcome.status = std::system(command.c_str());
  outcome.errors = tree.readFile("errors.txt");
  outcome.wroteOutput = tree.exists("out.cpp");
  return outcome;
}

// One diagnostic, on one line; a crash or a sanitizer report looks different.
bool isOneDiagnostic(const std::string& errors) {
  // The first newline must also be the last character. Without a newline, npos + 1 wraps to 0,
  // which matches only an empty text, and that then fails the search for ": error: ".
  const size_t newline = errors.find('\n');
  return newline + 1 == errors.size() && errors.find(": error: ") != std::string::npos;
}

// Reads in binary, so that the cuts below count the bytes on disk. A file that cannot be opened
// gives an empty string, which the callers have to check for.
std::string readSource(const std::string& name) {
  std::ifstream in(std::string(KELVANE_RESOURCES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// Takes ints because values such as 0xE8 in a list of char would be a narrowing error where char
// is signed.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// An icon directory with one 16 x 16 entry of 8 bits: reserved, type, count,
// then the entry.
std::string iconHeader(int type, unsigned size, unsigned offset, int planes = 1, int bits = 8) {
  // Makes 6 bytes of directory and 16 of entry, 22 in all, so an offset of 22 puts the image right
  // behind it. Size and offset keep their low 16 bits, lowest byte first: 1000 becomes 0xE8, 0x03,
  // 0, 0.
  return bytes({0, 0, type, 0, 1, 0, 16, 16, 0, 0, planes, 0, bits, 0}) +
         bytes({static_cast<int>(size & 0xFF), static_cast<int>(size >> 8 & 0xFF), 0, 0}) +
         bytes({static_cast<int>(offset & 0xFF), static_cast<int>(offset >> 8 & 0xFF), 0, 0});
}

// An input the tool must refuse, and the diagnostic it must give. The place may be in another file
// than the one compiled, as with bad.h:2, and the message is only a part of the text expected.
struct BadInput {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // the first is compiled
  std::string where;                                       // "file:line"
  const char* message;
};

const char dialogStart[] = "1 DIALOGEX 0, 0, 10, 10\n";

std::vector<BadInput> badInputs() {
  const std::string d = dialogStart;
  // In the case of text beyond ASCII the literal is split before its last "e", which would
  // otherwise be read as one more hex digit of \x9f.
  return {
      {"unterminated string", {{"bad.rc", d + "CAPTION \"abc\nBEGIN\nEND\n"}}, "bad.rc:2", "unterminated string"},
      {"unknown name", {{"bad.rc", d + "STYLE WS_POPUP | WS_POPPUP\nBEGIN\nEND\n"}}, "bad.rc:2",
       "unknown name 'WS_POPPUP'"},
      {"missing comma", {{"bad.rc", d + "BEGIN\n  LTEXT \"x\" 5, 1, 2, 3, 4\nEND\n"}}, "bad.rc:3",
       "expected ',', found 5"},
      {"BEGIN without END", {{"bad.rc", d + "BEGIN\n  LTEXT \"x\", 5, 1, 2, 3, 4\n"}}, "bad.rc:2",
       "this BEGIN has no END"},
      {"no BEGIN", {{"bad.rc", d + "STYLE 0\n"}}, "bad.rc:2", "expected BEGIN"},
      {"resource named by an undefined name", {{"bad.rc", "IDD_MISSING DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n"}},
       "bad.rc:1", "needs a number as its name"},
      {"old dialog form", {{"bad.rc", "1 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n"}}, "bad.rc:1", "only DIALOGEX"},
      {"NOT in a style", {{"bad.rc", d + "BEGIN\n  LTEXT \"x\", 5, 1, 2, 3, 4, NOT WS_GROUP\nEND\n"}}, "bad.rc:3",
       "NOT is not supported"},
      {"unknown control", {{"bad.rc", d + "BEGIN\n  LISTBOX 5, 1, 2, 3, 4\nEND\n"}}, "bad.rc:3",
       "unknown control statement 'LISTBOX'"},
      {"unknown dialog statement", {{"bad.rc", d + "LANGUAGE 9, 1\nBEGIN\nEND\n"}}, "bad.rc:2",
       "unknown dialog statement 'LANGUAGE'"},
      {"coordinate beyond 16 bits", {{"bad.rc", "1 DIALOGEX 0, 0, 40000, 10\nBEGIN\nEND\n"}}, "bad.rc:1",
       "between -32768 and 32767"},
      {"number beyond 32 bits", {{"bad.rc", d + "STYLE 0x100000000\nBEGIN\nEND\n"}}, "bad.rc:2",
       "does not fit in 32 bits"},
      {"font weight beyond a WORD", {{"bad.rc", d + "FONT 8, \"x\", 70000\nBEGIN\nEND\n"}}, "bad.rc:2",
       "weight must lie between 0 and 65535"},
      {"empty class name", {{"bad.rc", d + "BEGIN\n  CONTROL \"x\", 1, \"\", 0, 1, 2, 3, 4\nEND\n"}}, "bad.rc:3",
       "class name cannot be empty"},
      {"text beyond ASCII", {{"bad.rc", d + "CAPTION \"Gr\xc3\xbc\xc3\x9f""e\"\nBEGIN\nEND\n"}}, "bad.rc:2",
       "only ASCII"},
      {"unknown escape", {{"bad.rc", d + "CAPTION \"a\\qb\"\nBEGIN\nEND\n"}}, "bad.rc:2", "unsupported escape"},
      {"wide string", {{"bad.rc", d + "CAPTION L\"x\"\nBEGIN\nEND\n"}}, "bad.rc:2", "wide strings"},
      {"stray control byte", {{"bad.rc", "\x01"}}, "bad.rc:1", "unexpected byte 0x01"},
      {"unterminated comment", {{"bad.rc", "\n/* nothing\n\n"}}, "bad.rc:2", "unterminated comment"},
      {"duplicate dialog", {{"bad.rc", d + "BEGIN\nEND\n" + d + "BEGIN\nEND\n"}}, "bad.rc:4",
       "a second dialog numbered 1"},
      {"function-like macro", {{"bad.rc", "#define SIZE(x) x\n"}}, "bad.rc:1", "function-like macros"},
      {"unsupported directive", {{"bad.rc", "#if 1\n#endif\n"}}, "bad.rc:1", "unsupported directive #if"},
      {"#ifdef without #endif", {{"bad.rc", "\n#ifdef X\n"}}, "bad.rc:2", "without #endif"},
      {"#endif without #ifdef", {{"bad.rc", "#endif\n"}}, "bad.rc:1", "without #ifdef"},
      {"missing include", {{"bad.rc", "#include \"nothere.h\"\n"}}, "bad.rc:1", "cannot find include file"},
      {"error inside a header", {{"bad.rc", "#include \"bad.h\"\n"}, {"bad.h", "#define A 1\n#define B \"open\n"}},
       "bad.h:2", "unterminated string"},
      {"include cycle", {{"bad.rc", "#include \"loop.h\"\n"}, {"loop.h", "#include \"loop.h\"\n"}}, "loop.h:1",
       "nested too deeply"},
      {"missing icon", {{"bad.rc", "1 ICON \"nothere.ico\"\n"}}, "bad.rc:1", "cannot find icon file"},
      {"icon that is not one", {{"bad.rc", "\n1 ICON \"bad.ico\"\n"}, {"bad.ico", "GIF89a"}}, "bad.rc:2",
       "bad.ico: not an icon file"},
      {"cursor instead of icon", {{"bad.rc", "1 ICON \"bad.ico\"\n"}, {"bad.ico", iconHeader(2, 40, 22)}}, "bad.rc:1",
       "a cursor file"},
      {"icon image beyond the file", {{"bad.rc", "1 ICON \"bad.ico\"\n"}, {"bad.ico", iconHeader(1, 1000, 22)}},
       "bad.rc:1", "image 1 lies beyond the end of the file"},
      {"icon image of neither kind",
       {{"bad.rc", "1 ICON \"bad.ico\"\n"}, {"bad.ico", iconHeader(1, 40, 22) + std::string(40, 'x')}}, "bad.rc:1",
       "image 1 is neither a bitmap nor a PNG"},
  };
}

TEST(ResourceCompiler, NameTheCauseAndWriteNothing) {
  for (const BadInput& input : badInputs()) {
    SCOPED_TRACE(input.what);
    // A new tree for each input, so that neither an out.cpp nor a header from one case can affect
    // the next.
    TempTree tree;
    for (const auto& [name, contents] : input.files) tree.writeFile(name, contents);
    const Outcome outcome = compile(tree, input.files.front().first);
    EXPECT_NE(outcome.status, 0);
    EXPECT_FALSE(outcome.wroteOutput);
    EXPECT_TRUE(isOneDiagnostic(outcome.errors)) << outcome.errors;
    // The script is passed by its full path, so diagnostics begin with the path in the tree, for
    // included headers too. The comparison is anchored at the start: nothing may come before the
    // place.
    const std::string expected = at(tree, input.where) + ": error: ";
    EXPECT_EQ(outcome.errors.compare(0, expected.size(), expected), 0) << outcome.errors;
    EXPECT_NE(outcome.errors.find(input.message), std::string::npos) << outcome.errors;
  }
}

// Windows picks the image to show by the group's planes and bit count, so
// when an icon's directory leaves them 0 they come from the image's header.
TEST(ResourceCompiler, TakesAnImagesFormatFromItsHeaderWhenTheDirectoryOmitsIt) {
  TempTree tree;
  // The start of a BITMAPINFOHEADER: 40 bytes long, 16 wide, 32 high (twice 16, to count the
  // mask), 1 plane, 8 bits.
  std::string image = bytes({40, 0, 0, 0, 16, 0, 0, 0, 32, 0, 0, 0, 1, 0, 8, 0});
  // The full size of such an image: 40 for the header, 256 * 4 = 1024 for the palette, 16 * 16 =
  // 256 for the pixels and 16 mask rows of 4 bytes = 64, together 1384.
  image += std::string(1384 - image.size(), '\0');
  // The two last zeros are the planes and bit count in the directory, so the 1 and 8 expected
  // below can only come from the image.
  tree.writeFile("plain.ico", iconHeader(1, static_cast<unsigned>(image.size()), 22, 0, 0) + image);
  tree.writeFile("plain.rc", "7 ICON \"plain.ico\"\n");
  const Outcome outcome = compile(tree, "plain.rc", "--res \"" + at(tree, "plain.res") + "\"");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;

  std::string whyNot;
  std::optional<ResFile> res = ResFile::read(at(tree, "plain.res"), whyNot);
  ASSERT_TRUE(res) << whyNot;
  // Type 14 is RT_GROUP_ICON, and 7 is the number the script gives the icon.
  const auto group = res->resources().find({14, 7});
  ASSERT_NE(group, res->resources().end());
  // An entry has 14 bytes here against 16 in the .ico file, because a 2-byte resource id takes the
  // place of the 4-byte file offset.
  ASSERT_EQ(group->second.size(), 6u + 14);
  const unsigned char* entry = group->second.data() + 6;
  EXPECT_EQ(entry[4] | entry[5] << 8, 1) << "planes";
  EXPECT_EQ(entry[6] | entry[7] << 8, 8) << "bits per pixel";
  EXPECT_EQ(entry[12] | entry[13] << 8, 1) << "the image's RT_ICON id";
  // Type 3 is RT_ICON; the id must be the one the group entry names, or the image could not be
  // found from its group.
  EXPECT_EQ(res->resources().count({3, 1}), 1u);
}

TEST(ResourceCompiler, ABadCommandLineShowsTheUsage) {
  TempTree tree;
  // The script does exist, so a missing file cannot be what makes the run fail.
  tree.writeFile("empty.rc", "");
  const Outcome outcome = compile(tree, "empty.rc", "--frobnicate");
  EXPECT_NE(outcome.status, 0);
  EXPECT_FALSE(outcome.wroteOutput);
  // The usage follows the error, so this output is searched for both parts instead of being held
  // to one diagnostic.
  EXPECT_NE(outcome.errors.find("unknown option --frobnicate"), std::string::npos) << outcome.errors;
  EXPECT_NE(outcome.errors.find("usage: kelvane_rc"), std::string::npos) << outcome.errors;
}

// Every cut of the real script either compiles (it may end between
// statements) or is refused with a diagnostic; it never brings the tool down.
TEST(ResourceCompiler, EveryCutOfTheProgramScriptIsCompiledOrRefused) {
  TempTree tree;
  const std::string script = readSource("kelvane.rc");
  ASSERT_FALSE(script.empty());
  // The header and the icon lie beside the cut script, where a bare file name is looked up, so
  // that a cut is not refused merely for lacking them.
  tree.writeFile("resource.h", readSource("resource.h"));
  tree.writeFile("kelvane.ico", readSource("kelvane.ico"));
  int refused = 0;
  // Tries the prefixes of 0, 23, 46 and so on bytes, starting with an empty script and stopping
  // short of the whole one. Each costs a run of the tool, so a smaller step makes the test slower.
  for (size_t cut = 0; cut < script.size(); cut += 23) {
    SCOPED_TRACE("cut at byte " + std::to_string(cut));
    tree.writeFile("cut.rc", script.substr(0, cut));
    const Outcome outcome = compile(tree, "cut.rc");
    if (outcome.status == 0) {
      // A successful run must also be silent, so a warning would fail here.
      EXPECT_EQ(outcome.errors, "");
      EXPECT_TRUE(outcome.wroteOutput);
    } else {
      ++refused;
      EXPECT_TRUE(isOneDiagnostic(outcome.errors)) << outcome.errors;
      EXPECT_FALSE(outcome.wroteOutput);
    }
    // All cuts share one tree, and an out.cpp left by a cut that compiled would make the next
    // refused one look as if it had written output.
    if (outcome.wroteOutput) std::remove(at(tree, "out.cpp").c_str());
  }
  // Without this the test would also pass with a tool that accepts everything.
  EXPECT_GT(refused, 0);
}

TEST(ResourceCompiler, EveryCutOfTheIconIsRefused) {
  TempTree tree;
  const std::string icon = readSource("kelvane.ico");
  // Keeps the fixed cuts, up to 60, shorter than the icon; a cut at or past its end would leave it
  // whole. It also catches an icon that could not be read.
  ASSERT_GT(icon.size(), 100u);
  tree.writeFile("cut.rc", "102 ICON \"cut.ico\"\n");
  // The cuts fall on and just before the ends of the 6-byte directory and its 16-byte entries: 6,
  // 6 + 16 = 22 and 22 + 16 = 38. The last drops a single byte, which only a check of the image's
  // extent against the file size can notice.
  const size_t cuts[] = {0, 1, 5, 6, 21, 22, 37, 38, 60, icon.size() / 2, icon.size() - 1};
  for (size_t cut : cuts) {
    SCOPED_TRACE("cut at byte " + std::to_string(cut));
    tree.writeFile("cut.ico", icon.substr(0, cut));
    const Outcome outcome = compile(tree, "cut.rc");
    EXPECT_NE(outcome.status, 0);
    EXPECT_FALSE(outcome.wroteOutput);
    EXPECT_TRUE(isOneDiagnostic(outcome.errors)) << outcome.errors;
    // The place is the ICON statement in the script, and the message then names the icon file,
    // since a byte of an icon has no line to point to. The search is not anchored, as the tree's
    // path comes first.
    EXPECT_NE(outcome.errors.find("cut.rc:1: error: cut.ico: "), std::string::npos) << outcome.errors;
  }
}

}  // namespace

#endif
