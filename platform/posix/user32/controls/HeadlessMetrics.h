// The sizes a control assumes for its text while nothing measures it: every
// character 8 pixels wide and every line 16 pixels high (the list box item
// height Wine reports for its default font). An edit shows
// clientWidth / characterWidth characters; a list box clientHeight / lineHeight
// items.
#pragma once

namespace win32posix {

struct HeadlessMetrics {
  static constexpr int characterWidth = 8;
  static constexpr int lineHeight = 16;
};

}  // namespace win32posix
