/*
 * Decides from the attribute bits and the tag alone; nothing is opened on disk.
 */
#include "app/FolderLink.h"

bool isFolderLink(DWORD attributes, DWORD reparseTag) {
  const DWORD reparseFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  if ((attributes & reparseFolder) != reparseFolder) return false;
  return reparseTag == 0 || IsReparseTagNameSurrogate(reparseTag);
}
