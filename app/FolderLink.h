// Which folder entries of a search the walk must not enter: the name
// surrogates, entries that stand for another place (symbolic links,
// junctions, volume mount points), which may lead above the starting folder,
// into a loop, or onto another volume. Every other reparse folder holds its
// own entries and is walked like any folder: a sync client's placeholder
// (files on demand), a deduplicated folder.
#pragma once

#include "platform/win32.h"

// attributes and reparseTag as a search reports them (dwFileAttributes,
// dwReserved0). A reparse folder with no tag counts as a link: that is how
// Wine reports what it shows as a reparse point.
bool isFolderLink(DWORD attributes, DWORD reparseTag);
