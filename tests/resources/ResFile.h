// A .res file as resource compilers write it: a sequence of RESOURCEHEADER
// records, each followed by its resource's bytes, DWORD-aligned. Only
// resources with numbered types and names are kept; those are all ours.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ResFile {
 public:
  using Key = std::pair<uint16_t, uint16_t>;  // type, name

  // The resources in the file at path; nothing, with the reason in whyNot,
  // when it cannot be read or is not a well-formed .res file.
  static std::optional<ResFile> read(const std::string& path, std::string& whyNot);

  const std::map<Key, std::vector<unsigned char>>& resources() const { return resources_; }

 private:
  std::map<Key, std::vector<unsigned char>> resources_;
};
