// "Edit" / "Find" (Ctrl+F): the search field beside the toolbar and the list of what it
// finds in every page, shown in place of the notebook while the field holds a text. Enter
// or a double click opens a record in its page; Escape, or an emptied field, gives the
// notebook back as it was. An object window owns both and hears their notifications.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "document/record_fields.h"
#include "main_window.h"
#include "resources/command_ids.h"
#include "views/page_manager.h"
#include "views/record_search.h"

namespace tn {
namespace {

constexpr char kFindClass[] = "tnpad.Find";
constexpr ULONG WM_FINDMORE = WM_USER + 1;  // mp1: the search the next results belong to
// Shown at once, so that the list answers each key at once; the rest follow in chunks.
constexpr std::size_t kFirstResults = 200;
constexpr std::size_t kMoreResults = 2000;

// One line of the result list: copies of the record's texts and where the record lives.
struct ResultRecord {
  RECORDCORE core;  // pszIcon: the description
  PSZ Page;
  PSZ User;
  PSZ Url;
  PSZ SerialNumber;
  PSZ Memo;
  KeyRecord* Source;
  ULONG PageId;
};
constexpr ULONG kResultExtraBytes = sizeof(ResultRecord) - sizeof(RECORDCORE);

struct FindState {
  HWND frame = NULLHANDLE;
  HWND field = NULLHANDLE;
  HWND results = NULLHANDLE;
  PFNWP fieldProc = nullptr;
  PFNWP resultsProc = nullptr;
  RecordSearch search;
  std::vector<RecordSearch::Hit> hits;
  std::size_t shown = 0;
  ULONG generation = 0;  // which search the posted WM_FINDMORE belong to
  bool searching = false;
  bool quiet = false;  // the program itself is changing the field's text
  // The notebook as the search found it.
  ULONG topPage = 0;
  std::vector<std::pair<ULONG, KeyRecord*>> selections;
};

HWND g_findWindow = NULLHANDLE;

FindState* State() {
  return g_findWindow ? static_cast<FindState*>(WinQueryWindowPtr(g_findWindow, QWL_USER)) : nullptr;
}

// The record, when it is still in that page.
KeyRecord* StillThere(ULONG pageId, KeyRecord* record, ContainerClass** pageOut = nullptr) {
  ContainerClass* page = PageManager ? PageManager->FindPage(pageId) : nullptr;
  if (!page || !record) return nullptr;
  const std::vector<KeyRecord*> records = page->Records();
  if (std::find(records.begin(), records.end(), record) == records.end()) return nullptr;
  if (pageOut) *pageOut = page;
  return record;
}

std::vector<ResultRecord*> Results(HWND list) {
  std::vector<ResultRecord*> out;
  auto next = [list](PRECORDCORE r, USHORT cmd) {
    return static_cast<PRECORDCORE>(WinSendMsg(list, CM_QUERYRECORD, MPFROMP(r), MPFROM2SHORT(cmd, CMA_ITEMORDER)));
  };
  for (PRECORDCORE r = next(nullptr, CMA_FIRST); r; r = next(r, CMA_NEXT))
    out.push_back(reinterpret_cast<ResultRecord*>(r));
  return out;
}

void ClearResults(FindState& st) {
  for (ResultRecord* r : Results(st.results)) {
    for (PSZ* text : {&r->core.pszIcon, &r->Page, &r->User, &r->Url, &r->SerialNumber, &r->Memo}) {
      ReleaseText(*text);
      *text = nullptr;
    }
  }
  WinSendMsg(st.results, CM_REMOVERECORD, nullptr, MPFROM2SHORT(0, CMA_FREE | CMA_INVALIDATE));
}

void FollowCursor(const ResultRecord* result);

// The next count hits go into the list, in one insertion.
void ShowMore(FindState& st, std::size_t count) {
  count = std::min(count, st.hits.size() - st.shown);
  if (count == 0) return;
  auto* chain = static_cast<PRECORDCORE>(
      WinSendMsg(st.results, CM_ALLOCRECORD, MPFROMLONG(kResultExtraBytes), MPFROMSHORT(count)));
  if (!chain) return;
  PRECORDCORE r = chain;
  for (std::size_t i = 0; i < count && r; ++i, r = r->preccNextRecord) {
    const RecordSearch::Hit& hit = st.hits[st.shown + i];
    const ContainerClass& page = *PageManager->Pages[hit.page];
    auto* line = reinterpret_cast<ResultRecord*>(r);
    line->core.pszIcon = CopyText(nullptr, hit.record->core.pszIcon);
    line->Page = CopyText(nullptr, page.PageName.c_str());
    line->User = CopyText(nullptr, hit.record->User);
    line->Url = CopyText(nullptr, hit.record->Url);
    line->SerialNumber = CopyText(nullptr, hit.record->SerialNumber);
    line->Memo = CopyText(nullptr, hit.record->Memo);
    line->Source = hit.record;
    line->PageId = page.PageId;
  }
  RECORDINSERT insert{sizeof insert, reinterpret_cast<PRECORDCORE>(CMA_END), nullptr, TRUE, CMA_TOP,
                      static_cast<ULONG>(count)};
  WinSendMsg(st.results, CM_INSERTRECORD, MPFROMP(chain), MPFROMP(&insert));
  if (st.shown == 0) {
    WinSendMsg(st.results, CM_SETRECORDEMPHASIS, MPFROMP(chain), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
    FollowCursor(reinterpret_cast<const ResultRecord*>(chain));
  }
  st.shown += count;
  if (st.shown < st.hits.size()) WinPostMsg(g_findWindow, WM_FINDMORE, MPFROMLONG(st.generation), nullptr);
}

std::string FieldText(HWND field) {
  std::string text(static_cast<std::size_t>(WinQueryWindowTextLength(field)) + 1, '\0');
  text.resize(static_cast<std::size_t>(WinQueryWindowText(field, static_cast<LONG>(text.size()), text.data())));
  return text;
}

void RunSearch(FindState& st) {
  if (!PageManager) return;
  ++st.generation;
  ClearResults(st);
  if (!st.search.Built()) st.search.Build(PageManager->Pages);
  const std::string text = FieldText(st.field);
  st.hits = st.search.Find(text);
  st.shown = 0;
  ShowMore(st, kFirstResults);
}

void Relayout(FindState& st) { WinSendMsg(st.frame, WM_UPDATEFRAME, nullptr, nullptr); }

void BeginSearch(FindState& st) {
  st.topPage = PageManager->CurrentPage() ? PageManager->CurrentPage()->PageId : 0;
  st.selections.clear();
  for (const auto& page : PageManager->Pages) st.selections.emplace_back(page->PageId, page->SelectedRecord());
  st.searching = true;
  Relayout(st);
}

void SelectInPage(ContainerClass& page, KeyRecord* record) {
  WinSendMsg(page.CnrWindow, CM_SETRECORDEMPHASIS, MPFROMP(record->Core()),
             MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
}

// The list goes; with restore the notebook shows the page and the selections it had.
void EndSearch(FindState& st, bool restore) {
  if (!st.searching) return;
  st.searching = false;
  ++st.generation;
  ClearResults(st);
  st.hits.clear();
  st.search.Clear();
  st.quiet = true;
  WinSetWindowText(st.field, "");
  st.quiet = false;
  Relayout(st);
  if (!restore) return;
  for (const auto& [pageId, record] : st.selections) {
    ContainerClass* page = nullptr;
    if (StillThere(pageId, record, &page)) SelectInPage(*page, record);
  }
  if (PageManager->FindPage(st.topPage))
    WinSendMsg(PageManager->Notebook, BKM_TURNTOPAGE, MPFROMLONG(st.topPage), nullptr);
  FocusRecords();
}

ResultRecord* CursoredResult(const FindState& st) {
  auto* r = static_cast<PRECORDCORE>(
      WinSendMsg(st.results, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_SELECTED)));
  return reinterpret_cast<ResultRecord*>(r);
}

// The result's record comes to the front in its page, selected and cursored.
void OpenResult(FindState& st, const ResultRecord* result) {
  if (!result) return;
  const ULONG pageId = result->PageId;
  KeyRecord* source = result->Source;
  EndSearch(st, false);
  ContainerClass* page = nullptr;
  if (StillThere(pageId, source, &page)) {
    WinSendMsg(PageManager->Notebook, BKM_TURNTOPAGE, MPFROMLONG(pageId), nullptr);
    SelectInPage(*page, source);
  }
  FocusRecords();
}

// The record under the list's cursor is the selected one of its page, behind the list,
// so that the record commands (copy, open the URL, configure, delete) act on it.
void FollowCursor(const ResultRecord* result) {
  ContainerClass* page = nullptr;
  if (!result || !StillThere(result->PageId, result->Source, &page)) return;
  WinSendMsg(PageManager->Notebook, BKM_TURNTOPAGE, MPFROMLONG(result->PageId), nullptr);
  SelectInPage(*page, result->Source);
}

bool KeyDown(MPARAM mp1, USHORT& vk, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  vk = SHORT2FROMMP(mp2);
  return !(flags & KC_KEYUP) && (flags & KC_VIRTUALKEY);
}

MRESULT EXPENTRY SearchFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  FindState* st = State();
  if (!st) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  USHORT vk = 0;
  if (msg == WM_CHAR && KeyDown(mp1, vk, mp2) && st->searching) {
    switch (vk) {
      case VK_ESC: EndSearch(*st, true); return MRFROMLONG(TRUE);
      case VK_NEWLINE:
      case VK_ENTER: OpenResult(*st, CursoredResult(*st)); return MRFROMLONG(TRUE);
      case VK_DOWN:
        if (st->shown) WinSetFocus(HWND_DESKTOP, st->results);
        return MRFROMLONG(TRUE);
      default: break;
    }
  }
  // The records are read as they are when the search starts, before the first key.
  if (msg == WM_SETFOCUS && SHORT1FROMMP(mp2) && !st->searching && PageManager)
    st->search.Build(PageManager->Pages);
  return st->fieldProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY ResultListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  FindState* st = State();
  if (!st) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  USHORT vk = 0;
  if (msg == WM_CHAR && KeyDown(mp1, vk, mp2) && vk == VK_ESC) {
    EndSearch(*st, true);
    return MRFROMLONG(TRUE);
  }
  return st->resultsProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY FindProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  FindState* st = static_cast<FindState*>(WinQueryWindowPtr(hwnd, QWL_USER));
  switch (msg) {
    case WM_CONTROL: {
      if (!st) return nullptr;
      const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
      if (id == ids::SearchField && code == EN_CHANGE && !st->quiet) {
        if (FieldText(st->field).empty()) {
          EndSearch(*st, true);
          WinSetFocus(HWND_DESKTOP, st->field);
        } else {
          if (!st->searching) BeginSearch(*st);
          RunSearch(*st);
        }
      } else if (id == ids::ResultList && code == CN_ENTER) {
        const auto* note = static_cast<const NOTIFYRECORDENTER*>(PVOIDFROMMP(mp2));
        if (note) OpenResult(*st, reinterpret_cast<const ResultRecord*>(note->pRecord));
      } else if (id == ids::ResultList && code == CN_EMPHASIS) {
        const auto* note = static_cast<const NOTIFYRECORDEMPHASIS*>(PVOIDFROMMP(mp2));
        if (note && note->pRecord && (note->pRecord->flRecordAttr & CRA_SELECTED))
          FollowCursor(reinterpret_cast<const ResultRecord*>(note->pRecord));
      }
      return nullptr;
    }
    case WM_FINDMORE:
      if (st && st->searching && LONGFROMMP(mp1) == st->generation) ShowMore(*st, kMoreResults);
      return nullptr;
    case WM_DESTROY:
      if (st) {
        ClearResults(*st);
        delete st;
        WinSetWindowPtr(hwnd, QWL_USER, nullptr);
      }
      if (g_findWindow == hwnd) g_findWindow = NULLHANDLE;
      return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The result list: the page, then the record's texts but its password, none editable.
void SetupResultColumns(HWND list) {
  struct Column {
    const char* title;
    ULONG offset;
  };
  static const Column columns[] = {
      {"Page", offsetof(ResultRecord, Page)},
      {"Description", offsetof(ResultRecord, core) + offsetof(RECORDCORE, pszIcon)},
      {"User", offsetof(ResultRecord, User)},
      {"URL", offsetof(ResultRecord, Url)},
      {"Serial Number", offsetof(ResultRecord, SerialNumber)},
      {"Memo", offsetof(ResultRecord, Memo)},
  };
  constexpr USHORT count = sizeof columns / sizeof columns[0];
  auto* first = static_cast<PFIELDINFO>(WinSendMsg(list, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(count), nullptr));
  PFIELDINFO f = first;
  for (const Column& c : columns) {
    if (!f) return;
    f->flData = CFA_STRING | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT | CFA_FIREADONLY;
    f->flTitle = CFA_STRING | CFA_LEFT | CFA_FITITLEREADONLY;
    f->pTitleData = const_cast<char*>(c.title);
    f->offStruct = c.offset;
    f = f->pNextFieldInfo;
  }
  FIELDINFOINSERT insert{sizeof insert, reinterpret_cast<PFIELDINFO>(CMA_FIRST), TRUE, count};
  WinSendMsg(list, CM_INSERTDETAILFIELDINFO, MPFROMP(first), MPFROMP(&insert));
  CNRINFO info{};
  info.cb = sizeof info;
  info.flWindowAttr = CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES;
  WinSendMsg(list, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR));
}

}  // namespace

void CreateFindWindows(HWND frame) {
  const HAB hab = WinQueryAnchorBlock(frame);
  if (!WinRegisterClass(hab, kFindClass, FindProc, 0, sizeof(void*))) return;
  g_findWindow = WinCreateWindow(HWND_OBJECT, kFindClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0, nullptr,
                                 nullptr);
  if (!g_findWindow) return;
  auto* st = new FindState;
  st->frame = frame;
  WinSetWindowPtr(g_findWindow, QWL_USER, st);
  st->field = WinCreateWindow(frame, WC_ENTRYFIELD, "", WS_VISIBLE | ES_MARGIN | ES_AUTOSCROLL, 0, 0, 0, 0,
                              g_findWindow, HWND_TOP, ids::SearchField, nullptr, nullptr);
  st->results = WinCreateWindow(frame, WC_CONTAINER, "", CCS_SINGLESEL | CCS_READONLY, 0, 0, 0, 0, g_findWindow,
                                HWND_TOP, ids::ResultList, nullptr, nullptr);
  if (!st->field || !st->results) return;
  WinSendMsg(st->field, EM_SETTEXTLIMIT, MPFROMSHORT(256), nullptr);
  WinSendMsg(st->field, EM_SETHINTTEXT, MPFROMP("Find in all pages (Ctrl+F)"), nullptr);
  SetupResultColumns(st->results);
  st->fieldProc = WinSubclassWindow(st->field, SearchFieldProc);
  st->resultsProc = WinSubclassWindow(st->results, ResultListProc);
  AttachFindLayout(frame);
}

void DestroyFindWindows() {
  if (g_findWindow) WinDestroyWindow(g_findWindow);
}

HWND SearchFieldWindow() {
  const FindState* st = State();
  return st ? st->field : NULLHANDLE;
}
HWND ResultListWindow() {
  const FindState* st = State();
  return st ? st->results : NULLHANDLE;
}
bool Searching() {
  const FindState* st = State();
  return st && st->searching;
}

bool FindCommand(USHORT id) {
  if (id != ids::Find) return false;
  if (const FindState* st = State()) {
    WinSetFocus(HWND_DESKTOP, st->field);
    WinSendMsg(st->field, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), nullptr);
  }
  return true;
}

void EndFind() {
  if (FindState* st = State()) EndSearch(*st, false);
}

void FindBeforeCommand() {
  // The chunks still to come were found among records the command may take away.
  if (FindState* st = State()) ++st->generation;
}

void FindAfterCommand() {
  FindState* st = State();
  if (!st) return;
  // The index read the records before the command; the next key reads them anew.
  if (!st->searching) {
    st->search.Clear();
    return;
  }
  st->search.Build(PageManager->Pages);
  RunSearch(*st);
  // A command that gave the records the focus gave it to the hidden notebook.
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  if (focus != st->field && focus != st->results) WinSetFocus(HWND_DESKTOP, st->results);
}

}  // namespace tn
