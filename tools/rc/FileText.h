// Reads a whole file into memory, as the compiler does with every input.
#pragma once

#include <optional>
#include <string>

namespace rc {

// Inputs larger than this are refused rather than read: no script, header or
// icon of ours comes near it.
constexpr size_t maxInputSize = 64u * 1024 * 1024;

// The file's bytes; nothing when it cannot be read or is too large, with the
// reason in whyNot.
std::optional<std::string> readFileText(const std::string& path, std::string& whyNot);

}  // namespace rc
