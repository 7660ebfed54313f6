// The page manager: pages made, filled from a key ring, found and destroyed.
#include "views/page_manager.h"

#include "storage/schema.h"
#include "views/page_client.h"

namespace tn {

// Keeps the list of page views in step with the notebook's own pages: each entry in Pages holds
// the identifier its notebook page was given, and the page on top is found through it. Loading
// reads a file into Document, fills LastPage from one Page element at a time, adds a blank page
// before each further one and then frees the tree. Page menu items go by position in Pages, so
// deleting the current page takes them down first and builds them again afterwards.
TnPageManegerClass* PageManager = nullptr;

namespace {

constexpr USHORT kPageStyle = BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE;

ULONG QueryPageId(HWND notebook, ULONG reference, USHORT position) {
  return LONGFROMMR(
      WinSendMsg(notebook, BKM_QUERYPAGEID, MPFROMLONG(reference), MPFROM2SHORT(position, BKA_MAJOR)));
}

}  // namespace

TnPageManegerClass::TnPageManegerClass(HWND notebook) : Notebook(notebook) {}

TnPageManegerClass::~TnPageManegerClass() {
  while (!Pages.empty()) DestroyPage(Pages.size() - 1);
  if (PopupMenu) WinDestroyWindow(PopupMenu);
  if (PageManager == this) PageManager = nullptr;
}

ContainerClass* TnPageManegerClass::AddBlankPage(const CellDef& pageTemplate, std::size_t position) {
  const bool last = position >= Pages.size();
  const ULONG pageId = LONGFROMMR(WinSendMsg(Notebook, BKM_INSERTPAGE,
                                             MPFROMLONG(last ? 0 : Pages[position]->PageId),
                                             MPFROM2SHORT(kPageStyle, last ? BKA_LAST : BKA_PREV)));
  if (!pageId) return nullptr;
  CellDef definition = pageTemplate;
  // No owner: the cell frame then owns the container, and hands its notifications to
  // its own client, this page's client window, whichever page is on top.
  HWND cell = CreateCell(NULLHANDLE, Notebook, &definition);
  HWND cnr = cell ? FindWindowById(cell, RecordContainerId) : NULLHANDLE;
  if (!cnr) {
    if (cell) WinDestroyWindow(cell);
    WinSendMsg(Notebook, BKM_DELETEPAGE, MPFROMLONG(pageId), MPFROMSHORT(BKA_SINGLE));
    return nullptr;
  }
  auto page = std::make_unique<ContainerClass>(&Document, cnr);
  page->PageId = pageId;
  page->PageName = "Blank";
  page->PageInfo = "Blank";
  WinSendMsg(Notebook, BKM_SETTABTEXT, MPFROMLONG(pageId), MPFROMP(page->PageName.c_str()));
  WinSendMsg(Notebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(pageId), MPFROMP(page->PageInfo.c_str()));
  FieldCount = Document.FieldCount();
  page->SetView(NewPageView);
  LastPage = page.get();
  if (last) {
    Pages.push_back(std::move(page));
    WinSendMsg(Notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pageId), MPFROMHWND(cell));
    AddPageMenuEntries(Pages.size() - 1);
  } else {
    // The page items are numbered by position: all of them move.
    RemovePageMenuEntries();
    Pages.insert(Pages.begin() + static_cast<std::ptrdiff_t>(position), std::move(page));
    WinSendMsg(Notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pageId), MPFROMHWND(cell));
    RebuildPageMenuEntries();
  }
  PageClientTemplate = pageTemplate;
  return LastPage;
}

TDOMNode* TnPageManegerClass::FillPageFromElement(TDOMElement* pageElement) {
  if (!pageElement || !LastPage) return nullptr;
  ContainerClass& page = *LastPage;
  page.FillContainer(pageElement, Document.CountItems(pageElement));
  page.PageName = pageElement->GetAttribute(schema::AttrName);
  WinSendMsg(Notebook, BKM_SETTABTEXT, MPFROMLONG(page.PageId), MPFROMP(page.PageName.c_str()));
  page.PageInfo = pageElement->GetAttribute(schema::AttrInfo);
  const std::string& status = page.PageInfo.empty() ? page.PageName : page.PageInfo;
  WinSendMsg(Notebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(page.PageId), MPFROMP(status.c_str()));
  page.SetupDetailView();
  FieldCount = Document.FieldCount();
  page.SetView(NewPageView);
  const std::ptrdiff_t position = PagePosition(&page);
  if (position >= 0) SetPageMenuText(page.PageName, static_cast<std::size_t>(position));
  return pageElement->NextSibling();
}

