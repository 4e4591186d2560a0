// Which reparse folders the walk leaves alone: the name surrogates only.
#include "app/FolderLink.h"

#include <gtest/gtest.h>

namespace {

struct TagCase {
  const char* what;
  DWORD attributes;
  DWORD tag;
  bool isLink;
};

const DWORD folder = FILE_ATTRIBUTE_DIRECTORY;
const DWORD reparseFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
const DWORD reparseFile = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT;

class FolderLinkTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(FolderLinkTags, OnlyNameSurrogatesAndUntaggedReparseFoldersAreLinks) {
  const TagCase& c = GetParam();
  EXPECT_EQ(isFolderLink(c.attributes, c.tag), c.isLink) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Tags, FolderLinkTags,
    ::testing::Values(TagCase{"symbolic link", reparseFolder, IO_REPARSE_TAG_SYMLINK, true},
                      TagCase{"junction or mount point", reparseFolder, IO_REPARSE_TAG_MOUNT_POINT, true},
                      // Wine gives no tag for what it reports as a reparse point.
                      TagCase{"no tag", reparseFolder | FILE_ATTRIBUTE_READONLY, 0, true},
                      TagCase{"any name surrogate", reparseFolder, 0xA0001234u, true},
                      // A sync client's placeholder folder, files on demand.
                      TagCase{"cloud", reparseFolder, IO_REPARSE_TAG_CLOUD, false},
                      TagCase{"cloud 6", reparseFolder, IO_REPARSE_TAG_CLOUD_6, false},
                      TagCase{"cloud F", reparseFolder, 0x9000F01Au, false},
                      TagCase{"deduplicated", reparseFolder | FILE_ATTRIBUTE_ARCHIVE, IO_REPARSE_TAG_DEDUP, false},
                      // The tag means nothing without the attribute.
                      TagCase{"plain folder", folder, 0, false},
                      TagCase{"plain folder with a stray tag", folder, IO_REPARSE_TAG_SYMLINK, false},
                      // A link to a file is a file, listed as such.
                      TagCase{"file link", reparseFile, IO_REPARSE_TAG_SYMLINK, false},
                      TagCase{"untagged reparse file", reparseFile, 0, false}));

}  // namespace
