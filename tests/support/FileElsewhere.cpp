#include "tests/support/FileElsewhere.h"

#include <fstream>
#include <system_error>

#include "tests/support/PosixOnly.h"

FileElsewhere::FileElsewhere(const std::string& treeRoot, const std::string& tag, const std::string& contents) {
  const std::string elsewhere = PosixOnly::folderOnAnotherFileSystem(treeRoot);
  if (elsewhere.empty()) return;
  where = std::filesystem::u8path(elsewhere) / (std::filesystem::u8path(treeRoot).filename().string() + "-" + tag);
  std::ofstream(where, std::ios::binary) << contents;
}

FileElsewhere::~FileElsewhere() {
  if (where.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(where, ignored);
}
