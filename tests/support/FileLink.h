// Symbolic links to files as a POSIX program makes them (ln -s), on every
// build: through the standard library natively and on Windows, and under
// Wine by running the host's own ln, since Wine 8's CreateSymbolicLink
// reports success and makes nothing. Under Wine such a link shows as the file
// it points to, which is what the tests of links pin.
#pragma once

#include <filesystem>
#include <string>

class FileLink {
 public:
  // Makes the link `link` holding `target` (as ln -s takes it: relative to
  // the link's folder, "/" separated). The target must exist: under Wine the
  // link is known to be there once its name opens. False where no link can
  // be made (Windows without the right to make links).
  static bool make(const std::string& target, const std::filesystem::path& link);

  // Under Wine only: removes the tree with the host's rm, since Wine's own
  // deletions follow the links in it to their targets and cannot see a link
  // whose target is gone. Does nothing elsewhere.
  static void removeTreeFromHost(const std::filesystem::path& root);

  // Under Wine only: renames `from` over `to` with the host's mv, as another
  // POSIX program would, behind Wine's back. False elsewhere.
  static bool renameOverFromHost(const std::filesystem::path& from, const std::filesystem::path& to);
};
