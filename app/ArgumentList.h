// The process command line split into arguments. Only a double quote at the
// start of an argument quotes it, up to the next double quote; backslashes are
// ordinary characters.
#pragma once

#include <memory>

class ArgumentList {
 public:
  static constexpr int maximumArguments = 128;

  // Splits the line that GetCommandLineA returns.
  ArgumentList();
  // Splits the given line; null gives an empty list.
  explicit ArgumentList(const char* line);
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;

  // Argument 0 is the executable's path as the command line gives it.
  int argumentCount = 0;
  // Point into lineCopy; the entry after the last argument is null.
  char* argumentStarts[maximumArguments + 1] = {};
  // The whole line, with a NUL written over the character that ended each
  // argument; null when there was no line.
  std::unique_ptr<char[]> lineCopy;

 private:
  void split();
  void store(char* start);
};
