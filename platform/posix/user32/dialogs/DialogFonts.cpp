/*
 * Turns font descriptions into handles and back. A handle is firstFont plus the description's
 * position in one shared list, guarded by a mutex; entries are only appended, so a handle keeps
 * its meaning.
 */
#include "platform/posix/user32/dialogs/DialogFonts.h"

#include <mutex>
#include <vector>

namespace win32posix {
namespace {

// Font handles count up from here, apart from the small numbers of windows.
constexpr uintptr_t firstFont = 0x00F00001;

struct FontRegistry {
  std::mutex lock;
  std::vector<FontDescription> fonts;
};

FontRegistry& registry() {
  static FontRegistry* instance = new FontRegistry;  // never destroyed: windows may outlive static teardown
  return *instance;
}

bool same(const FontDescription& a, const FontDescription& b) {
  // A field added to FontDescription must be compared here too, or different fonts would share a
  // handle.
  return a.faceName == b.faceName && a.pointSize == b.pointSize && a.weight == b.weight && a.italic == b.italic &&
         a.charSet == b.charSet;
}

}  // namespace

HFONT DialogFonts::handleFor(const FontDescription& description) {
  FontRegistry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);  // seldom
  size_t index = 0;
  while (index < r.fonts.size() && !same(r.fonts[index], description)) ++index;
  // Search and append happen under one lock, so two threads cannot add the same description twice.
  // The third distinct font has index 2 and handle 0x00F00003.
  if (index == r.fonts.size()) r.fonts.push_back(description);
  return reinterpret_cast<HFONT>(firstFont + index);
}

bool DialogFonts::describe(HFONT font, FontDescription* description) {
  uintptr_t value = reinterpret_cast<uintptr_t>(font);
  FontRegistry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);  // seldom
  // The lower bound comes first because the unsigned subtraction would wrap for smaller values,
  // null included.
  if (value < firstFont || value - firstFont >= r.fonts.size()) return false;
  if (description != nullptr) *description = r.fonts[value - firstFont];
  return true;
}

}  // namespace win32posix
