/*
 * Recursive-descent parser that turns a token list into a Script of dialogs and icons. run reads
 * statements up to the End token; statement checks the id and hands over to dialog or icon, and
 * dialog works down through options, controls and number expressions. The methods share pos_,
 * which moves only in take, and error_. Reading methods return false on failure and their callers
 * pass that straight up, so a chain of calls joined by || stops at the first part that does not
 * fit. A resource reaches the Script only once it has been read whole.
 */
#include "tools/rc/Parser.h"

#include <limits>

#include "platform/templates/DialogTemplateFormat.h"

namespace rc {

namespace {

constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_GROUP = 0x00020000;
constexpr uint32_t WS_TABSTOP = 0x00010000;
constexpr uint32_t DS_SETFONT = 0x40;
constexpr uint32_t SS_LEFT = 0x0;
constexpr uint32_t SS_CENTER = 0x1;
constexpr uint32_t SS_RIGHT = 0x2;
constexpr uint32_t BS_PUSHBUTTON = 0x0;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;
constexpr uint32_t BS_CHECKBOX = 0x2;
constexpr uint32_t BS_AUTOCHECKBOX = 0x3;
constexpr uint32_t ES_LEFT = 0x0;
constexpr uint16_t DEFAULT_CHARSET = 1;
constexpr uint32_t child = WS_CHILD | WS_VISIBLE;

constexpr uint16_t buttonClass = templates::DialogTemplateFormat::buttonClass;
constexpr uint16_t editClass = templates::DialogTemplateFormat::editClass;
constexpr uint16_t staticClass = templates::DialogTemplateFormat::staticClass;

// Limits for fields that are stored in 16 and 8 bits; number checks against them before the
// narrowing casts.
constexpr uint32_t maxWord = 0xFFFF;
constexpr uint32_t maxByte = 0xFF;

std::string describe(const Token& token) {
  switch (token.kind) {
    case Token::Kind::End:
      return "the end of the file";
    case Token::Kind::String:
      return "the string \"" + token.text + "\"";
    case Token::Kind::Number:
      return token.text;
    default:
      return "'" + token.text + "'";
  }
}

// windres writes class, menu and dialog-class names in capitals; Windows
// compares them without regard to case, so only the bytes change.
std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// These words are accepted and dropped: statement skips them and stores nothing.
bool isMemoryOption(const Token& token) {
  static const char* const options[] = {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD", "LOADONCALL"};
  for (const char* option : options) {
    if (token.isIdentifier(option)) return true;
  }
  return false;
}

}  // namespace

// A short control statement. The text forms lose WS_GROUP as soon as a style
// is written; the others keep their whole base style and add to it.
struct Parser::ControlForm {
  const char* keyword;
  // Whether a quoted text comes before the id; EDITTEXT has none.
  bool hasText;
  uint16_t windowClass;
  // Bits the script can add to but not remove.
  uint32_t baseStyle;
  // ORed in only when the statement has no style field. LTEXT without one gets 0x50020000; with a
  // written style of 0 it gets 0x50000000.
  uint32_t styleWhenNoneGiven;
};

Parser::Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

// Looking past the end gives the last token, so the list must not be empty and must finish with
// End, or run could not tell where the input stops.
const Token& Parser::peek(size_t ahead) const {
  size_t at = pos_ + ahead;
  return at < tokens_.size() ? tokens_[at] : tokens_.back();
}

// Does not step beyond the last token, so taking End again returns End again.
const Token& Parser::take() {
  const Token& token = peek();
  if (pos_ + 1 < tokens_.size()) ++pos_;
  return token;
}

// The first error is kept, so later failures on the way up cannot replace it. The result is false
// so that callers can return the call directly.
bool Parser::fail(const Token& at, const std::string& message) {
  if (!error_) error_.emplace(at.where, message);
  return false;
}

bool Parser::failExpected(const std::string& what) {
  return fail(peek(), "expected " + what + ", found " + describe(peek()));
}

bool Parser::comma() {
  if (!peek().isPunctuator(",")) return failExpected("','");
  take();
  return true;
}

std::optional<Script> Parser::run() {
  Script script;
  while (peek().kind != Token::Kind::End) {
    if (!statement(script)) return std::nullopt;
  }
  return script;
}

// The order is number, type, memory options, then the body. The type is peeked at before the
// number is checked, so that a known type after a bare name gets the hint about a missing #define.
bool Parser::statement(Script& script) {
  const Token& first = peek();
  const Token& type = peek(1);
  const bool knownType = type.isIdentifier("DIALOGEX") || type.isIdentifier("ICON") || type.isIdentifier("DIALOG");
  if (first.kind != Token::Kind::Number) {
    if (knownType && first.kind != Token::Kind::Punctuator) {
      return fail(first, "resource " + describe(first) + " needs a number as its name (is its #define missing?)");
    }
    return fail(first, "expected a resource statement, found " + describe(first));
  }
  if (first.number == 0 || first.number > maxWord) return fail(first, "resource ids run from 1 to 65535");
  const auto name = static_cast<uint16_t>(first.number);
  take();
  const Token& keyword = take();
  while (isMemoryOption(peek())) take();
  if (keyword.isIdentifier("DIALOGEX")) return dialog(name, keyword.where, script);
  if (keyword.isIdentifier("ICON")) return icon(name, keyword.where, script);
  if (keyword.isIdentifier("DIALOG")) return fail(keyword, "only DIALOGEX templates are supported, not DIALOG");
  return fail(keyword, "unsupported resource type " + describe(keyword) + "; known are DIALOGEX and ICON");
}

// Only records the file name; the file is not opened here. where is the position of the ICON
// keyword, not of the number before it.
bool Parser::icon(uint16_t name, const Location& where, Script& script) {
  IconStatement statement;
  statement.name = name;
  statement.where = where;
  if (!string(statement.file, "the icon's file name in quotes")) return false;
  script.icons.push_back(statement);
  return true;
}

// The style windres gives a dialog: WS_POPUP | WS_BORDER | WS_SYSMENU until a
// STYLE statement says otherwise, and CAPTION and FONT add WS_CAPTION and
// DS_SETFONT whichever comes first. Successive STYLE statements add up.
bool Parser::dialog(uint16_t name, const Location& where, Script& script) {
  DialogResource resource;
  resource.name = name;
  resource.where = where;
  Dialog& d = resource.dialog;
  d.form = templates::DialogTemplateFormat::Form::extended;
  d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
  if (!coordinate(d.x, "the dialog's x") || !comma() || !coordinate(d.y, "the dialog's y") || !comma() ||
      !coordinate(d.cx, "the dialog's width") || !comma() || !coordinate(d.cy, "the dialog's height")) {
    return false;
  }
  if (peek().isPunctuator(",")) {
    take();
    if (!expression(d.helpId)) return false;
  }
  // Collects the bits the script has asked for, apart from d.style, which starts with defaults
  // that the first STYLE must drop.
  uint32_t statedStyle = 0;
  while (!atIdentifier("BEGIN") && !peek().isPunctuator("{")) {
    if (peek().kind == Token::Kind::End) return failExpected("BEGIN");
    if (!dialogOption(d, statedStyle)) return false;
  }
  // Kept so that a missing END can be reported at its BEGIN.
  const Token& begin = take();
  if (!controlList(d, begin)) return false;
  script.dialogs.push_back(std::move(resource));
  return true;
}

// With CAPTION alone, d.style goes from 0x80880000 to 0x80C80000. CAPTION followed by STYLE
// 0x80000000 gives 0x80C00000: statedStyle has remembered the caption bits, while the default
// WS_SYSMENU is gone.
bool Parser::dialogOption(Dialog& d, uint32_t& statedStyle) {
  const Token& option = take();
  if (option.isIdentifier("STYLE")) {
    uint32_t style = 0;
    if (!expression(style)) return false;
    statedStyle |= style;
    d.style = statedStyle;
    return true;
  }
  // Unlike STYLE, a second EXSTYLE replaces the first.
  if (option.isIdentifier("EXSTYLE")) return expression(d.exStyle);
  if (option.isIdentifier("CAPTION")) {
    d.style |= WS_CAPTION;
    statedStyle |= WS_CAPTION;
    return string(d.caption, "the caption in quotes");
  }
  if (option.isIdentifier("FONT")) {
    d.style |= DS_SETFONT;
    statedStyle |= DS_SETFONT;
    return font(d);
  }
  if (option.isIdentifier("MENU")) return nameOrOrdinal(d.menu, "a menu name or number");
  if (option.isIdentifier("CLASS")) return nameOrOrdinal(d.windowClass, "a class name or number");
  return fail(option, "unknown dialog statement " + describe(option) +
                          "; known are STYLE, EXSTYLE, CAPTION, FONT, MENU, CLASS, then BEGIN");
}

// Point size and face are required; weight, italic and charset can be left off only from the
// right, since each is known by its position.
bool Parser::font(Dialog& d) {
  uint32_t value = 0;
  if (!number(value, maxWord, "the font's point size")) return false;
  d.font.pointSize = static_cast<uint16_t>(value);
  if (!comma() || !string(d.font.face, "the font's name in quotes")) return false;
  // Set before the optional fields are looked at, so that each early return leaves a complete font
  // and a second FONT statement keeps nothing of the first.
  d.font.weight = 0;
  d.font.italic = 0;
  d.font.charset = DEFAULT_CHARSET;
  if (!peek().isPunctuator(",")) return true;
  take();
  if (!number(value, maxWord, "the font's weight")) return false;
  d.font.weight = static_cast<uint16_t>(value);
  if (!peek().isPunctuator(",")) return true;
  take();
  if (!number(value, maxByte, "the font's italic flag")) return false;
  d.font.italic = static_cast<uint8_t>(value);
  if (!peek().isPunctuator(",")) return true;
  take();
  if (!number(value, maxByte, "the font's character set")) return false;
  d.font.charset = static_cast<uint8_t>(value);
  return true;
}

bool Parser::controlList(Dialog& d, const Token& begin) {
  while (!atIdentifier("END") && !peek().isPunctuator("}")) {
    if (peek().kind == Token::Kind::End) {
      return fail(begin, "this BEGIN has no END");
    }
    if (!control(d)) return false;
    // The template counts its controls in 16 bits, so the 65536th is refused, right after it has
    // been added.
    if (d.items.size() > maxWord) return fail(peek(), "a dialog holds at most 65535 controls");
  }
  take();
  return true;
}

// CONTROL spells out its class and style; other keywords are looked up in forms, which supplies
// them. The control joins the dialog only after its whole statement has been read.
bool Parser::control(Dialog& d) {
  static const ControlForm forms[] = {
      {"LTEXT", true, staticClass, child | SS_LEFT, WS_GROUP},
      {"CTEXT", true, staticClass, child | SS_CENTER, WS_GROUP},
      {"RTEXT", true, staticClass, child | SS_RIGHT, WS_GROUP},
      {"PUSHBUTTON", true, buttonClass, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
      {"DEFPUSHBUTTON", true, buttonClass, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
      {"CHECKBOX", true, buttonClass, child | WS_TABSTOP | BS_CHECKBOX, 0},
      {"AUTOCHECKBOX", true, buttonClass, child | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
      {"EDITTEXT", false, editClass, child | WS_BORDER | WS_TABSTOP | ES_LEFT, 0},
  };
  const Token& keyword = take();
  Item c;
  bool ok = false;
  if (keyword.isIdentifier("CONTROL")) {
    ok = genericControl(c);
  } else {
    const ControlForm* form = nullptr;
    for (const ControlForm& candidate : forms) {
      if (keyword.isIdentifier(candidate.keyword)) form = &candidate;
    }
    if (form == nullptr) {
      return fail(keyword, "unknown control statement " + describe(keyword) +
                               "; known are CONTROL, LTEXT, CTEXT, RTEXT, PUSHBUTTON, DEFPUSHBUTTON, CHECKBOX, "
                               "AUTOCHECKBOX and EDITTEXT");
    }
    ok = shortControl(*form, c);
  }
  if (!ok) return false;
  d.items.push_back(std::move(c));
  return true;
}

// CONTROL text, id, class, style, x, y, width, height [, exstyle [, helpid]]
bool Parser::genericControl(Item& c) {
  if (!textOrOrdinal(c.text) || !comma() || !expression(c.id) || !comma()) return false;
  if (peek().kind == Token::Kind::String) {
    if (peek().text.empty()) return fail(peek(), "a control's class name cannot be empty");
    c.windowClass = NameOrOrdinal::ofText(upper(take().text));
  } else {
    uint32_t ordinal = 0;
    if (!number(ordinal, maxWord, "the control's class (a string or a number)")) return false;
    c.windowClass = NameOrOrdinal::ofOrdinal(static_cast<uint16_t>(ordinal));
  }
  if (!comma() || !expression(c.style) || !comma()) return false;
  // Must follow expression, which overwrites c.style rather than adding to it.
  c.style |= child;
  if (!coordinate(c.x, "the control's x") || !comma() || !coordinate(c.y, "the control's y") || !comma() ||
      !coordinate(c.cx, "the control's width") || !comma() || !coordinate(c.cy, "the control's height")) {
    return false;
  }
  if (!peek().isPunctuator(",")) return true;
  take();
  if (!expression(c.exStyle)) return false;
  if (!peek().isPunctuator(",")) return true;
  take();
  return expression(c.helpId);
}

// KEYWORD [text,] id, x, y, width, height [, style [, exstyle [, helpid]]]
bool Parser::shortControl(const ControlForm& form, Item& c) {
  c.windowClass = NameOrOrdinal::ofOrdinal(form.windowClass);
  if (form.hasText && (!string(c.text.text, "the control's text in quotes") || !comma())) return false;
  if (!expression(c.id) || !comma() || !coordinate(c.x, "the control's x") || !comma() ||
      !coordinate(c.y, "the control's y") || !comma() || !coordinate(c.cx, "the control's width") || !comma() ||
      !coordinate(c.cy, "the control's height")) {
    return false;
  }
  bool styleGiven = false;
  if (!optionalStyles(c, styleGiven)) return false;
  // The base bits go in last because optionalStyles assigns c.style. A script therefore cannot
  // clear them: EDITTEXT keeps WS_BORDER and WS_TABSTOP whatever style is given.
  c.style |= form.baseStyle | (styleGiven ? 0 : form.styleWhenNoneGiven);
  return true;
}

// Position decides the meaning, so an extended style can be given only after a style, and a help
// id only after both.
bool Parser::optionalStyles(Item& c, bool& styleGiven) {
  uint32_t* fields[] = {&c.style, &c.exStyle, &c.helpId};
  for (uint32_t* field : fields) {
    if (!peek().isPunctuator(",")) return true;
    take();
    if (!expression(*field)) return false;
    // A written 0 counts as given too, which a test of c.style for zero would miss.
    if (field == &c.style) styleGiven = true;
  }
  return true;
}

// Numbers combine with | & + - ~ and parentheses, in C's order of binding.
bool Parser::expression(uint32_t& value) { return orExpression(value); }

// The loosest level. Each level reads its operands from the next tighter one, so 6 & 1 + 2 is 6 &
// 3 = 2, and 1 | 6 & 3 is 1 | 2 = 3.
bool Parser::orExpression(uint32_t& value) {
  if (!andExpression(value)) return false;
  while (peek().isPunctuator("|")) {
    take();
    uint32_t right = 0;
    if (!andExpression(right)) return false;
    value |= right;
  }
  return true;
}

bool Parser::andExpression(uint32_t& value) {
  if (!additive(value)) return false;
  while (peek().isPunctuator("&")) {
    take();
    uint32_t right = 0;
    if (!additive(right)) return false;
    value &= right;
  }
  return true;
}

// Works from left to right, so 10 - 3 - 2 is 5, and wraps modulo 2^32: 0 - 1 is 0xFFFFFFFF.
bool Parser::additive(uint32_t& value) {
  if (!unary(value)) return false;
  while (peek().isPunctuator("+") || peek().isPunctuator("-")) {
    const bool plus = take().isPunctuator("+");
    uint32_t right = 0;
    if (!unary(right)) return false;
    value = plus ? value + right : value - right;
  }
  return true;
}

// Calls itself for the operand, so signs can be stacked: -~0 is 1. Negation stays unsigned, which
// makes -5 the value 0xFFFFFFFB; coordinate turns that back into -5.
bool Parser::unary(uint32_t& value) {
  if (peek().isPunctuator("-") || peek().isPunctuator("~")) {
    const bool minus = take().isPunctuator("-");
    if (!unary(value)) return false;
    value = minus ? 0u - value : ~value;
    return true;
  }
  return primary(value);
}

bool Parser::primary(uint32_t& value) {
  const Token& token = peek();
  if (token.kind == Token::Kind::Number) {
    value = take().number;
    return true;
  }
  // Parentheses start again at the loosest level: (1 | 2) & 2 is 2, while 1 | 2 & 2 is 3.
  if (token.isPunctuator("(")) {
    take();
    if (!expression(value)) return false;
    if (!peek().isPunctuator(")")) return failExpected("')'");
    take();
    return true;
  }
  if (token.isIdentifier("NOT")) {
    return fail(token, "NOT is not supported; write the style without the bit instead");
  }
  // The parser has no table of constants: a name must have become a Number token before it gets
  // here, or it is an error.
  if (token.kind == Token::Kind::Identifier) {
    return fail(token, "unknown name " + describe(token) + ": neither a built-in constant nor #defined");
  }
  return failExpected("a number");
}

bool Parser::number(uint32_t& value, uint32_t max, const char* what) {
  // Remembered before the expression is read, so that a range error points at its start rather
  // than at the token after it.
  const Token& at = peek();
  if (!expression(value)) return false;
  // The value is unsigned, so -1 arrives as 4294967295 and is refused.
  if (value > max) return fail(at, std::string(what) + " must lie between 0 and " + std::to_string(max));
  return true;
}

// Dialog units are 16-bit signed in the template.
bool Parser::coordinate(int16_t& value, const char* what) {
  const Token& at = peek();
  uint32_t raw = 0;
  if (!expression(raw)) return false;
  // The wrapped result is read as signed before the range test: 0xFFFFFFFB passes as -5, while
  // 40000 and 0xFFFF are refused.
  const auto signedValue = static_cast<int32_t>(raw);
  if (signedValue < std::numeric_limits<int16_t>::min() || signedValue > std::numeric_limits<int16_t>::max()) {
    return fail(at, std::string(what) + " must lie between -32768 and 32767");
  }
  value = static_cast<int16_t>(signedValue);
  return true;
}

bool Parser::string(std::string& text, const char* what) {
  if (peek().kind != Token::Kind::String) return failExpected(what);
  text = take().text;
  return true;
}

// A quoted or bare name is taken as text and anything else as a number expression, so a quoted "5"
// stays text.
bool Parser::nameOrOrdinal(NameOrOrdinal& value, const char* what) {
  const Token& token = peek();
  if (token.kind == Token::Kind::String || token.kind == Token::Kind::Identifier) {
    value = NameOrOrdinal::ofText(upper(take().text));
    return true;
  }
  uint32_t ordinal = 0;
  if (!number(ordinal, maxWord, what)) return false;
  value = NameOrOrdinal::ofOrdinal(static_cast<uint16_t>(ordinal));
  return true;
}

// A control's text: a string, or the number of a resource (an icon's, say).
bool Parser::textOrOrdinal(NameOrOrdinal& value) {
  if (peek().kind == Token::Kind::String) {
    // Not passed through upper: unlike a class or menu name, a control's text keeps its case.
    value = NameOrOrdinal::ofText(take().text);
    return true;
  }
  uint32_t ordinal = 0;
  if (!number(ordinal, maxWord, "the control's text (a string or a resource number)")) return false;
  value = NameOrOrdinal::ofOrdinal(static_cast<uint16_t>(ordinal));
  return true;
}

}  // namespace rc
