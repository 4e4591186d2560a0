#include "platform/posix/display/terminal/CellRenderer.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/posix/display/terminal/ControlPainter.h"
#include "platform/text/DisplayWidth.h"
#include "platform/text/Utf8.h"

namespace win32posix {
namespace {

constexpr char32_t horizontal = U'\u2500';
constexpr char32_t vertical = U'\u2502';

struct Box {
  int left, top, right, bottom;  // right and bottom are the frame's own cells
};

void fill(CellGrid& grid, const Box& box, HWND window) {
  for (int r = box.top; r <= box.bottom; ++r) {
    for (int c = box.left; c <= box.right; ++c) grid.put(c, r, U' ', 0, window);
  }
}

void frame(CellGrid& grid, const Box& box, HWND window, unsigned char attributes) {
  for (int c = box.left + 1; c < box.right; ++c) {
    grid.put(c, box.top, horizontal, attributes, window);
    grid.put(c, box.bottom, horizontal, attributes, window);
  }
  for (int r = box.top + 1; r < box.bottom; ++r) {
    grid.put(box.left, r, vertical, attributes, window);
    grid.put(box.right, r, vertical, attributes, window);
  }
  grid.put(box.left, box.top, U'\u250C', attributes, window);
  grid.put(box.right, box.top, U'\u2510', attributes, window);
  grid.put(box.left, box.bottom, U'\u2514', attributes, window);
  grid.put(box.right, box.bottom, U'\u2518', attributes, window);
}

// "[x]" at the right of the caption row; a click there closes the window.
int closeBox(CellGrid& grid, const Box& box, HWND window, unsigned char attributes) {
  int start = box.right - 4;
  if (start <= box.left + 1) return box.right;
  const char32_t glyphs[] = {U'[', U'x', U']'};
  for (int i = 0; i < 3; ++i) {
    grid.put(start + i, box.top, glyphs[i], attributes, window);
    grid.markCloseBox(start + i, box.top);
  }
  return start - 1;
}

void caption(CellGrid& grid, const WindowView& view, const Box& box) {
  unsigned char attributes = view.active ? Cell::bold : 0;
  frame(grid, box, view.handle, attributes);
  bool titled = (view.style & WS_CAPTION) == WS_CAPTION;
  int end = box.right;
  if (titled && (view.style & WS_SYSMENU) != 0) end = closeBox(grid, box, view.handle, attributes);
  if (!titled || view.text.empty()) return;
  std::u32string title = U" " + Utf8::decode(view.text) + U" ";
  int column = box.left + 2;
  for (char32_t c : title) {
    if (column + DisplayWidth::of(c) > end) break;
    column += grid.put(column, box.top, c, attributes | (view.active ? Cell::reverse : 0), view.handle);
  }
}

// Labels and check boxes whose text the cell grid cannot fit in their own
// width (a proportional font needs less room) go on into the free cells to
// their right, up to the next control on their row, keeping one free cell
// before it while they can (LabelFit), or up to the parent's edge; with fewer
// cells than that they give up their own, and the painter shortens their
// text, rather than run into the control.
bool growsRight(const WindowView& view, const CellClip& area) {
  if (area.height() != 1) return false;
  DWORD type = view.style & 0x0F;
  if (view.kind == WindowView::Kind::text) return type == SS_LEFT || type == 0x0B || type == 0x0C;
  return view.kind == WindowView::Kind::button &&
         (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
          type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

bool sameRows(const CellClip& a, const CellClip& b) { return a.top < b.bottom && b.top < a.bottom; }

// The column before which a label stops, the nearest control that starts to
// its right on the same rows or the parent's edge, and whether the cell
// before that is the free one a label keeps before a control.
// A label whose cells reach into that control's (rounding to whole cells, or
// a window scaled down, can make them) stops short of it all the same: drawn
// later, as the labels of a template come first, it would blank the control.
struct RightEdge {
  int column;
  int gap;
};

RightEdge freeRightEdge(const std::vector<CellClip>& areas, size_t index, const CellClip& clip) {
  const CellClip& own = areas[index];
  RightEdge edge{clip.right, 0};
  for (size_t j = 0; j < areas.size(); ++j) {
    const CellClip& other = areas[j];
    if (j != index && sameRows(own, other) && other.left > own.left && other.left <= edge.column) {
      edge = RightEdge{other.left, 1};
    }
  }
  return edge;
}

// Whether the pixels of two children leave a gap between them: the cells
// then keep one too.
bool apart(const WindowView& left, const WindowView& right) { return left.rect.right < right.rect.left; }

// Controls set apart in the template stay apart on the screen: rounding each
// out to the cells it touches may bring them together, so the left one gives
// up the cells that would touch its neighbour.
int keptApart(const WindowView& parent, const std::vector<CellClip>& areas, size_t index) {
  const CellClip& own = areas[index];
  int right = own.right;
  for (size_t j = 0; j < areas.size(); ++j) {
    const CellClip& other = areas[j];
    if (j == index || !sameRows(own, other) || other.left <= own.left) continue;
    if (apart(parent.children[index], parent.children[j])) right = std::min(right, other.left - 1);
  }
  return right;
}

// A single-line edit two rows high shows its text on the row its label
// beside it takes: labels stand a couple of dialog units below the edit's
// top, so that is the row of a point a quarter row below the edit's top.
CellClip textRowOf(const WindowView& view, const CellClip& area, const CellLayout& layout) {
  if (view.kind != WindowView::Kind::edit || area.height() != 2 || (view.style & ES_MULTILINE) != 0) return area;
  int row = std::clamp(layout.row(view.rect.top + CellLayout::cellHeight / 4), area.top, area.bottom - 1);
  return CellClip{area.left, row, area.right, row + 1};
}

bool isPushButton(const WindowView& view) {
  if (view.kind != WindowView::Kind::button) return false;
  DWORD type = view.style & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool overlapsVertically(const RECT& a, const RECT& b) { return a.top < b.bottom && b.top < a.bottom; }

// A push button right of a single-line edit whose pixels share its rows (a
// "..." button beside its field) shows on the row the edit shows its text on:
// scaled down, the two may round to different rows, and the button would
// seem to belong to the field above or below.
CellClip besideItsField(const WindowView& parent, const std::vector<CellClip>& areas, size_t index,
                        const CellClip& own) {
  const WindowView& view = parent.children[index];
  if (!isPushButton(view)) return own;
  for (size_t j = 0; j < areas.size(); ++j) {
    const WindowView& field = parent.children[j];
    if (field.kind != WindowView::Kind::edit || (field.style & ES_MULTILINE) != 0) continue;
    if (field.rect.left >= view.rect.left || !overlapsVertically(field.rect, view.rect)) continue;
    int row = areas[j].top;
    if (areas[j].height() == 1 && row >= own.top - 1 && row <= own.bottom) return CellClip{own.left, row, own.right, row + 1};
  }
  return own;
}

struct ChildArea {
  CellClip cells;
  int gap = 0;
};

// The cells a control's label takes, without its mnemonic marks.
int labelCells(const WindowView& view, bool prefixes) {
  std::u32string text = Utf8::decode(view.text);
  int cells = DisplayWidth::of(text);
  for (size_t i = 0; prefixes && i + 1 < text.size(); ++i) {
    if (text[i] == U'&') cells -= DisplayWidth::of(text[i++]);
  }
  return cells;
}

bool isOneLineField(const WindowView& view, const CellClip& cells) {
  if (cells.height() != 1) return false;
  if (view.kind == WindowView::Kind::edit) return (view.style & ES_MULTILINE) == 0;
  return view.kind == WindowView::Kind::text && (view.style & SS_TYPEMASK) <= SS_RIGHT;
}

// A label that the grid cannot fit before its field, where a proportional
// font could, takes the cells it lacks (but for its colon) from the start of
// the field rather than lose letters or touch it: the fields that start in that column all
// start later by as much, so that they stay aligned, each keeping at least
// half of its cells. Buttons are no fields: one that starts in the same
// column stays.
void labelsBeforeTheirFields(const WindowView& parent, std::vector<ChildArea>& areas) {
  std::map<int, int> lacking;  // by the column the fields start in
  for (size_t i = 0; i < areas.size(); ++i) {
    const WindowView& label = parent.children[i];
    if (label.kind != WindowView::Kind::text || areas[i].gap == 0) continue;
    int own = areas[i].cells.right - areas[i].gap - areas[i].cells.left;
    // The colon is what a reader misses least (LabelFit): it is not worth a cell of the field.
    bool colon = !label.text.empty() && label.text.back() == ':';
    int wanted = labelCells(label, (label.style & SS_NOPREFIX) == 0) - (colon ? 1 : 0) - own;
    if (wanted > 0) lacking[areas[i].cells.right] = std::max(lacking[areas[i].cells.right], wanted);
  }
  for (auto& [column, cells] : lacking) {
    for (size_t j = 0; j < areas.size(); ++j) {
      const CellClip& field = areas[j].cells;
      if (field.left == column && isOneLineField(parent.children[j], field)) {
        cells = std::min(cells, field.width() - (field.width() + 1) / 2);
      }
    }
  }
  for (size_t i = 0; i < areas.size(); ++i) {
    ChildArea& area = areas[i];
    auto found = lacking.find(area.cells.left);
    if (found != lacking.end() && isOneLineField(parent.children[i], area.cells)) area.cells.left += found->second;
    found = lacking.find(area.cells.right);
    if (found != lacking.end() && area.gap > 0) area.cells.right += found->second;
  }
}

// A push button too narrow for its words between its brackets widens into
// the free cells beside it, keeping one free cell from its neighbours and
// staying within its parent: "[Cancel]", not "[Canc…]".
void buttonsKeepTheirWords(const WindowView& parent, std::vector<ChildArea>& areas, const CellClip& clip) {
  for (size_t i = 0; i < areas.size(); ++i) {
    if (!isPushButton(parent.children[i])) continue;
    CellClip& own = areas[i].cells;
    int lacking = labelCells(parent.children[i], true) + 2 - own.width();
    if (lacking <= 0) continue;
    int leftmost = clip.left;
    int rightmost = clip.right;
    for (size_t j = 0; j < areas.size(); ++j) {
      const CellClip& other = areas[j].cells;
      if (j == i || !sameRows(own, other)) continue;
      if (other.right <= own.left) leftmost = std::max(leftmost, other.right + 1);
      if (other.left >= own.right) rightmost = std::min(rightmost, other.left - 1);
    }
    int roomLeft = std::max(0, own.left - leftmost);
    int roomRight = std::max(0, rightmost - own.right);
    int toLeft = std::min(roomLeft, lacking / 2);
    int toRight = std::min(roomRight, lacking - toLeft);
    toLeft = std::min(roomLeft, lacking - toRight);
    own.left -= toLeft;
    own.right += toRight;
  }
}

// The cells each child draws in. Every control keeps at least one.
std::vector<ChildArea> childAreas(const WindowView& parent, const CellLayout& layout, const CellClip& clip) {
  std::vector<CellClip> cells;
  for (const WindowView& child : parent.children) cells.push_back(CellClip::of(layout, child.rect));
  std::vector<CellClip> rows;
  for (size_t i = 0; i < parent.children.size(); ++i) rows.push_back(textRowOf(parent.children[i], cells[i], layout));
  std::vector<ChildArea> areas;
  for (size_t i = 0; i < parent.children.size(); ++i) {
    const WindowView& child = parent.children[i];
    ChildArea area{besideItsField(parent, rows, i, rows[i]), 0};
    if (growsRight(child, area.cells)) {
      RightEdge edge = freeRightEdge(cells, i, clip);
      area.cells.right = edge.column;
      area.gap = edge.gap;
    } else {
      area.cells.right = keptApart(parent, cells, i);
    }
    area.cells.right = std::max(area.cells.right, area.cells.left + 1);
    areas.push_back(area);
  }
  labelsBeforeTheirFields(parent, areas);
  buttonsKeepTheirWords(parent, areas, clip);
  return areas;
}

struct Drawing {
  RenderedScreen& screen;
  const FirstLines& firstLines;
  HWND topLevel;
  CellLayout layout;
  std::vector<std::pair<CutText, CellClip>> cut;  // this window's, with their cells

  int firstLineOf(HWND text) const {
    auto found = firstLines.find(text);
    return found == firstLines.end() ? 0 : found->second;
  }
};

void drawChildren(Drawing& drawing, const WindowView& parent, const CellClip& clip) {
  std::vector<ChildArea> areas = childAreas(parent, drawing.layout, clip);
  for (size_t i = 0; i < parent.children.size(); ++i) {
    const WindowView& child = parent.children[i];
    TextLines text = ControlPainter::paint(drawing.screen.grid, child, areas[i].cells, clip, areas[i].gap,
                                           drawing.firstLineOf(child.handle));
    if (text.rows > 0 && text.lines > text.rows) {
      CutText cut{child.handle, drawing.topLevel, text.lines, text.first, text.rows, false};
      drawing.cut.emplace_back(cut, areas[i].cells);
    }
    drawing.screen.windows.push_back(
        DrawnWindow{child.handle, drawing.topLevel, child.clientOrigin, child.enabled, drawing.layout});
    drawChildren(drawing, child, areas[i].cells.within(clip));
  }
}

// The focused control among a window's descendants, or null.
const WindowView* focusedIn(const WindowView& view) {
  for (const WindowView& child : view.children) {
    if (child.focused) return &child;
    if (const WindowView* inner = focusedIn(child)) return inner;
  }
  return nullptr;
}

bool leavesScrollKeys(const WindowView& topLevel) {
  const WindowView* focus = focusedIn(topLevel);
  return focus == nullptr || isPushButton(*focus);
}

// A text cut short shows "▲" on the frame beside its first row when lines
// are above it, "▼" beside its last when lines follow, and the frame's
// bottom says so in words.
void markCut(CellGrid& grid, const Box& box, const CutText& cut, const CellClip& cells, HWND window) {
  int lastRow = cells.top + cut.rows - 1;
  if (cut.moreAbove()) grid.put(box.right, cells.top, U'\u25B2', Cell::bold, window);
  if (cut.moreBelow()) grid.put(box.right, lastRow, U'\u25BC', Cell::bold, window);
  std::u32string words = cut.moreBelow() ? (cut.moreAbove() ? U" \u25B2\u25BC more " : U" \u25BC more ")
                                         : U" \u25B2 more ";
  int column = box.left + 2;
  for (char32_t c : words) {
    if (column >= box.right - 1) break;
    grid.put(column++, box.bottom, c, Cell::bold, window);
  }
}

void drawTopLevel(RenderedScreen& screen, const WindowView& view, int columns, int rows, const FirstLines& firstLines) {
  CellLayout layout = CellLayout::fit(view.rect, columns, rows);
  Box box{layout.left() - 1, layout.top() - 1, layout.right(), layout.bottom()};
  fill(screen.grid, box, view.handle);
  caption(screen.grid, view, box);
  screen.windows.push_back(DrawnWindow{view.handle, view.handle, view.clientOrigin, view.enabled, layout});
  Drawing drawing{screen, firstLines, view.handle, layout, {}};
  drawChildren(drawing, view, CellClip{layout.left(), layout.top(), layout.right(), layout.bottom()});
  for (auto& [cut, cells] : drawing.cut) {
    cut.keysFree = leavesScrollKeys(view);
    markCut(screen.grid, box, cut, cells, view.handle);
    screen.cutTexts.push_back(cut);
  }
}

}  // namespace

const DrawnWindow* RenderedScreen::find(HWND window) const {
  // The last drawn is the one on top, should a handle appear twice.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (it->window == window) return &*it;
  }
  return nullptr;
}

const CutText* RenderedScreen::cutTextOf(HWND topLevel) const {
  for (const CutText& cut : cutTexts) {
    if (cut.topLevel == topLevel) return &cut;
  }
  return nullptr;
}

RenderedScreen CellRenderer::render(const ScreenSnapshot& snapshot, int columns, int rows, const FirstLines& firstLines) {
  RenderedScreen screen{CellGrid(columns, rows), {}, {}};
  for (const WindowView& view : snapshot.windows) drawTopLevel(screen, view, columns, rows, firstLines);
  // A caret that another window has since covered does not show through it.
  CellGrid& grid = screen.grid;
  if (grid.hasCursor && (!grid.contains(grid.cursorColumn, grid.cursorRow) ||
                         grid.at(grid.cursorColumn, grid.cursorRow).window != grid.cursorOwner)) {
    grid.hasCursor = false;
  }
  return screen;
}

}  // namespace win32posix
