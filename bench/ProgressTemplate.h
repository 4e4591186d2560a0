// A dialog template in memory with the progress dialog's shape: a caption,
// two static lines (ids 101 and 102) and a progress bar (id 103), for the
// benchmarks that send to such a dialog from another thread. The plain form,
// written by platform/templates/DialogTemplateFormat.h.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/templates/DialogTemplateFormat.h"
#include "platform/win32.h"

class ProgressTemplate {
 public:
  static constexpr WORD firstLineId = 101;
  static constexpr WORD secondLineId = 102;
  static constexpr WORD barId = 103;

  ProgressTemplate(const char* caption, short width, short barY) {
    using Format = templates::DialogTemplateFormat;
    Format::Dialog dialog;
    dialog.form = Format::Form::plain;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.cx = width;
    dialog.cy = 70;
    dialog.caption = caption;
    auto line = [&](WORD id, Format::NameOrOrdinal windowClass, DWORD style, short y) {
      dialog.items.push_back(Format::Item::of(std::move(windowClass), "", id, WS_CHILD | WS_VISIBLE | style, 8, y,
                                              static_cast<short>(width - 16), 10));
    };
    line(firstLineId, Format::NameOrOrdinal::ofOrdinal(Format::staticClass), SS_LEFT, 8);
    line(secondLineId, Format::NameOrOrdinal::ofOrdinal(Format::staticClass), SS_LEFT, 22);
    line(barId, Format::NameOrOrdinal::ofText(PROGRESS_CLASSA), 0, barY);
    bytes = Format::encode(dialog);
  }

  // The vector's storage is aligned for any type, as a template must be.
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes.data()); }

 private:
  std::vector<uint8_t> bytes;
};
