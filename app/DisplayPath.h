// Paths as a user reads them in the job's box and progress dialog: in the
// platform's own separator, so that one pastes into its shell, below a folder
// the headline has already named, and no wider than a line of the box.
#pragma once

#include <cstddef>
#include <string>

// The path with every "\" and "/" as the platform writes it, a doubled one
// after the start once; when it starts with `folder` (ending in a
// separator), only the part below it.
std::string displayPath(const std::string& path, const std::string& folder = std::string());

// The number of characters in UTF-8 text; a stray byte counts as one.
std::size_t characterCount(const std::string& text);

// The text itself when it has at most `width` characters, else its beginning
// and end around "…", `width` characters in all. UTF-8 sequences stay whole.
std::string shortenedInTheMiddle(const std::string& text, std::size_t width);
