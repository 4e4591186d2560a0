// The names under which a program writes a file for a moment before it gets
// its own: a prefix, the writing process's id, a number, and a suffix, both
// numbers in lowercase hex without leading zeros, joined by "-". A later
// process that meets such a name asks whether the process in it has ended;
// the one reading and writing of the form keeps what is made and what is
// recognised the same. Only the exact form counts: a user's file that merely
// looks alike (upper case, a leading zero, more after the number) is no
// temporary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TemporaryNameForm {
  const char* prefix;
  const char* suffix;
  // How many hex digits the number may have; the process id has at most 8.
  std::size_t longestNumber;
  // Whether a name without the number (and without its "-") is of the form too.
  bool numberOptional;
};

// The process id in `name`, when the name is exactly of `form`; 0 otherwise.
std::uint32_t processInTemporaryName(const char* name, const TemporaryNameForm& form);

// The name of `form` for the process and the number.
std::string temporaryNameOf(const TemporaryNameForm& form, std::uint32_t process, std::uint64_t number);
// The name of `form` without a number; only for a form whose number is optional.
std::string temporaryNameOf(const TemporaryNameForm& form, std::uint32_t process);
