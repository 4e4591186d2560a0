// A file with holes keeps them when CopyFileA copies it: the copy reads the
// same, zeros where the holes are, and takes no more storage than the source
// (GetCompressedFileSizeA, the storage a file takes, which for a sparse file
// is less than its length). A hole is made the way any program makes one:
// writing past the end of a file.
//
// Wine (8.0) differs twice. Its GetCompressedFileSizeA tells a file's length,
// not the storage it takes, even for a file with no blocks at all; and its
// CopyFileA reads and writes every byte, so the copy of a sparse file takes
// storage for its whole length (seen from outside: a 50 MiB file holding one
// byte, made under Wine with 4 KiB of storage, arrives with 50 MiB). Under
// Wine the storage checks pin the length that its GetCompressedFileSizeA
// tells instead, so that a Wine which tells storage shows up here; the copy's
// contents are checked on both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/TempTree.h"
#include "tests/support/Wine.h"

namespace {

constexpr std::uint64_t mebibyte = 1 << 20;

// Where the data of a fixture lies: so many bytes at so many MiB.
struct Piece {
  std::uint64_t atMebibytes;
  std::size_t bytes;
};

struct SparseCase {
  const char* name;
  std::vector<Piece> pieces;
  std::uint64_t lengthMebibytes;  // past the last piece: a hole at the end
};

char byteAt(std::uint64_t offset) { return static_cast<char>('a' + offset % 23); }

// Writes the pieces, each at its place; what lies between them is never written.
void writeSparse(const std::filesystem::path& path, const SparseCase& c) {
  std::ofstream out(path, std::ios::binary);
  for (const Piece& piece : c.pieces) {
    const std::uint64_t at = piece.atMebibytes * mebibyte;
    std::string data(piece.bytes, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = byteAt(at + i);
    out.seekp(static_cast<std::streamoff>(at));
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  out.close();
  if (c.lengthMebibytes > 0) {
    std::filesystem::resize_file(path, c.lengthMebibytes * mebibyte);
  }
}

std::uint64_t storageOf(const std::string& path) {
  DWORD high = 0;
  SetLastError(ERROR_SUCCESS);
  const DWORD low = GetCompressedFileSizeA(path.c_str(), &high);
  EXPECT_FALSE(low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) << path << ": " << GetLastError();
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

// Where the copy does not read as the source should: "" or what differs first.
std::string mismatchIn(const std::filesystem::path& path, const SparseCase& c, std::uint64_t length) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> expected(length, '\0');
  for (const Piece& piece : c.pieces) {
    const std::uint64_t at = piece.atMebibytes * mebibyte;
    for (std::size_t i = 0; i < piece.bytes; ++i) expected[at + i] = byteAt(at + i);
  }
  std::vector<char> got(length + 1, '\0');
  in.read(got.data(), static_cast<std::streamsize>(got.size()));
  if (static_cast<std::uint64_t>(in.gcount()) != length) return "length " + std::to_string(in.gcount());
  for (std::uint64_t i = 0; i < length; ++i) {
    if (got[i] != expected[i]) return "byte " + std::to_string(i);
  }
  return "";
}

const SparseCase cases[] = {
    {"a hole between two pieces", {{0, 4096}, {24, 8192}}, 0},
    {"a hole first", {{16, 5000}}, 0},
    {"a hole at the end", {{0, 100}}, 20},
    {"several holes, a piece across a block's edge", {{1, 70000}, {9, 1}, {17, 300000}}, 32},
};

TEST(SparseCopy, HolesStayHolesAndReadAsZeros) {
  for (const SparseCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    const std::string source = tree.path("sparse.bin");
    const std::string target = tree.path("copy.bin");
    writeSparse(tree.native("sparse.bin"), c);
    std::uint64_t length = c.lengthMebibytes * mebibyte;
    for (const Piece& piece : c.pieces) length = std::max(length, piece.atMebibytes * mebibyte + piece.bytes);
    const std::uint64_t sourceStorage = storageOf(source);
    if (Wine::isHost()) {
      EXPECT_EQ(sourceStorage, length);
    } else {
      // The fixture itself: a file system without holes has nothing to show.
      ASSERT_LT(sourceStorage, length / 2) << "the source has no holes here";
    }

    ASSERT_TRUE(CopyFileA(source.c_str(), target.c_str(), TRUE)) << GetLastError();
    EXPECT_EQ(mismatchIn(tree.native("copy.bin"), c, length), "");
    const std::uint64_t copyStorage = storageOf(target);
    if (Wine::isHost()) {
      EXPECT_EQ(copyStorage, length);
    } else {
      EXPECT_LE(copyStorage, sourceStorage);
    }
  }
}

// The progress routine hears the whole length, holes included, ending at it.
DWORD CALLBACK lastProgress(LARGE_INTEGER total, LARGE_INTEGER transferred, LARGE_INTEGER, LARGE_INTEGER, DWORD,
                            DWORD, HANDLE, HANDLE, LPVOID data) {
  auto* seen = static_cast<std::vector<std::int64_t>*>(data);
  seen->push_back(transferred.QuadPart);
  seen->push_back(total.QuadPart);
  return PROGRESS_CONTINUE;
}

TEST(SparseCopy, ProgressCountsTheHolesAsCopied) {
  TempTree tree;
  const SparseCase c{"two pieces far apart", {{0, 4096}, {40, 4096}}, 0};
  const std::string source = tree.path("sparse.bin");
  writeSparse(tree.native("sparse.bin"), c);
  const std::int64_t length = 40 * mebibyte + 4096;
  std::vector<std::int64_t> seen;
  ASSERT_TRUE(CopyFileExA(source.c_str(), tree.path("copy.bin").c_str(), lastProgress, &seen, nullptr, 0))
      << GetLastError();
  EXPECT_EQ(mismatchIn(tree.native("copy.bin"), c, static_cast<std::uint64_t>(length)), "");
  // Wine (8.0) never calls the routine (see CopyFileExTest).
  if (Wine::isHost()) {
    EXPECT_TRUE(seen.empty());
    return;
  }
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], length);
  EXPECT_EQ(seen.back(), length);
  for (std::size_t i = 2; i < seen.size(); i += 2) EXPECT_GE(seen[i], seen[i - 2]);
}

// The storage of a file that is not there is a failure, not a size of 0.
TEST(SparseCopy, StorageOfAMissingFileFails) {
  TempTree tree;
  DWORD high = 12345;
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetCompressedFileSizeA(tree.path("missing.bin").c_str(), &high), INVALID_FILE_SIZE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetCompressedFileSizeA(tree.path("missing\\file.bin").c_str(), &high), INVALID_FILE_SIZE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
