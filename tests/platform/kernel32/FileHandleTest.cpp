// CreateFileA, GetFileInformationByHandle and CloseHandle: which names open
// with which access, what a handle reports about its file, and the errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/SearchResult.h"
#include "tests/support/TempTree.h"
#include "tests/support/Wine.h"

namespace fs = std::filesystem;

namespace {

// Runs CreateFileA on small files, folders, links and FIFOs in a fresh TempTree, then checks the
// handle or the error and what GetFileInformationByHandle says about it. The open helper clears
// the last error before its call, so a test must read the error before it makes another Win32
// call. Handle details come through informationOf, and indexOf joins the halves of the file index
// so that two handles can be compared. Checks that need a user without root's rights run in a
// child and return an int: 100 to 103 and 200 to 203 mark the step that went wrong, a smaller
// value is the Win32 error under test.
const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Shares reading, writing and deleting, because the link and FIFO tests hold two handles to one
// file at the same time. The caller owns the handle and closes it.
HANDLE open(const std::string& name, DWORD access, DWORD disposition = OPEN_EXISTING,
            DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  // OPEN_ALWAYS and CREATE_ALWAYS set the last error even when they succeed, so a value left by an
  // earlier call could pass for their answer.
  SetLastError(ERROR_SUCCESS);
  return CreateFileA(name.c_str(), access, shareAll, nullptr, disposition, flags, nullptr);
}

// Leaves the handle open. ASSERT_TRUE needs a function that returns void, so a failure here is
// recorded with EXPECT_TRUE and the caller goes on with a record of zeros.
BY_HANDLE_FILE_INFORMATION informationOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  EXPECT_TRUE(GetFileInformationByHandle(file, &info)) << GetLastError();
  return info;
}

