// GetFileInformationByHandleEx with FileIdInfo, FileBasicInfo and
// FileStandardInfo: the 128-bit file id that names one file and no file made
// later under a freed number, the change time that a rewrite cannot set
// back, and the size and times as the handle information gives them. A
// move's checks of a copy and of its source rest on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/win32.h"
#include "tests/support/TempTree.h"
#include "tests/support/Wine.h"

#ifndef _WIN32
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

struct Look {
  bool opened = false;
  FILE_ID_INFO id{};
  FILE_BASIC_INFO basic{};
  BY_HANDLE_FILE_INFORMATION info{};
};

// What a handle with `access` says of the name; the id and times come from
// one handle, as the program reads them.
Look lookAt(const std::string& name, DWORD access = FILE_READ_ATTRIBUTES) {
  Look look;
  HANDLE file = CreateFileA(name.c_str(), access, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return look;
  look.opened = GetFileInformationByHandleEx(file, FileIdInfo, &look.id, sizeof look.id) != FALSE &&
                GetFileInformationByHandleEx(file, FileBasicInfo, &look.basic, sizeof look.basic) != FALSE &&
                GetFileInformationByHandle(file, &look.info) != FALSE;
  CloseHandle(file);
  return look;
}

bool sameId(const Look& one, const Look& other) {
  return one.id.VolumeSerialNumber == other.id.VolumeSerialNumber &&
         std::equal(std::begin(one.id.FileId.Identifier), std::end(one.id.FileId.Identifier),
                    std::begin(other.id.FileId.Identifier));
}

unsigned long long indexOf(const Look& look) {
  return (static_cast<unsigned long long>(look.info.nFileIndexHigh) << 32) | look.info.nFileIndexLow;
}

// Writes `contents` over the file in place, keeping its time of last write.
void rewriteKeepingTime(const TempTree& tree, const std::string& name, const std::string& contents) {
  const auto time = fs::last_write_time(tree.native(name));
  tree.writeFile(name, contents);
  fs::last_write_time(tree.native(name), time);
}

TEST(FileIdentity, TheSameFileGivesTheSameIdThroughEveryKindOfHandle) {
  TempTree tree;
  tree.writeFile("file.txt", "contents");
  const Look attributes = lookAt(tree.path("file.txt"));
  const Look reading = lookAt(tree.path("file.txt"), GENERIC_READ);
  const Look writing = lookAt(tree.path("file.txt"), GENERIC_WRITE);
  ASSERT_TRUE(attributes.opened && reading.opened && writing.opened) << GetLastError();
  EXPECT_TRUE(sameId(attributes, reading));
  EXPECT_TRUE(sameId(attributes, writing));
  EXPECT_EQ(attributes.basic.ChangeTime.QuadPart, writing.basic.ChangeTime.QuadPart);
  // The low half is the file index, as the 64-bit call gives it.
  unsigned long long low = 0;
  for (int i = 7; i >= 0; --i) low = (low << 8) | attributes.id.FileId.Identifier[i];
  EXPECT_EQ(low, indexOf(attributes));
}

TEST(FileIdentity, AFolderHasAnIdOfItsOwn) {
  TempTree tree;
  tree.makeFolder("one");
  tree.makeFolder("two");
  const Look one = lookAt(tree.path("one"));
  const Look two = lookAt(tree.path("two"));
  ASSERT_TRUE(one.opened && two.opened) << GetLastError();
  EXPECT_FALSE(sameId(one, two));
  EXPECT_TRUE(sameId(one, lookAt(tree.path("one\\."))));
}

// A "delete, then create" save of the same name: ext4 (the temporary folder
// here) gives the new file the freed inode number at once.
TEST(FileIdentity, AFileMadeAgainUnderTheSameNameIsAnotherFile) {
  TempTree tree;
  tree.writeFile("saved.txt", "first");
  const Look before = lookAt(tree.path("saved.txt"));
  ASSERT_TRUE(before.opened) << GetLastError();
  ASSERT_TRUE(DeleteFileA(tree.path("saved.txt").c_str())) << GetLastError();
  tree.writeFile("saved.txt", "other");
  const Look after = lookAt(tree.path("saved.txt"));
  ASSERT_TRUE(after.opened) << GetLastError();
  EXPECT_NE(before.basic.ChangeTime.QuadPart, after.basic.ChangeTime.QuadPart);
  if (Wine::isHost()) {
    // Wine's FileIdInfo is the inode number alone, so a reused number gives
    // the same id there; NTFS's carries a sequence number that a new file
    // under a reused record never shares. The change time still tells them apart.
    return;
  }
  EXPECT_FALSE(sameId(before, after)) << "the new file passes for the deleted one";
}

// A rewrite of the same size with its time of last write set back shows only
// in the change time.
TEST(FileIdentity, ARewriteThatSetsItsTimeBackMovesTheChangeTime) {
  TempTree tree;
  tree.writeFile("photo.jpg", "aaaa");
  // A time in whole seconds, which every way of setting one keeps exactly.
  const fs::path photo = tree.native("photo.jpg");
  fs::last_write_time(photo, std::chrono::floor<std::chrono::seconds>(fs::last_write_time(photo)));
  const Look before = lookAt(tree.path("photo.jpg"));
  ASSERT_TRUE(before.opened) << GetLastError();
  rewriteKeepingTime(tree, "photo.jpg", "bbbb");
  const Look after = lookAt(tree.path("photo.jpg"));
  ASSERT_TRUE(after.opened) << GetLastError();
  EXPECT_TRUE(sameId(before, after));
  EXPECT_EQ(before.basic.LastWriteTime.QuadPart, after.basic.LastWriteTime.QuadPart);
  EXPECT_EQ(before.info.nFileSizeLow, after.info.nFileSizeLow);
  EXPECT_NE(before.basic.ChangeTime.QuadPart, after.basic.ChangeTime.QuadPart);
  EXPECT_GE(after.basic.ChangeTime.QuadPart, after.basic.LastWriteTime.QuadPart);
}

// One handle read twice, in the order a stamp is read, around a rewrite
// made through another handle: the second reading shows the new size and
// change time, and the same id, so nothing the handle answered before stands
// in for the file's state now.
TEST(FileIdentity, AHandleHeldAcrossARewriteTellsTheNewStateAndTheSameId) {
  TempTree tree;
  tree.writeFile("held.txt", "four");
  const fs::path held = tree.native("held.txt");
  fs::last_write_time(held, std::chrono::floor<std::chrono::seconds>(fs::last_write_time(held)));
  HANDLE file = CreateFileA(tree.path("held.txt").c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  const auto read = [&](Look& look) {
    look.opened = GetFileInformationByHandle(file, &look.info) != FALSE &&
                  GetFileInformationByHandleEx(file, FileBasicInfo, &look.basic, sizeof look.basic) != FALSE &&
                  GetFileInformationByHandleEx(file, FileIdInfo, &look.id, sizeof look.id) != FALSE;
  };
  Look before;
  read(before);
  rewriteKeepingTime(tree, "held.txt", "eight ch");
  Look after;
  read(after);
  CloseHandle(file);
  ASSERT_TRUE(before.opened && after.opened) << GetLastError();
  EXPECT_EQ(before.info.nFileSizeLow, 4u);
  EXPECT_EQ(after.info.nFileSizeLow, 8u);
  EXPECT_NE(before.basic.ChangeTime.QuadPart, after.basic.ChangeTime.QuadPart);
  EXPECT_EQ(before.basic.LastWriteTime.QuadPart, after.basic.LastWriteTime.QuadPart);
  EXPECT_TRUE(sameId(before, after));
  EXPECT_TRUE(sameId(after, lookAt(tree.path("held.txt"), GENERIC_READ)));
}

// A stamp is read from FileBasicInfo (times and attributes) and
// FileStandardInfo (the size) rather than the handle information: each
// gives what the handle information gives, for a file, a read-only one just
// written to through the same handle, and a folder.
TEST(FileIdentity, TheStampsClassesAgreeWithTheHandleInformation) {
  struct Case {
    const char* label;
    bool folder;
    bool readOnly;
  };
  for (const Case& c : {Case{"a file", false, false}, Case{"a read-only file", false, true},
                        Case{"a folder", true, false}}) {
    SCOPED_TRACE(c.label);
    TempTree tree;
    if (c.folder) {
      tree.makeFolder("entry");
    } else {
      tree.writeFile("entry", std::string(5000, 'x'));
    }
    HANDLE file = CreateFileA(tree.path("entry").c_str(), c.folder ? FILE_READ_ATTRIBUTES : GENERIC_WRITE, shareAll,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    if (!c.folder) {
      DWORD written = 0;
      ASSERT_TRUE(WriteFile(file, "yyzzz", 5, &written, nullptr)) << GetLastError();
    }
    if (c.readOnly) {
      FILE_BASIC_INFO set = {};
      set.FileAttributes = FILE_ATTRIBUTE_READONLY;
      ASSERT_TRUE(SetFileInformationByHandle(file, FileBasicInfo, &set, sizeof set)) << GetLastError();
    }
    FILE_BASIC_INFO basic = {};
    FILE_STANDARD_INFO standard = {};
    BY_HANDLE_FILE_INFORMATION info = {};
    ASSERT_TRUE(GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) << GetLastError();
    ASSERT_TRUE(GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard)) << GetLastError();
    ASSERT_TRUE(GetFileInformationByHandle(file, &info)) << GetLastError();
    const ULONGLONG lastWrite =
        (static_cast<ULONGLONG>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    EXPECT_EQ(static_cast<ULONGLONG>(basic.LastWriteTime.QuadPart), lastWrite);
    EXPECT_EQ(basic.FileAttributes, info.dwFileAttributes);
    EXPECT_EQ((basic.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0, c.readOnly);
    EXPECT_EQ(standard.Directory != FALSE, c.folder);
    EXPECT_EQ(standard.DeletePending, FALSE);
    EXPECT_EQ(standard.NumberOfLinks, info.nNumberOfLinks);
    if (!c.folder) {
      EXPECT_EQ(standard.EndOfFile.QuadPart, 5000);
      EXPECT_EQ(static_cast<ULONGLONG>(standard.EndOfFile.QuadPart),
                (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    }
    if (c.readOnly) {
      FILE_BASIC_INFO set = {};
      set.FileAttributes = FILE_ATTRIBUTE_NORMAL;
      SetFileInformationByHandle(file, FileBasicInfo, &set, sizeof set);
    }
    CloseHandle(file);
  }
}

TEST(FileIdentity, ASmallBufferIsRefused) {
  TempTree tree;
  tree.writeFile("file.txt", "f");
  HANDLE file = CreateFileA(tree.path("file.txt").c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILE_ID_INFO id{};
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id - 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_LENGTH));
  CloseHandle(file);
}

#ifndef _WIN32
// What each file system on this machine gives the id natively: ext4 (the
// root file system) a generation and a birth time, tmpfs a birth time only.
// Whichever it is, a file made again under the same name has another id,
// even where the inode number is the same.
struct FileSystemCase {
  const char* label;
  const char* folder;  // "" is the temporary folder
  long magic;
  bool generation;
  bool reusesNumberAtOnce;
};

class FileIdentityOn : public ::testing::TestWithParam<FileSystemCase> {};

TEST_P(FileIdentityOn, ARemadeFileHasAnotherIdEvenUnderAReusedNumber) {
  const FileSystemCase& c = GetParam();
  const fs::path folder = c.folder[0] == '\0' ? fs::temp_directory_path() : fs::path(c.folder);
  struct statfs system;
  if (statfs(folder.c_str(), &system) != 0 || static_cast<long>(system.f_type) != c.magic) {
    GTEST_SKIP() << folder << " is not " << c.label << " on this machine";
  }
  const fs::path file = folder / ("kelvane-identity-" + std::to_string(getpid()));
  unsigned generation = 0;
  const auto make = [&] {
    const int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    const bool has = ioctl(fd, FS_IOC_GETVERSION, &generation) == 0;
    ::close(fd);
    return has;
  };
  EXPECT_EQ(make(), c.generation) << c.label;
  const Look before = lookAt(file.string());
  if (c.generation) {
    // An attribute-only handle, which no ioctl reaches, still carries the
    // generation in the id's high half beside the birth time.
    struct statx made;
    ASSERT_EQ(statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &made), 0);
    const unsigned long long birth =
        static_cast<unsigned long long>(made.stx_btime.tv_sec) * 1000000000ULL + made.stx_btime.tv_nsec;
    unsigned long long high = 0;
    for (int i = 15; i >= 8; --i) high = (high << 8) | before.id.FileId.Identifier[i];
    EXPECT_EQ((high ^ birth) >> 32, generation) << c.label;
  }
  ::unlink(file.c_str());
  make();
  const Look after = lookAt(file.string());
  ::unlink(file.c_str());
  ASSERT_TRUE(before.opened && after.opened);
  struct statx birth;
  ASSERT_EQ(statx(AT_FDCWD, folder.c_str(), 0, STATX_BTIME, &birth), 0);
  EXPECT_NE(birth.stx_mask & STATX_BTIME, 0u) << c.label << " records no birth time";
  EXPECT_EQ(indexOf(before) == indexOf(after), c.reusesNumberAtOnce) << c.label;
  EXPECT_FALSE(sameId(before, after)) << c.label;
}

INSTANTIATE_TEST_SUITE_P(FileSystems, FileIdentityOn,
                         ::testing::Values(FileSystemCase{"ext4", "", EXT4_SUPER_MAGIC, true, true},
                                           FileSystemCase{"tmpfs", "/dev/shm", TMPFS_MAGIC, false, false}),
                         [](const ::testing::TestParamInfo<FileSystemCase>& row) {
                           return std::string(row.param.label);
                         });
#endif

}  // namespace
