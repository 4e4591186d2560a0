#include "platform/posix/display/terminal/ControlPainter.h"

#include <algorithm>
#include <string>

#include "platform/posix/display/terminal/LabelFit.h"
#include "platform/text/DisplayWidth.h"
#include "platform/text/Utf8.h"
#include "platform/text/WordWrap.h"

namespace win32posix {
namespace {

constexpr char32_t filled = U'\u2588';
constexpr char32_t unfilled = U'\u2591';
constexpr char32_t shortened = U'\u2026';  // marks a text cut short to fit its cells
constexpr DWORD simpleStatic = 0x0B;    // SS_SIMPLE: one line, no wrapping
constexpr DWORD noWrapStatic = 0x0C;    // SS_LEFTNOWORDWRAP

// Writes within the cells a control may use.
struct Pen {
  CellGrid& grid;
  CellClip area;     // the control's cells, which its layout works from
  CellClip visible;  // those of them inside its parent
  int gap;           // of the area's cells, those at its right a label leaves free while it can
  HWND window;
  unsigned char base;  // dimmed when the control is disabled

  // Returns the cells the glyph takes. A wide glyph whose second cell is
  // not the control's shows as a blank, so that it never covers a neighbour
  // or the frame.
  int put(int column, int row, char32_t glyph, unsigned char attributes = 0) const {
    int cells = DisplayWidth::of(glyph);
    if (cells == 0) {
      if (visible.contains(column - 1, row)) grid.put(column, row, glyph, base | attributes, window);
    } else if (cells == 2 && visible.contains(column, row) && !visible.contains(column + 1, row)) {
      grid.put(column, row, U' ', base | attributes, window);
    } else if (visible.contains(column, row)) {
      grid.put(column, row, glyph, base | attributes, window);
    }
    return cells;
  }
  // Returns the column after the text.
  int write(int column, int row, const std::u32string& text, unsigned char attributes = 0) const {
    for (char32_t c : text) column += put(column, row, c, attributes);
    return column;
  }
  void blank() const {
    for (int r = area.top; r < area.bottom; ++r) {
      for (int c = area.left; c < area.right; ++c) put(c, r, U' ');
    }
  }
  int middleRow() const { return area.top + (area.height() - 1) / 2; }
};

// A label without its mnemonic marks: "&Yes" shows "Yes" with the Y underlined.
struct Label {
  std::u32string text;
  size_t mnemonic = std::u32string::npos;

  static Label of(const std::string& raw, bool prefixes) {
    Label label;
    std::u32string source = Utf8::decode(raw);
    for (size_t i = 0; i < source.size(); ++i) {
      if (prefixes && source[i] == U'&' && i + 1 < source.size()) {
        ++i;
        if (source[i] != U'&' && label.mnemonic == std::u32string::npos) label.mnemonic = label.text.size();
      }
      label.text.push_back(source[i]);
    }
    return label;
  }

  int write(const Pen& pen, int column, int row, unsigned char attributes) const {
    for (size_t i = 0; i < text.size(); ++i) {
      column += pen.put(column, row, text[i], attributes | (i == mnemonic ? Cell::underline : 0));
    }
    return column;
  }

  int cells() const { return DisplayWidth::of(text); }

  // The label cut to `cells`, its last cell then showing that it was.
  Label fitted(int cells) const {
    if (cells <= 0 || DisplayWidth::of(text) <= cells) return *this;
    size_t kept = DisplayWidth::fitting(text, cells - 1);
    Label cut{text.substr(0, kept) + shortened, mnemonic};
    if (cut.mnemonic != std::u32string::npos && cut.mnemonic >= kept) cut.mnemonic = std::u32string::npos;
    return cut;
  }

  // A one-line label beside a field: see LabelFit.
  Label beside(int cells) const {
    LabelFit fit = LabelFit::of(text, cells);
    Label shown{text.substr(0, fit.kept), mnemonic < fit.kept ? mnemonic : std::u32string::npos};
    if (fit.cut) shown.text.push_back(shortened);
    return shown;
  }

