// Reads the statements of a preprocessed resource script: numbered DIALOGEX
// templates with STYLE, EXSTYLE, CAPTION, FONT, MENU and CLASS, their
// controls (CONTROL and the short forms LTEXT, CTEXT, RTEXT, PUSHBUTTON,
// DEFPUSHBUTTON, CHECKBOX, AUTOCHECKBOX, EDITTEXT), and ICON. Styles get the
// defaults windres gives them, so the bytes come out the same.
#pragma once

#include <optional>
#include <vector>

#include "tools/rc/Diagnostic.h"
#include "tools/rc/Script.h"
#include "tools/rc/Token.h"

namespace rc {

class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens);

  std::optional<Script> run();
  const std::optional<Diagnostic>& error() const { return error_; }

 private:
  struct ControlForm;
  using Dialog = templates::DialogTemplateFormat::Dialog;
  using Item = templates::DialogTemplateFormat::Item;
  using NameOrOrdinal = templates::DialogTemplateFormat::NameOrOrdinal;

  bool statement(Script& script);
  bool dialog(uint16_t name, const Location& where, Script& script);
  bool dialogOption(Dialog& dialog, uint32_t& statedStyle);
  bool font(Dialog& dialog);
  bool controlList(Dialog& dialog, const Token& begin);
  bool control(Dialog& dialog);
  bool genericControl(Item& control);
  bool shortControl(const ControlForm& form, Item& control);
  bool optionalStyles(Item& control, bool& styleGiven);
  bool icon(uint16_t name, const Location& where, Script& script);

  bool expression(uint32_t& value);
  bool orExpression(uint32_t& value);
  bool andExpression(uint32_t& value);
  bool additive(uint32_t& value);
  bool unary(uint32_t& value);
  bool primary(uint32_t& value);
  bool number(uint32_t& value, uint32_t max, const char* what);
  bool coordinate(int16_t& value, const char* what);
  bool string(std::string& text, const char* what);
  bool nameOrOrdinal(NameOrOrdinal& value, const char* what);
  bool textOrOrdinal(NameOrOrdinal& value);
  bool comma();

  const Token& peek(size_t ahead = 0) const;
  const Token& take();
  bool atIdentifier(const char* name) const { return peek().isIdentifier(name); }
  bool fail(const Token& at, const std::string& message);
  bool failExpected(const std::string& what);

  const std::vector<Token>& tokens_;
  size_t pos_ = 0;
  std::optional<Diagnostic> error_;
};

}  // namespace rc
