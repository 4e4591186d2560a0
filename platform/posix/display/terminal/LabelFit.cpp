/*
 * Tries the whole label, then the label without its colon, then a shortened start with one cell
 * set aside for the "…".
 */
#include "platform/posix/display/terminal/LabelFit.h"

#include "platform/text/DisplayWidth.h"

namespace win32posix {

LabelFit LabelFit::of(const std::u32string& text, int cells) {
  int whole = DisplayWidth::of(text);
  if (whole <= cells) return LabelFit{text.size(), false, whole};
  bool colon = !text.empty() && text.back() == U':';
  size_t bare = colon ? text.size() - 1 : text.size();
  if (colon && whole - 1 <= cells) return LabelFit{bare, false, whole - 1};
  if (cells <= 0) return LabelFit{0, false, 0};
  // A cut that ends on a space shows "File…", not "File …".
  size_t kept = DisplayWidth::fitting(text.substr(0, bare), cells - 1);
  while (kept > 0 && text[kept - 1] == U' ') --kept;
  // Measured again, as dropped spaces or a wide character can leave fewer cells filled than were
  // given.
  return LabelFit{kept, true, DisplayWidth::of(text.substr(0, kept)) + 1};
}

}  // namespace win32posix
