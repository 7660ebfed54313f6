// Creating toolbars, attaching them to cells, and their natural size.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include "kit_internal.h"

namespace {

POINTL BorderOf(HWND frame) {
  POINTL border{0, 0};
  WinSendMsg(frame, WM_QUERYBORDERSIZE, MPFROMP(&border), nullptr);
  return border;
}

// A row adds the widths behind the grip and takes the tallest entry; a column the other way.
SIZEL NaturalSize(HWND frame, const ToolbarData& tb) {
  // A row of a 24 x 22 button, a 7 x 7 separator and another such button, with a border of 1, is 8
  // + 24 + 7 + 24 + 2 = 65 wide and 22 + 2 = 24 high. As a column it is 26 wide and 8 + 22 + 7 +
  // 22 + 2 = 61 high.
  const bool column = tb.flags & TB_VERTICAL;
  SIZEL size{column ? 0 : kit::kGrip, column ? kit::kGrip : 0};
  for (HWND entry : tb.buttons) {
    SWP swp{};
    // An entry that could not be created is 0; FormatToolbar skips it too, so size and layout
    // agree.
    if (!entry || !WinQueryWindowPos(entry, &swp)) continue;
    if (column) {
      size.cy += swp.cy;
      size.cx = std::max(size.cx, swp.cx);
    } else {
      size.cx += swp.cx;
      size.cy = std::max(size.cy, swp.cy);
    }
  }
  POINTL border = BorderOf(frame);
  size.cx += 2 * border.x;
  size.cy += 2 * border.y;
  return size;
}

// "#n", or "#n\t" and the text to show under bitmap n.
std::string ButtonText(ULONG id, bool texts) {
  std::string text = "#" + std::to_string(id);
  char under[64] = "";
  if (texts && WinLoadString(kit::Anchor(), NULLHANDLE, TBSTR_TEXT + id, sizeof under, under) > 0)
    text += std::string("\t") + under;
  return text;
}

HWND CreateEntry(HWND frame, HWND owner, ULONG id, bool texts, ButtonHintData& hint) {
  if (id == TBID_SEPARATOR)
    return WinCreateWindow(frame, "Uni.Tb.Separator", "", 0, 0, 0, kit::kSeparator, kit::kSeparator, frame,
                           HWND_TOP, TBID_SEPARATOR, nullptr, nullptr);
  // "#n" names bitmap resource n as the button's image; size -1 lets the button take its size.
  const std::string text = ButtonText(id, texts);
  HWND button = WinCreateWindow(frame, WC_BUTTON, text.c_str(),
                                BS_PUSHBUTTON | BS_BITMAP | BS_NOPOINTERFOCUS | BS_AUTOSIZE, -1, -1, -1, -1,
                                owner, HWND_TOP, id, nullptr, nullptr);
  if (button) {
    WinSetWindowPtr(button, QWL_USER, &hint);
    hint.previous = WinSubclassWindow(button, HintButtonProc);
  }
  return button;
}

}  // namespace

HWND CreateToolbar(HWND owner, HWND parent, const ToolbarDef* def) {
  if (!def) return 0;
  ULONG count = 0;
  if (def->buttons)
    while (def->buttons[count]) ++count;
  std::unique_ptr<ToolbarData> tb;
  try {
    tb.reset(new ToolbarData{});
    tb->buttons.assign(count, 0);
    tb->hints.assign(count, ButtonHintData{});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  tb->count = count;
  tb->hintsOn = def->flags & TB_HINTS;
  tb->flags = def->flags & 0xFF;
  if (tb->flags & (TB_TOP | TB_BOTTOM)) tb->flags &= ~TB_VERTICAL;
  tb->home = parent;
  const bool floating = kit::Floating(tb->flags);
  if (floating) parent = HWND_DESKTOP;

  ULONG fcf = (floating ? FCF_DLGBORDER : FCF_BORDER) | FCF_NOBYTEALIGN;
  HWND frame = WinCreateStdWindow(parent, WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_PARENTCLIP, &fcf,
                                  "Uni.Tb.Client", "", 0, NULLHANDLE, def->id, nullptr);
  if (!frame) return 0;
  // Floating, it stays above the frame it belongs to.
  WinSetOwner(frame, tb->home);
  // Its buttons, grip and separators take no focus from where the user works.
  PmSetClickFocus(frame, FALSE);
  const bool texts = def->flags & TB_TEXTS;
  for (ULONG i = 0; i < count; ++i)
    tb->buttons[i] = CreateEntry(frame, owner, def->buttons[i], texts, tb->hints[i]);
  SIZEL size = NaturalSize(frame, *tb);

  ToolbarData* data = tb.release();
  kit::RememberToolbar(frame, data);
  data->previous = WinSubclassWindow(frame, ToolbarFrameProc);

  SWP at{};
  WinQueryWindowPos(owner, &at);
  WinSetWindowPos(frame, 0, at.x + 4, at.y + 4, size.cx, size.cy, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  return frame;
}

void AttachToolbar(HWND cellFrame, const ToolbarDef* def) {
  CellData* cell = cellFrame ? kit::CellDataOf(cellFrame) : nullptr;
  if (!cell) return;
  HWND toolbar = CreateToolbar(cellFrame, cellFrame, def);
  if (!toolbar) return;
  auto* entry = new (std::nothrow) ToolbarEntry{toolbar, cell->toolbars};
  if (!entry) return;  // left unattached: neither laid out nor kept above the cell
  // New entries go to the head of the list, and PlaceToolbars starts there, so the latest toolbar
  // on an edge lies outermost.
  cell->toolbars = entry;
  WinSendMsg(cellFrame, WM_UPDATEFRAME, nullptr, nullptr);
}

// With a null size the frame itself is resized to its natural size. For an unknown window size is
// left untouched, so callers should initialize it, as PlaceToolbars does.
void QueryToolbarSize(PSIZEL size, HWND toolbarFrame) {
  ToolbarData* tb = kit::ToolbarDataOf(toolbarFrame);
  if (!tb) return;
  SIZEL natural = NaturalSize(toolbarFrame, *tb);
  if (size)
    *size = natural;
  else
    WinSetWindowPos(toolbarFrame, 0, 0, 0, natural.cx, natural.cy, SWP_SIZE);
}

void SetToolbarTexts(HWND toolbarFrame, bool on) {
  ToolbarData* tb = kit::ToolbarDataOf(toolbarFrame);
  if (!tb || static_cast<bool>(tb->flags & TB_TEXTS) == on) return;
  tb->flags = on ? tb->flags | TB_TEXTS : tb->flags & ~TB_TEXTS;
  for (HWND button : tb->buttons) {
    const ULONG id = button ? WinQueryWindowUShort(button, QWS_ID) : TBID_SEPARATOR;
    if (id != TBID_SEPARATOR) WinSetWindowText(button, ButtonText(id, on).c_str());
  }
  QueryToolbarSize(nullptr, toolbarFrame);
  WinSendMsg(toolbarFrame, WM_UPDATEFRAME, nullptr, nullptr);
  if (tb->home) WinSendMsg(tb->home, WM_UPDATEFRAME, nullptr, nullptr);
}
