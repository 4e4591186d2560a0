/*
 * Keeps the first visible line of each scrolled text. key() and wheel() find the cut text of the
 * top-level window concerned and work out a line from the one last drawn; moveTo() stores it for
 * the next drawing, and keepOnly() then drops texts that are no longer cut.
 */
#include "platform/posix/display/terminal/TextScrolling.h"

#include <algorithm>
#include <optional>

namespace win32posix {
namespace {

constexpr int wheelLines = 3;

// The line a scrolling key moves the text to, before it is kept within the
// text; nothing for a key that does not scroll.
std::optional<int> lineAfter(const InputEvent& event, const CutText& cut) {
  if (event.type != InputEvent::Type::key || event.shift || event.control || event.alt) return std::nullopt;
  // One line of the old page stays in view: 10 rows move by 9, while a single row still moves by
  // 1.
  int page = std::max(1, cut.rows - 1);
  switch (event.virtualKey) {
    case VK_UP:
      return cut.first - 1;
    case VK_DOWN:
      return cut.first + 1;
    case VK_PRIOR:
      return cut.first - page;
    case VK_NEXT:
      return cut.first + page;
    case VK_HOME:
      return 0;
    case VK_END:
      return cut.lines - cut.rows;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool TextScrolling::key(const InputEvent& event, const RenderedScreen& shown, HWND keyTarget) {
  const DrawnWindow* target = shown.find(keyTarget);
  const CutText* cut = target != nullptr ? shown.cutTextOf(target->topLevel) : nullptr;
  if (cut == nullptr || !cut->keysFree) return false;
  std::optional<int> line = lineAfter(event, *cut);
  if (!line) return false;
  moveTo(*cut, *line);
  // True even when the text was already at its end, so the key stays out of the windows.
  return true;
}

bool TextScrolling::wheel(const InputEvent& event, const RenderedScreen& shown) {
  if (event.type != InputEvent::Type::wheel || !shown.grid.contains(event.column, event.row)) return false;
  const DrawnWindow* over = shown.find(shown.grid.at(event.column, event.row).window);
  const CutText* cut = over != nullptr ? shown.cutTextOf(over->topLevel) : nullptr;
  if (cut == nullptr) return false;
  moveTo(*cut, cut->first - event.notches * wheelLines);
  return true;
}

void TextScrolling::moveTo(const CutText& cut, int line) {
  // With 20 lines in 8 rows, the first line stays within 0 to 12.
  first[cut.text] = std::clamp(line, 0, std::max(0, cut.lines - cut.rows));
}

void TextScrolling::keepOnly(const RenderedScreen& shown) {
  for (auto it = first.begin(); it != first.end();) {
    bool kept = std::any_of(shown.cutTexts.begin(), shown.cutTexts.end(),
                            [&](const CutText& cut) { return cut.text == it->first; });
    it = kept ? std::next(it) : first.erase(it);
  }
}

}  // namespace win32posix
