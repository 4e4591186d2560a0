// An .ico file: its directory and images, read and checked, and turned into
// the resources Windows keeps for an icon (one RT_ICON per image and the
// RT_GROUP_ICON directory that names them).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/rc/Resource.h"

namespace rc {

class IconFile {
 public:
  struct Image {
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t colorCount = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    std::vector<uint8_t> bytes;
  };

  // The icon in the file's bytes; nothing, with the reason in whyNot, when
  // the bytes are not a well-formed icon.
  static std::optional<IconFile> parse(const std::string& bytes, std::string& whyNot);

  const std::vector<Image>& images() const { return images_; }

  // The group directory for these images when they become RT_ICON
  // resources firstId, firstId + 1, ...
  std::vector<uint8_t> groupDirectory(uint16_t firstId) const;

 private:
  std::vector<Image> images_;
};

}  // namespace rc
