// Writes an output file whole or not at all: into a temporary file beside it,
// then renamed into place, so that a failed or interrupted run never leaves a
// half-written file that the build would take for up to date.
#pragma once

#include <string>

namespace rc {

// False, with the reason in whyNot, when the file could not be written.
bool writeOutputFile(const std::string& path, const std::string& contents, std::string& whyNot);

}  // namespace rc
