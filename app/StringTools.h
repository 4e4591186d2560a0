// The two string routines of the copy job: replacing every occurrence of a
// text, and printf-style formatting into a string.
#pragma once

#include <string>

// Occurrences are found left to right and never overlap; inserted text is never
// searched again, so a replacement that contains `from` still ends. An empty
// `from` leaves the subject unchanged.
std::string replaceAll(std::string subject, const std::string& from, const std::string& to);

// Formats into a buffer of 1024 characters, terminator included, so the result
// holds at most 1023 characters.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
