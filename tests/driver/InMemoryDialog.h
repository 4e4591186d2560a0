// A dialog template built in memory in the layout DialogBoxIndirectParamA
// reads, so that the driver's tests run a real dialog of the system's dialog
// manager without a resource file. Controls are stacked top to bottom. The
// layout is platform/templates/DialogTemplateFormat.h.
#pragma once

#include <string>
#include <vector>

#include "platform/templates/DialogTemplateFormat.h"
#include "platform/win32.h"

class InMemoryDialog {
 public:
  explicit InMemoryDialog(const std::string& caption);

  // style: the BS_ type plus any of WS_TABSTOP, WS_DISABLED, WS_GROUP.
  void button(int id, const std::string& text, DWORD style);
  void edit(int id);
  void label(int id, const std::string& text);

  // Runs the dialog modally on the calling thread and returns its result.
  INT_PTR run(DLGPROC procedure, LPARAM parameter) const;

 private:
  void item(DWORD style, WORD classAtom, int id, const std::string& text);

  templates::DialogTemplateFormat::Dialog contents;
  std::vector<uint8_t> bytes;
};
