// Builds dialog templates in memory, in the extended form (DLGTEMPLATEEX, as
// resource compilers write DIALOGEX) or the plain DLGTEMPLATE, so that a test
// can run a dialog of its own making through DialogBoxIndirectParamA. The
// layout is platform/templates/DialogTemplateFormat.h.
#pragma once

#include <string>
#include <vector>

#include "platform/templates/DialogTemplateFormat.h"
#include "platform/win32.h"

class DialogTemplateBuilder {
 public:
  enum class Form { extended, plain };

  DialogTemplateBuilder(DWORD style, short cx, short cy, const std::string& caption = "Dialog",
                        Form form = Form::extended);
  DialogTemplateBuilder& at(short x, short y);
  DialogTemplateBuilder& exStyle(DWORD value);
  // Controls are WS_CHILD | WS_VISIBLE and whatever `style` adds. The class is a
  // name, or an ordinal of a predefined class (0x80 Button, 0x82 Static).
  DialogTemplateBuilder& control(const std::string& className, const std::string& text, int id, DWORD style,
                                 short x = 4, short y = 4, short cx = 40, short cy = 12);
  DialogTemplateBuilder& control(WORD classOrdinal, const std::string& text, int id, DWORD style, short x = 4,
                                 short y = 4, short cx = 40, short cy = 12);

  // Valid until the builder changes or goes.
  LPCDLGTEMPLATEA get();

 private:
  templates::DialogTemplateFormat::Dialog dialog;
  std::vector<uint8_t> bytes;
};
