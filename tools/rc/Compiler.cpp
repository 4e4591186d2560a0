/*
 * Goes through the script's icons and then its dialogs, and appends the binary form of each to one
 * list. The helpers return false after fail() has recorded the reason, and run() then gives up the
 * whole list, so a caller reads error() when it gets nothing. The image counter and the set of
 * used numbers belong to the object and carry on from one icon to the next.
 */
#include "tools/rc/Compiler.h"

#include "platform/templates/DialogTemplateFormat.h"
#include "tools/rc/FileText.h"
#include "tools/rc/IconFile.h"

namespace rc {

namespace {

// The memory flags windres records: MOVEABLE | DISCARDABLE for images,
// with PURE for dialogs and icon groups.
constexpr uint16_t imageFlags = 0x1010;
constexpr uint16_t templateFlags = 0x1030;

const char* typeName(uint16_t type) {
  switch (type) {
    case RT_DIALOG:
      return "dialog";
    case RT_GROUP_ICON:
      return "icon";
    default:
      return "resource";
  }
}

}  // namespace

// Only the first error is kept; the false result lets callers return the call directly.
bool Compiler::fail(const Location& where, const std::string& message) {
  if (!error_) error_.emplace(where, message);
  return false;
}

std::optional<std::vector<Resource>> Compiler::run(const Script& script) {
  std::vector<Resource> resources;
  for (const IconStatement& statement : script.icons) {
    if (!icon(statement, resources)) return std::nullopt;
  }
  for (const DialogResource& dialog : script.dialogs) {
    // The extended form, byte for byte as windres writes it.
    Resource resource{RT_DIALOG, dialog.name, templateFlags, templates::DialogTemplateFormat::encode(dialog.dialog)};
    if (!add(std::move(resource), dialog.where, resources)) return std::nullopt;
  }
  return resources;
}

bool Compiler::add(Resource resource, const Location& where, std::vector<Resource>& out) {
  // Numbers must be unique within a type only, so a dialog 101 and an icon 101 can stand together.
  if (!used_.insert({resource.type, resource.name}).second) {
    return fail(where,
                std::string("a second ") + typeName(resource.type) + " numbered " + std::to_string(resource.name));
  }
  out.push_back(std::move(resource));
  return true;
}

bool Compiler::icon(const IconStatement& statement, std::vector<Resource>& out) {
  const std::string path = files_.locate(statement.file, statement.where.file);
  if (path.empty()) return fail(statement.where, "cannot find icon file \"" + statement.file + "\"");
  std::string whyNot;
  std::optional<std::string> bytes = readFileText(path, whyNot);
  if (!bytes) return fail(statement.where, whyNot);
  // Noted before parsing, so a file that turns out to be malformed is still listed as read.
  filesRead_.push_back(path);
  std::optional<IconFile> icon = IconFile::parse(*bytes, whyNot);
  if (!icon) return fail(statement.where, statement.file + ": " + whyNot);
  // The last id must fit 16 bits: from 65534, two images end at 65535 and pass, while three would
  // need 65536.
  if (nextImageId_ + icon->images().size() - 1 > 0xFFFF) return fail(statement.where, "too many icon images");
  const auto firstId = static_cast<uint16_t>(nextImageId_);
  for (const IconFile::Image& image : icon->images()) {
    // Images bypass add() because the counter already gives each its own id.
    out.push_back(Resource{RT_ICON, static_cast<uint16_t>(nextImageId_++), imageFlags, image.bytes});
  }
  // The group takes the saved first id, since the counter has moved past this icon's images by
  // now.
  return add(Resource{RT_GROUP_ICON, statement.name, templateFlags, icon->groupDirectory(firstId)}, statement.where,
             out);
}

}  // namespace rc