unsigned long long indexOf(const BY_HANDLE_FILE_INFORMATION& info) {
  // The high half is widened before the shift, since shifting a 32-bit DWORD by 32 is undefined.
  // High 1 and low 2 give 4294967298. The result tells files apart within one volume only.
  return (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

// One row of the table below. The name is opened with OPEN_EXISTING, so a missing file is an error
// and is not created.
struct OpenCase {
  const char* name;  // relative to the tree; "" is the empty name itself
  DWORD access;
  DWORD flags;
  DWORD error;  // ERROR_SUCCESS: opens
};

// Used by the TEST_P alone. The plain TESTs called FileOpen further down do not derive from it;
// GoogleTest runs them as FileOpen and the rows as Names/FileOpen.
class FileOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(FileOpen, OpensOrFailsAsWin32Does) {
  TempTree tree;
  tree.writeFile("file.txt", "f");
  tree.makeFolder("folder");
  const OpenCase& c = GetParam();
  // Joined by hand to keep the name exactly as the row has it, with its trailing backslash. The
  // empty name must stay empty: joined to the root it would name the tree's own folder.
  const std::string name = c.name[0] == '\0' ? std::string() : tree.root() + "\\" + c.name;
  HANDLE file = open(name, c.access, OPEN_EXISTING, c.flags);
  if (c.error == ERROR_SUCCESS) {
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.name << ": error " << GetLastError();
    // Opening a file that exists leaves the value set by open in place. It is read before
    // CloseHandle, which may set its own.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << c.name;
    EXPECT_TRUE(CloseHandle(file));
  } else {
    EXPECT_EQ(file, INVALID_HANDLE_VALUE) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
}

// The error depends on which part of the name fails. "missing.txt" lacks only its last part and
// gives ERROR_FILE_NOT_FOUND; "missing\\x.txt" and "file.txt\\x" have no folder to look in and
// give ERROR_PATH_NOT_FOUND. A file's name ending in a backslash is refused as a name.
INSTANTIATE_TEST_SUITE_P(
    Names, FileOpen,
    ::testing::Values(OpenCase{"file.txt", 0, FILE_ATTRIBUTE_NORMAL, ERROR_SUCCESS},
                      OpenCase{"file.txt", FILE_READ_ATTRIBUTES, FILE_ATTRIBUTE_NORMAL, ERROR_SUCCESS},
                      OpenCase{"file.txt", GENERIC_READ, FILE_ATTRIBUTE_NORMAL, ERROR_SUCCESS},
                      OpenCase{"file.txt", GENERIC_READ | GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL, ERROR_SUCCESS},
                      // A folder opens only with backup semantics, whatever the access.
                      OpenCase{"folder", 0, FILE_ATTRIBUTE_NORMAL, ERROR_ACCESS_DENIED},
                      OpenCase{"folder", FILE_READ_ATTRIBUTES, FILE_ATTRIBUTE_NORMAL, ERROR_ACCESS_DENIED},
                      OpenCase{"folder", GENERIC_READ, FILE_ATTRIBUTE_NORMAL, ERROR_ACCESS_DENIED},
                      OpenCase{"folder", 0, FILE_FLAG_BACKUP_SEMANTICS, ERROR_SUCCESS},
                      OpenCase{"folder", GENERIC_READ, FILE_FLAG_BACKUP_SEMANTICS, ERROR_SUCCESS},
                      OpenCase{"folder", GENERIC_WRITE, FILE_FLAG_BACKUP_SEMANTICS, ERROR_SUCCESS},
                      OpenCase{"missing.txt", 0, FILE_ATTRIBUTE_NORMAL, ERROR_FILE_NOT_FOUND},
                      OpenCase{"missing\\x.txt", 0, FILE_ATTRIBUTE_NORMAL, ERROR_PATH_NOT_FOUND},
                      OpenCase{"file.txt\\x", 0, FILE_ATTRIBUTE_NORMAL, ERROR_PATH_NOT_FOUND},
                      OpenCase{"file.txt\\", 0, FILE_ATTRIBUTE_NORMAL, ERROR_INVALID_NAME},
                      OpenCase{"", 0, FILE_ATTRIBUTE_NORMAL, ERROR_PATH_NOT_FOUND}));

// CREATE_NEW on an existing name is checked first and by itself, because it is the one combination
// here that must fail; the rows that follow all have to yield a handle.
TEST(FileCreate, DispositionsCreateTruncateAndReportAnExistingFile) {
  TempTree tree;
  tree.writeFile("old.txt", "old contents");
  HANDLE file = open(tree.path("old.txt"), GENERIC_READ, CREATE_NEW);
  EXPECT_EQ(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));

  struct Case {
    const char* name;
    DWORD access;
    DWORD disposition;
    DWORD lastError;  // after success: whether the file was there already
    const char* contents;
  };
  // The rows share one tree, so their order counts: OPEN_ALWAYS has to find "old contents" in
  // old.txt before the CREATE_ALWAYS row empties it. Each new-*.txt name appears once, so it does
  // not exist when its row runs.
  const Case cases[] = {
      {"old.txt", GENERIC_READ, OPEN_ALWAYS, ERROR_ALREADY_EXISTS, "old contents"},
      {"new-open.txt", GENERIC_READ, OPEN_ALWAYS, ERROR_SUCCESS, ""},
      {"new-create.txt", GENERIC_WRITE, CREATE_NEW, ERROR_SUCCESS, ""},
      // Access 0 makes the file as well.
      {"new-examine.txt", 0, CREATE_NEW, ERROR_SUCCESS, ""},
      {"old.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_ALREADY_EXISTS, ""},
      {"new-always.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_SUCCESS, ""},
  };
  for (const Case& c : cases) {
    file = open(tree.path(c.name), c.access, c.disposition);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.name << ": error " << GetLastError();
    EXPECT_EQ(GetLastError(), c.lastError) << c.name << " " << c.disposition;
    CloseHandle(file);
    EXPECT_EQ(tree.readFile(c.name), c.contents) << c.name << " " << c.disposition;
    // The files are created with FILE_ATTRIBUTE_NORMAL, yet ARCHIVE is what they report.
    EXPECT_EQ(GetFileAttributesA(tree.path(c.name).c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE)) << c.name;
  }
}

// The read-only attribute denies writing on Windows, to the owner too.
TEST(FileOpen, ReadOnlyFileDoesNotOpenForWriting) {
  if (Wine::isHost()) GTEST_SKIP() << "Wine run as root opens it: it checks the POSIX write bits, which root passes";
  TempTree tree;
  tree.writeFile("ro.txt", "keep");
  tree.setReadOnly("ro.txt", true);
  // CREATE_ALWAYS is tried as well because it would empty the file; the contents checked after the
  // loop show that it was refused before it did so.
  for (DWORD disposition : {static_cast<DWORD>(OPEN_EXISTING), static_cast<DWORD>(CREATE_ALWAYS)}) {
    EXPECT_EQ(open(tree.path("ro.txt"), GENERIC_WRITE, disposition), INVALID_HANDLE_VALUE) << disposition;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << disposition;
  }
  EXPECT_EQ(tree.readFile("ro.txt"), "keep");
  HANDLE file = open(tree.path("ro.txt"), GENERIC_READ);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  CloseHandle(file);
}

TEST(FileHandle, ClosesOnceAndIsInvalidAfterwards) {
  TempTree tree;
  tree.writeFile("file.txt", "f");
  HANDLE file = open(tree.path("file.txt"), 0);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(file));
  // Nothing may be opened between the close and the next call: a handle value can be given out
  // again, and the old one would then name something live.
  SetLastError(ERROR_SUCCESS);
  BY_HANDLE_FILE_INFORMATION info;
  EXPECT_FALSE(GetFileInformationByHandle(file, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// What the handle reports agrees with what a search and GetFileAttributesA
// report for the same name.
TEST(FileInformation, AgreesWithTheSearchRecord) {
  TempTree tree;
  tree.writeFile("five.txt", "12345");
  tree.writeFile("ro.txt", "r");
  tree.setReadOnly("ro.txt", true);
  tree.makeFolder("folder");
  for (const char* name : {"five.txt", "ro.txt", "folder"}) {
    // Backup semantics let the folder open through the same call as the two files.
    HANDLE file = open(tree.path(name), FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << name << ": error " << GetLastError();
    const BY_HANDLE_FILE_INFORMATION info = informationOf(file);
    CloseHandle(file);
    SearchResult found = SearchResult::of(tree.path(name));
    ASSERT_TRUE(found.found()) << name;
    // Refers into found, which has to outlive it, and is taken only once the search is known to
    // have found the name.
    const WIN32_FIND_DATAA& entry = found.entries[0];
    EXPECT_EQ(info.dwFileAttributes, entry.dwFileAttributes) << name;
    EXPECT_EQ(info.dwFileAttributes, GetFileAttributesA(tree.path(name).c_str())) << name;
    EXPECT_EQ(info.nFileSizeLow, entry.nFileSizeLow) << name;
    EXPECT_EQ(info.nFileSizeHigh, entry.nFileSizeHigh) << name;
    EXPECT_EQ(info.ftLastWriteTime.dwLowDateTime, entry.ftLastWriteTime.dwLowDateTime) << name;
    EXPECT_EQ(info.ftLastWriteTime.dwHighDateTime, entry.ftLastWriteTime.dwHighDateTime) << name;
    EXPECT_EQ(info.ftCreationTime.dwLowDateTime, entry.ftCreationTime.dwLowDateTime) << name;
    EXPECT_EQ(info.ftCreationTime.dwHighDateTime, entry.ftCreationTime.dwHighDateTime) << name;
  }
}

// Two names of one file share the volume and the index; another file in the
// same folder shares the volume only.
TEST(FileInformation, TellsNamesOfOneFileFromOtherFiles) {
  TempTree tree;
  tree.writeFile("a.txt", "a");
  tree.writeFile("b.txt", "b");
  std::error_code ec;
  fs::create_hard_link(tree.native("a.txt"), tree.native("a-too.txt"), ec);
  if (ec) GTEST_SKIP() << "cannot make hard links here: " << ec.message();
  // Filled in the order of names: 0 and 1 are the two names of one file, 2 is the other file.
  BY_HANDLE_FILE_INFORMATION info[3];
  const char* names[3] = {"a.txt", "a-too.txt", "b.txt"};
  for (int i = 0; i < 3; ++i) {
    HANDLE file = open(tree.path(names[i]), 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << names[i];
    info[i] = informationOf(file);
    CloseHandle(file);
  }
  EXPECT_EQ(info[0].dwVolumeSerialNumber, info[1].dwVolumeSerialNumber);
  EXPECT_EQ(info[0].dwVolumeSerialNumber, info[2].dwVolumeSerialNumber);
  EXPECT_EQ(indexOf(info[0]), indexOf(info[1]));
  EXPECT_NE(indexOf(info[0]), indexOf(info[2]));
  // The count is of names: writeFile made the first and create_hard_link the second, while b.txt
  // still has just one.
  EXPECT_EQ(info[0].nNumberOfLinks, 2u);
  EXPECT_EQ(info[2].nNumberOfLinks, 1u);
}

// Without FILE_FLAG_OPEN_REPARSE_POINT a link is followed: the handle is the
// target's, and the target is no reparse point.
TEST(FileInformation, FollowsASymbolicLink) {
  TempTree tree;
  tree.writeFile("target.txt", "target");
  std::error_code ec;
  // The target is relative to the folder the link is in, so it needs no tree path.
  fs::create_symlink("target.txt", tree.native("link"), ec);
  if (ec) GTEST_SKIP() << "cannot make symbolic links here: " << ec.message();
  HANDLE link = open(tree.path("link"), GENERIC_READ);
  HANDLE target = open(tree.path("target.txt"), GENERIC_READ);
  ASSERT_NE(link, INVALID_HANDLE_VALUE) << GetLastError();
  ASSERT_NE(target, INVALID_HANDLE_VALUE) << GetLastError();
  const BY_HANDLE_FILE_INFORMATION viaLink = informationOf(link);
  const BY_HANDLE_FILE_INFORMATION direct = informationOf(target);
  CloseHandle(link);
  CloseHandle(target);
  EXPECT_EQ(indexOf(viaLink), indexOf(direct));
  // Six is the length of "target", the contents. On POSIX a link's own size is the length of the
  // path it holds, here ten for "target.txt", so a link that was not followed would show.
  EXPECT_EQ(viaLink.nFileSizeLow, 6u);
  EXPECT_EQ(viaLink.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

TEST(FileInformation, DiffersInTheVolumeSerialBetweenFileSystems) {
  TempTree tree;
  // An empty answer means there is no such folder. File indexes may repeat between volumes, so the
  // serial number has to differ for the pair to identify a file.
  const std::string elsewhere = PosixOnly::folderOnAnotherFileSystem(tree.root());
  if (elsewhere.empty()) GTEST_SKIP() << "no second file system here";
  tree.writeFile("here.txt", "h");
  HANDLE here = open(tree.path("here.txt"), 0);
  // This name is a folder, so unlike here.txt it needs backup semantics to open.
  HANDLE there = open(elsewhere, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  ASSERT_NE(here, INVALID_HANDLE_VALUE);
  ASSERT_NE(there, INVALID_HANDLE_VALUE);
  EXPECT_NE(informationOf(here).dwVolumeSerialNumber, informationOf(there).dwVolumeSerialNumber);
  CloseHandle(here);
  CloseHandle(there);
}

// Examining a file needs no right to read it and never waits for a FIFO's writer.
TEST(FileOpen, ExaminesWhatItCannotReadWithoutBlocking) {
  if (!PosixOnly::available()) GTEST_SKIP() << "unreadable files and FIFOs are staged with POSIX calls";
  TempTree tree;
  tree.writeFile("secret.txt", "s");
  fs::permissions(tree.native("secret.txt"), fs::perms::none);
  ASSERT_TRUE(PosixOnly::makeFifo(tree.native("pipe").string()));
  const std::string secret = tree.path("secret.txt");
  const std::string pipe = tree.path("pipe");
  // Root may read a file with no permission bits, so the checks run in a child that gives up its
  // rights first. The child returns a code for the parent to check: 200 if the rights could not be
  // dropped, 201 if an open failed, 202 if the query or the close did, 203 if the secret file
  // could be read.
  int code = PosixOnly::runInChild([&] {
    if (!PosixOnly::dropPrivileges()) return 200;
    for (DWORD access : {static_cast<DWORD>(0), static_cast<DWORD>(FILE_READ_ATTRIBUTES)}) {
      for (const std::string& name : {secret, pipe}) {
        HANDLE file = open(name, access);
        if (file == INVALID_HANDLE_VALUE) return 201;
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(file, &info) || !CloseHandle(file)) return 202;
      }
    }
    // Reading needs the right to read.
    return open(secret, GENERIC_READ) == INVALID_HANDLE_VALUE ? static_cast<int>(GetLastError()) : 203;
  });
  EXPECT_EQ(code, static_cast<int>(ERROR_ACCESS_DENIED));
}

// A FIFO opens for reading without waiting for a writer; once open, reading
// waits for what is written, as ReadFile on a pipe does, rather than failing
// because nothing is there yet.
TEST(FileOpen, ReadingAFifoWaitsForItsWriter) {
  if (!PosixOnly::available()) GTEST_SKIP() << "FIFOs are staged with POSIX calls";
  TempTree tree;
  ASSERT_TRUE(PosixOnly::makeFifo(tree.native("pipe").string()));
  // The reader comes first: on POSIX, opening a FIFO for writing finds no partner until someone
  // has it open for reading. Both opens are on this thread, so a reader that waited for its writer
  // would hang the test here.
  HANDLE reader = open(tree.path("pipe"), GENERIC_READ);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE) << GetLastError();
  HANDLE writer = open(tree.path("pipe"), GENERIC_WRITE);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE) << GetLastError();
  // The thread takes over the writer handle and closes it. The pause lets ReadFile start while the
  // FIFO is still empty, which is the case under test.
  std::thread later([writer] {
    Sleep(50);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(writer, "x", 1, &written, nullptr)) << GetLastError();
    CloseHandle(writer);
  });
  char buffer[4] = {};
  DWORD got = 0;
  const BOOL read = ReadFile(reader, buffer, sizeof buffer, &got, nullptr);
  // Saved at once, since the CloseHandle below may change it before the message is built.
  const DWORD error = GetLastError();
  // Joined before the checks, because destroying a thread that is still joinable ends the program.
  later.join();
  CloseHandle(reader);
  EXPECT_TRUE(read) << error;
  // One byte is enough for ReadFile to return, though the buffer holds four; got gives the length.
  EXPECT_EQ(std::string(buffer, got), "x");
}

}  // namespace

// A read-only file does not open for writing (ERROR_ACCESS_DENIED), and does
// once the attribute is cleared: a move's flush opens read-only copies so.
// Natively root may write any file, so the file is a user's, made and opened
// by that user; under Wine the test runs as root, whose open for writing Wine
// lets through, which the skip below says.
TEST(FileOpen, AReadOnlyFileOpensForWritingOnceTheAttributeIsCleared) {
  TempTree tree;
  tree.makeFolder("out");
  // The child creates the file after it has dropped its rights, so other users must be able to
  // write to this folder.
  fs::permissions(tree.native("out"), fs::perms::all);
  const std::string name = tree.path("out/ro.txt");
  // Returns 100 to 103 for a step that should have worked, otherwise the error of the one open
  // that should be refused, or ERROR_SUCCESS if it was let through. That result is handed back
  // only after the last open has succeeded, so ERROR_ACCESS_DENIED proves both halves of the test.
  auto attempt = [&] {
    HANDLE file = open(name, GENERIC_WRITE | GENERIC_READ, CREATE_NEW);
    if (file == INVALID_HANDLE_VALUE || !CloseHandle(file)) return 100;
    if (!SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY)) return 101;
    file = open(name, GENERIC_WRITE);
    const DWORD refused = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL)) return 102;
    file = open(name, GENERIC_WRITE);
    if (file == INVALID_HANDLE_VALUE || !CloseHandle(file)) return 103;
    return static_cast<int>(refused);
  };
  // Only POSIX has a child to run in and rights to drop; elsewhere the steps run directly in this
  // process.
  const int code = PosixOnly::available() ? PosixOnly::runInChild([&] {
    return PosixOnly::dropPrivileges() ? attempt() : 200;
  })
                                          : attempt();
  // Skips only when the read-only file opened. A failed step, such as 103 for the open after
  // clearing the attribute, still fails the test under Wine.
  if (Wine::isHost() && code == static_cast<int>(ERROR_SUCCESS)) {
    GTEST_SKIP() << "Wine 8 run as root opens a read-only file for writing";
  }
  EXPECT_EQ(code, static_cast<int>(ERROR_ACCESS_DENIED));
}
