// A dialog template in memory with the progress dialog's shape: a caption,
// two static lines (ids 101 and 102) and a progress bar (id 103), for the
// benchmarks that send to such a dialog from another thread.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win32.h"

class ProgressTemplate {
 public:
  static constexpr WORD firstLineId = 101;
  static constexpr WORD secondLineId = 102;
  static constexpr WORD barId = 103;

  ProgressTemplate(const char* caption, short width, short barY) : itemWidth(static_cast<short>(width - 16)) {
    DLGTEMPLATE header{};
    header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    header.cdit = 3;
    header.cx = width;
    header.cy = 70;
    raw(&header, sizeof header);
    word(0);  // no menu
    word(0);  // the standard dialog class
    text(caption);
    item(firstLineId, 0x0082, nullptr, SS_LEFT, 8);
    item(secondLineId, 0x0082, nullptr, SS_LEFT, 22);
    item(barId, 0, PROGRESS_CLASSA, 0, barY);
  }

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words.data()); }

 private:
  void item(WORD id, WORD ordinal, const char* className, DWORD style, short y) {
    while (words.size() % 2 != 0) words.push_back(0);
    DLGITEMTEMPLATE header{};
    header.style = WS_CHILD | WS_VISIBLE | style;
    header.x = 8;
    header.y = y;
    header.cx = itemWidth;
    header.cy = 10;
    header.id = id;
    raw(&header, sizeof header);
    if (className != nullptr) {
      text(className);
    } else {
      word(0xFFFF);
      word(ordinal);
    }
    text("");
    word(0);  // no creation data
  }
  void raw(const void* bytes, std::size_t size) {
    const auto* from = static_cast<const WORD*>(bytes);
    words.insert(words.end(), from, from + size / sizeof(WORD));
  }
  void word(WORD value) { words.push_back(value); }
  void text(const char* ascii) {
    for (const char* c = ascii; *c != '\0'; ++c) word(static_cast<WORD>(*c));
    word(0);
  }

  short itemWidth;
  // Whole words from the start keep every item on the 4-byte boundary that the format asks for.
  std::vector<WORD> words;
};