bool TnPageManegerClass::LoadPages(const CellDef& pageTemplate, const std::string& fileName) {
  if (!Document.Load(fileName)) return false;
  SetFileName(fileName);
  FillPagesFromTree(pageTemplate);
  return true;
}

void TnPageManegerClass::AddPagesFromTree(const CellDef& pageTemplate, std::unique_ptr<TXMLDocument> tree) {
  Document.Tree = std::move(tree);
  FillPagesFromTree(pageTemplate);
}

void TnPageManegerClass::FillPagesFromTree(const CellDef& pageTemplate) {
  // The page to be filled is the last one: a blank page comes first when that one holds
  // records already, so that a file's page is never mixed into a page of the user's.
  if (!LastPage || LastPage->Populated) AddBlankPage(pageTemplate);
  TDOMNode* node = Document.FirstPage();
  while (node) {
    // A node after a Page that is no Page (the program never writes one) is passed over.
    if (node->NodeType() != ELEMENT_NODE || node->NodeName() != schema::Page) {
      node = node->NextSibling();
      continue;
    }
    TDOMNode* next = FillPageFromElement(static_cast<TDOMElement*>(node));
    while (next && (next->NodeType() != ELEMENT_NODE || next->NodeName() != schema::Page))
      next = next->NextSibling();
    if (next) AddBlankPage(pageTemplate);
    node = next;
  }
  Document.FreeTree();
  NoteExpiringRecords();
}

// The loading is shared with key ring files, so the flag is turned off around it and put back on
// success, failure and exception alike.
bool TnPageManegerClass::ImportPages(const CellDef& pageTemplate, const std::string& fileName) {
  const bool encrypted = Document.Encrypted;
  Document.Encrypted = false;
  bool loaded = false;
  try {
    loaded = LoadPages(pageTemplate, fileName);
  } catch (...) {
    Document.Encrypted = encrypted;
    throw;
  }
  Document.Encrypted = encrypted;
  return loaded;
}

void TnPageManegerClass::DestroyPage(std::size_t position) {
  ContainerClass* page = Pages[position].get();
  // Asked before the page is deleted, since afterwards the notebook can no longer tell which
  // window it had.
  HWND cell = HWNDFROMMP(WinSendMsg(Notebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(page->PageId), nullptr));
  WinSendMsg(Notebook, BKM_DELETEPAGE, MPFROMLONG(page->PageId), MPFROMSHORT(BKA_SINGLE));
  // The view first: it wipes its records' texts while the container still holds them.
  std::unique_ptr<ContainerClass> gone = std::move(Pages[position]);
  Pages.erase(Pages.begin() + static_cast<std::ptrdiff_t>(position));
  gone.reset();
  if (cell) WinDestroyWindow(cell);
  // Loading fills LastPage, so it must not be left pointing at the destroyed view.
  if (LastPage == page) LastPage = Pages.empty() ? nullptr : Pages.back().get();
}

void TnPageManegerClass::DeleteCurrentPage() {
  RemovePageMenuEntries();
  const ULONG top = QueryPageId(Notebook, 0, BKA_TOP);
  ContainerClass* page = FindPage(top);
  if (page) {
    if (Pages.size() == 1) {
      // The replacement is made before the old page goes; if it cannot be made, the count stays at
      // 1 and the old page is kept. Adding it also adds its menu items, hence the second removal.
      AddBlankPage(PageClientTemplate);
      RemovePageMenuEntries();
    }
    const std::ptrdiff_t position = PagePosition(page);
    if (Pages.size() > 1 && position >= 0) DestroyPage(static_cast<std::size_t>(position));
  }
  RebuildPageMenuEntries();
}

void TnPageManegerClass::CloseAllPages() {
  // What was deleted belongs to the key ring that goes.
  Deleted.Clear();
  UpdateUndoItem();
  for (auto& page : Pages) page->Populated = false;
  for (std::size_t n = Pages.size(); n > 0; --n) DeleteCurrentPage();
}

ContainerClass* TnPageManegerClass::CurrentPage() const {
  return FindPage(QueryPageId(Notebook, 0, BKA_TOP));
}

ContainerClass* TnPageManegerClass::FindPage(ULONG pageId) const {
  for (const auto& page : Pages)
    if (page->PageId == pageId) return page.get();
  return nullptr;
}

std::ptrdiff_t TnPageManegerClass::PagePosition(const ContainerClass* page) const {
  for (std::size_t i = 0; i < Pages.size(); ++i)
    if (Pages[i].get() == page) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

bool TnPageManegerClass::AnyPagePopulated() const {
  for (const auto& page : Pages)
    if (page->Populated) return true;
  return false;
}

bool TnPageManegerClass::SaveIfPopulated() { return AnyPagePopulated() && Document.Save(); }

}  // namespace tn
