#include "platform/posix/display/terminal/LabelFit.h"

#include <algorithm>

namespace win32posix {

LabelFit LabelFit::of(const std::u32string& text, int cells, int gap) {
  const auto fits = [](size_t length, int room) { return static_cast<long long>(length) <= room; };
  if (fits(text.size(), cells)) return LabelFit{text.size(), false};
  size_t bare = !text.empty() && text.back() == U':' ? text.size() - 1 : text.size();
  if (fits(bare, cells)) return LabelFit{bare, false};
  int room = cells + std::max(gap, 0);
  if (fits(bare, room)) return LabelFit{bare, false};
  if (room <= 0) return LabelFit{0, false};
  // A cut that ends on a space shows "File…", not "File …".
  size_t kept = std::min(bare, static_cast<size_t>(room - 1));
  while (kept > 0 && text[kept - 1] == U' ') --kept;
  return LabelFit{kept, true};
}

}  // namespace win32posix
