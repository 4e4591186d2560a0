#include "DialogTemplateBuilder.h"

DialogTemplateBuilder::DialogTemplateBuilder(DWORD dialogStyle, short width, short height, const std::string& text,
                                             Form templateForm)
    : form(templateForm), style(dialogStyle), cx(width), cy(height), caption(text) {}

DialogTemplateBuilder& DialogTemplateBuilder::at(short left, short top) {
  x = left;
  y = top;
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::exStyle(DWORD value) {
  extended = value;
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::control(const std::string& className, const std::string& text, int id,
                                                      DWORD controlStyle, short left, short top, short width,
                                                      short height) {
  items.push_back(Item{className, 0, text, id, controlStyle, left, top, width, height});
  return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::control(WORD classOrdinal, const std::string& text, int id,
                                                      DWORD controlStyle, short left, short top, short width,
                                                      short height) {
  items.push_back(Item{"", classOrdinal, text, id, controlStyle, left, top, width, height});
  return *this;
}

void DialogTemplateBuilder::dword(DWORD value) {
  words.push_back(LOWORD(value));
  words.push_back(HIWORD(value));
}

// The tests' texts are ASCII, which is its own UTF-16.
void DialogTemplateBuilder::string(const std::string& text) {
  for (char c : text) words.push_back(static_cast<WORD>(static_cast<unsigned char>(c)));
  words.push_back(0);
}

void DialogTemplateBuilder::align() {
  if (words.size() % 2 != 0) words.push_back(0);
}

LPCDLGTEMPLATEA DialogTemplateBuilder::get() {
  bool ex = form == Form::extended;
  words.clear();
  if (ex) {
    words.push_back(1);
    words.push_back(0xFFFF);
    dword(0);  // help id
    dword(extended);
    dword(style);
  } else {
    dword(style);
    dword(extended);
  }
  words.push_back(static_cast<WORD>(items.size()));
  for (short value : {x, y, cx, cy}) words.push_back(static_cast<WORD>(value));
  words.push_back(0);  // no menu
  words.push_back(0);  // the dialog class
  string(caption);
  if ((style & DS_SETFONT) != 0) {
    words.push_back(8);
    if (ex) {
      words.push_back(400);
      words.push_back(0x0100);  // not italic, DEFAULT_CHARSET
    }
    string("MS Shell Dlg");
  }
  for (const Item& item : items) {
    align();
    if (ex) {
      dword(0);
      dword(0);
      dword(item.style | WS_CHILD | WS_VISIBLE);
    } else {
      dword(item.style | WS_CHILD | WS_VISIBLE);
      dword(0);
    }
    for (short value : {item.x, item.y, item.cx, item.cy}) words.push_back(static_cast<WORD>(value));
    if (ex) {
      dword(static_cast<DWORD>(item.id));
    } else {
      words.push_back(static_cast<WORD>(item.id));
    }
    if (item.className.empty()) {
      words.push_back(0xFFFF);
      words.push_back(item.classOrdinal);
    } else {
      string(item.className);
    }
    string(item.text);
    words.push_back(0);  // no creation data
  }
  align();
  return reinterpret_cast<LPCDLGTEMPLATEA>(words.data());
}