  // A path cut in the middle: what is after its last separator (the name
  // the reader looks for) stays whole while it can, and the folders give way
  // from their end; a name too long even alone loses its start.
  Label pathFitted(int cells) const {
    if (cells <= 0 || DisplayWidth::of(text) <= cells) return *this;
    size_t separator = text.find_last_of(U"/\\");
    std::u32string name = separator == std::u32string::npos ? text : text.substr(separator);
    int room = cells - 1 - DisplayWidth::of(name);
    if (room < 0) {
      size_t kept = DisplayWidth::fittingAtEnd(text, cells - 1);
      return Label{shortened + text.substr(text.size() - kept), std::u32string::npos};
    }
    size_t head = DisplayWidth::fitting(text.substr(0, text.size() - name.size()), room);
    return Label{text.substr(0, head) + shortened + name, mnemonic < head ? mnemonic : std::u32string::npos};
  }
};

unsigned char focusMark(const WindowView& view) { return view.focused ? Cell::reverse : 0; }

void pushButton(const Pen& pen, const WindowView& view, bool isDefault) {
  pen.blank();
  int row = pen.middleRow();
  unsigned char look = focusMark(view) | (view.pushed ? Cell::reverse | Cell::bold : 0) | (isDefault ? Cell::bold : 0);
  // The label stays between the brackets, shortened if it must be.
  int inner = pen.area.width() - 2;
  Label label = Label::of(view.text, true).fitted(inner);
  int start = pen.area.left + 1 + std::max(0, (inner - label.cells()) / 2);
  for (int c = pen.area.left; c < pen.area.right; ++c) pen.put(c, row, U' ', look);
  // The default button wears angle brackets, the others square ones.
  pen.put(pen.area.left, row, isDefault ? U'<' : U'[', look);
  pen.put(pen.area.right - 1, row, isDefault ? U'>' : U']', look);
  label.write(pen, start, row, look);
}

std::u32string checkMark(const WindowView& view, bool radio) {
  if (radio) return view.check == BST_CHECKED ? U"(*)" : U"( )";
  if (view.check == BST_CHECKED) return U"[x]";
  return view.check == BST_INDETERMINATE ? U"[-]" : U"[ ]";
}

void checkBox(const Pen& pen, const WindowView& view, bool radio) {
  pen.blank();
  int row = pen.middleRow();
  int column = pen.write(pen.area.left, row, checkMark(view, radio));
  pen.put(column, row, U' ');
  Label::of(view.text, true).beside(pen.area.right - pen.gap - column - 1).write(pen, column + 1, row, focusMark(view));
}

void groupBox(const Pen& pen, const WindowView& view) {
  const CellClip& a = pen.area;
  for (int c = a.left + 1; c < a.right - 1; ++c) {
    pen.put(c, a.top, U'\u2500');
    if (a.height() > 1) pen.put(c, a.bottom - 1, U'\u2500');
  }
  for (int r = a.top + 1; r < a.bottom - 1; ++r) {
    pen.put(a.left, r, U'\u2502');
    pen.put(a.right - 1, r, U'\u2502');
  }
  pen.put(a.left, a.top, U'\u250C');
  pen.put(a.right - 1, a.top, U'\u2510');
  if (a.height() > 1) {
    pen.put(a.left, a.bottom - 1, U'\u2514');
    pen.put(a.right - 1, a.bottom - 1, U'\u2518');
  }
  Label::of(view.text, true).write(pen, a.left + 2, a.top, 0);
}

void button(const Pen& pen, const WindowView& view) {
  switch (view.style & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON:
      return pushButton(pen, view, true);
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return checkBox(pen, view, false);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return checkBox(pen, view, true);
    case BS_GROUPBOX:
      return groupBox(pen, view);
    default:
      return pushButton(pen, view, false);
  }
}

std::u32string iconGlyphs(WORD systemIcon) {
  switch (systemIcon) {
    case 32513:  // IDI_HAND
      return U"(X)";
    case 32514:  // IDI_QUESTION
      return U"(?)";
    case 32515:  // IDI_EXCLAMATION
      return U"(!)";
    case 32516:  // IDI_ASTERISK
      return U"(i)";
    default:
      return U"";
  }
}

TextLines staticText(const Pen& pen, const WindowView& view, int firstLine) {
  pen.blank();
  DWORD type = view.style & SS_TYPEMASK;
  if (type == SS_ICON) {
    pen.write(pen.area.left, pen.area.top, iconGlyphs(view.systemIcon));
    return {};
  }
  if (type > SS_ICON && type != simpleStatic && type != noWrapStatic) return {};  // rectangles and frames: no text
  Label label = Label::of(view.text, (view.style & SS_NOPREFIX) == 0);
  // A label one row high shows as much of its one line as fits: wrapped, it
  // would show only its first word.
  // A path is one line, cut rather than wrapped, as Windows draws it.
  bool path = (view.style & SS_ELLIPSISMASK) == SS_PATHELLIPSIS;
  bool wrap = type != simpleStatic && type != noWrapStatic && !path && pen.area.height() > 1;
  std::vector<std::u32string> lines = WordWrap::lines(label.text, wrap ? pen.area.width() : 0);
  TextLines shown;
  shown.lines = static_cast<int>(lines.size());
  shown.rows = std::max(0, std::min(pen.area.bottom, pen.visible.bottom) - pen.area.top);
  shown.first = std::clamp(firstLine, 0, std::max(0, shown.lines - shown.rows));
  int row = pen.area.top;
  for (size_t i = static_cast<size_t>(shown.first); i < lines.size(); ++i) {
    int width = DisplayWidth::of(lines[i]);
    int column = pen.area.left;
    if (type == SS_CENTER) column += std::max(0, (pen.area.width() - width) / 2);
    if (type == SS_RIGHT) column += std::max(0, pen.area.width() - width);
    // A mnemonic is marked where it stands in the first line, the only place labels keep one.
    Label line{lines[i], i == 0 && label.mnemonic < lines[i].size() ? label.mnemonic : std::u32string::npos};
    Label fitted = wrap                          ? line.fitted(pen.area.width())
                   : path ? line.pathFitted(pen.area.width() - pen.gap)
                                                      : line.beside(pen.area.width() - pen.gap);
    fitted.write(pen, column, row++, 0);
  }
  // Only a text of several rows scrolls: a label of one shows what fits of it.
  return wrap ? shown : TextLines{};
}

// The cells the text between two byte offsets takes; a password's stars take one each.
size_t cellsBetween(const WindowView& view, size_t from, size_t to) {
  if (to <= from) return 0;
  if ((view.style & ES_PASSWORD) != 0) return Utf8::count(view.text, from, to);
  return static_cast<size_t>(DisplayWidth::of(Utf8::decode(view.text.substr(from, to - from))));
}

void edit(const Pen& pen, const WindowView& view) {
  int row = pen.middleRow();
  for (int c = pen.area.left; c < pen.area.right; ++c) pen.put(c, row, U' ', Cell::underline);
  size_t first = std::min(view.firstVisible, view.text.size());
  std::u32string shown = Utf8::decode(view.text, first);
  if ((view.style & ES_PASSWORD) != 0) shown.assign(shown.size(), U'*');
  // The selection shows while the edit has the focus, or always with ES_NOHIDESEL.
  bool showSelection = view.focused || (view.style & ES_NOHIDESEL) != 0;
  size_t from = cellsBetween(view, first, std::min(view.caret, view.anchor));
  size_t to = cellsBetween(view, first, std::max(view.caret, view.anchor));
  // The caret needs a cell of its own: at the end of a full edit the text moves on by one more.
  size_t caretCells = cellsBetween(view, first, view.caret);
  size_t width = static_cast<size_t>(pen.area.width());
  size_t skip = view.focused && width > 0 && caretCells >= width ? caretCells - width + 1 : 0;
  size_t at = 0;  // cells from the first visible character
  for (char32_t c : shown) {
    // A wide character that the scrolling cuts in half is left out.
    if (at >= skip) {
      bool selected = showSelection && at >= from && at < to;
      pen.put(pen.area.left + static_cast<int>(at - skip), row, c, Cell::underline | (selected ? Cell::reverse : 0));
    }
    at += static_cast<size_t>(DisplayWidth::of(c));
  }
  if (!view.focused || view.caret < first) return;
  int caretColumn = pen.area.left + static_cast<int>(caretCells - skip);
  if (!pen.area.contains(caretColumn, row)) return;
  pen.grid.hasCursor = true;
  pen.grid.cursorColumn = caretColumn;
  pen.grid.cursorRow = row;
  pen.grid.cursorOwner = view.handle;
}

// The list shows the items from its top index, scrolled further when the
// cells hold fewer rows than the list thinks, so the focused item stays in view.
void listBox(const Pen& pen, const WindowView& view) {
  pen.blank();
  int rows = pen.area.height();
  int first = std::max(0, view.topIndex);
  if (rows > 0 && view.caretIndex >= first + rows) first = view.caretIndex - rows + 1;
  for (int r = 0; r < rows; ++r) {
    int index = first + r;
    if (index >= static_cast<int>(view.items.size())) break;
    int row = pen.area.top + r;
    bool selected = index == view.selection;
    unsigned char look = selected ? (view.focused ? Cell::reverse : Cell::reverse | Cell::dim) : 0;
    for (int c = pen.area.left; c < pen.area.right; ++c) pen.put(c, row, U' ', look);
    pen.put(pen.area.left, row, view.focused && index == view.caretIndex ? U'>' : U' ', look);
    pen.write(pen.area.left + 1, row, Utf8::decode(view.items[static_cast<size_t>(index)]), look);
  }
}

void progress(const Pen& pen, const WindowView& view) {
  pen.blank();
  int width = pen.area.width();
  long long span = static_cast<long long>(view.high) - view.low;
  long long done = static_cast<long long>(view.position) - view.low;
  int cells = span > 0 ? static_cast<int>(std::clamp(done * width / span, 0LL, static_cast<long long>(width))) : 0;
  int row = pen.middleRow();
  for (int i = 0; i < width; ++i) pen.put(pen.area.left + i, row, i < cells ? filled : unfilled);
}

}  // namespace

TextLines ControlPainter::paint(CellGrid& grid, const WindowView& view, const CellClip& area, const CellClip& clip,
                                int gap, int firstLine) {
  Pen pen{grid, area, area.within(clip), std::clamp(gap, 0, area.width()), view.handle, static_cast<unsigned char>(view.enabled ? 0 : Cell::dim)};
  switch (view.kind) {
    case WindowView::Kind::button:
      button(pen, view);
      break;
    case WindowView::Kind::text:
      return staticText(pen, view, firstLine);
    case WindowView::Kind::edit:
      edit(pen, view);
      break;
    case WindowView::Kind::listBox:
      listBox(pen, view);
      break;
    case WindowView::Kind::progress:
      progress(pen, view);
      break;
    default:
      // A window of a class of its own: its text, if it shows one.
      pen.blank();
      pen.write(area.left, area.top, Utf8::decode(view.text));
      break;
  }
  return {};
}

}  // namespace win32posix
