// Whether a target path stays inside the destination folder. The copy job
// appends each file's flattened name to the destination, so a separator or a
// source name can put components into it that the platform reads as the
// folder itself, its parent, a drive or a root; such a target is not written.
#pragma once

#include <string>

#include "platform/win32.h"

// How the platform resolves a path's components. POSIX: "." and ".." are the
// only special components. Windows: trailing dots and spaces of a component
// are trimmed, so every component made only of dots and spaces can resolve
// as "." or "..", and a colon makes a drive or a stream of another file.
enum class PathRules { posix, windows };

constexpr PathRules buildPathRules = platformTrimsPathParts ? PathRules::windows : PathRules::posix;

// The error reported for a file whose target fails the check. Bit 29 marks an
// application's own code, which no system error uses.
constexpr DWORD ERROR_TARGET_OUTSIDE_DESTINATION = 0x20000000 | 1;

// `belowDestination` is the target's path after the destination folder's
// separator ("\" and "/" both separate). True when it names a file inside the
// destination: it neither starts nor ends with a separator (a root; no file
// name) and no component is special under the rules. An empty component
// between two others is a run of separators, which both rule sets collapse.
bool staysInsideDestination(const std::string& belowDestination, PathRules rules);

// The settings dialog's check of a separator: true when a part between two of
// its slashes or backslashes is made only of dots and spaces. Its first and
// last parts are always joined to a file or folder name, which is never
// empty, so only the parts between slashes stand as components of their own.
bool separatorHasDotsOnlyPart(const std::string& separator);

// The settings dialog's second check, under Windows rules only: true when a
// part of the separator that a slash or backslash ends closes in a dot or a
// space. That part ends a folder's name, which Windows would trim, so `../`
// after `a` makes the folder `a`, not `a..`: a name the user did not ask for.
bool separatorEndsAFolderTrimmed(const std::string& separator, PathRules rules);
