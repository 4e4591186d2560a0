// Runs a piece of a test in a child process without the right to bypass file
// permissions, so that a folder with mode 000 really cannot be searched even
// when the tests run as root. Only the POSIX build can do this.
#pragma once

#include <functional>
#include <string>

namespace unprivileged {

// Whether run() can work on this build.
bool available();

// Runs body in a child process that has given up root (when it had it) and
// returns what body returned; fails the test when the child does not finish.
std::string run(const std::function<std::string()>& body);

}  // namespace unprivileged
