#pragma once
// The page manager: the key ring document, the notebook of pages and their views, and the
// page items of the "~CopyTo" and "~MoveTo" submenus of the frame's menu. There is one in
// the program, reached through PageManager, which the shell sets at start-up; a test may
// build its own on a notebook of its own and point PageManager at it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/xml_doc.h"
#include "kit/cells.h"
#include "pm/pm.h"
#include "views/container_view.h"
#include "views/undo_list.h"

namespace tn {

class TnPageManegerClass {
 public:
  // Create: the notebook the pages go into; no pages yet.
  explicit TnPageManegerClass(HWND notebook);
  // Destroys every page, its records' texts wiped, and the last pop-up menu.
  ~TnPageManegerClass();
  TnPageManegerClass(const TnPageManegerClass&) = delete;
  TnPageManegerClass& operator=(const TnPageManegerClass&) = delete;

  TnXMLDocClass Document;
  HWND Notebook;
  HWND Frame = NULLHANDLE;      // the main frame: its menu holds the page items; commands go to it
  HWND PopupMenu = NULLHANDLE;  // the records' pop-up menu last loaded; the next replaces it
  std::vector<std::unique_ptr<ContainerClass>> Pages;  // notebook order
  std::int32_t FieldCount = 0;
  CellDef PageClientTemplate{};        // the definition the last page's cell was made from
  ContainerClass* LastPage = nullptr;  // the page made most recently
  HAB AnchorBlock = NULLHANDLE;
  ULONG NewPageView = CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES;  // the view a page starts in

  // Appends a page "Blank" made from the page cell definition (or puts it at position in
  // the notebook); the new page view, or none when its windows could not be made.
  ContainerClass* AddBlankPage(const CellDef& pageTemplate, std::size_t position = SIZE_MAX);
  // Fills LastPage from a Page element; the node after it, or none.
  TDOMNode* FillPageFromElement(TDOMElement* pageElement);
  // Loads a key ring file (plain or encrypted by the document) into pages; false, and
  // nothing changed, when it cannot be loaded.
  bool LoadPages(const CellDef& pageTemplate, const std::string& fileName);
  // As LoadPages, the file always read as plain XML; its pages are added.
  bool ImportPages(const CellDef& pageTemplate, const std::string& fileName);
  // The pages of a key ring tree made elsewhere (an import of another program's file)
  // added as ImportPages adds a file's; the key ring keeps its name.
  void AddPagesFromTree(const CellDef& pageTemplate, std::unique_ptr<TXMLDocument> tree);
  // Destroys the page on top with its records; the only page is replaced by a blank one.
  void DeleteCurrentPage();
  // Destroys every page; one blank page remains.
  void CloseAllPages();

  ContainerClass* CurrentPage() const;
  ContainerClass* FindPage(ULONG pageId) const;
  // Position of a page view in Pages, or -1.
  std::ptrdiff_t PagePosition(const ContainerClass* page) const;
  bool AnyPagePopulated() const;
  // Saves the document when any page is populated; what Save returned, else false.
  bool SaveIfPopulated();

  // The page items of submenus 293 and 294 of the frame's menu.
  void AddPageMenuEntries(std::size_t index);
  void RemovePageMenuEntries();
  void RebuildPageMenuEntries();
  void SetPageMenuText(const std::string& name, std::size_t index);

  // Writes every populated page into the document's tree (after PrepareSave).
  void BuildDocument();

  // Loads menu 400 for the page client window, replacing (and destroying) the one before,
  // with the page items of every page; the new menu.
  HWND LoadPopupMenu();
  // Copy To / Move To the page at position index the selected record of the page on top.
  void CopySelectedRecordTo(std::size_t index);
  void MoveSelectedRecordTo(std::size_t index);

  // The user's deletions, which "Undo Delete" takes back (views/src/page_undo.cpp). Loading
  // another key ring (CloseAllPages) forgets them.
  UndoList Deleted;
  // The selected record of the page on top, or the page on top, goes to the undo list.
  void DeleteSelectedRecord();
  void DeleteCurrentPageForUndo();
  // Brings the latest deletion back at its place, its page on top; false when none is left.
  bool UndoDelete();
  // "Undo Delete" is enabled while there is something to undo.
  void UpdateUndoItem();

  // After a key ring opens: the information line of each page with records that have
  // expired or expire within ExpiryWarningDays says how many (views/src/expiry_notes.cpp).
  static constexpr int ExpiryWarningDays = 14;
  void NoteExpiringRecords();

  // The shell's services on the page manager (views/src/page_manager_services.cpp).
  void SetFileName(const std::string& name);
  void LoadMessageTexts();
  // Saves the key ring now; false when it had something to write and nothing at all was
  // written (the user has been told), so that the caller keeps it open.
  bool SaveDocument();
  // A save nobody asked for: a text being edited in place stays in its editor (it is a
  // change of its own when the edit ends), and the backups move on only as
  // TnXMLDocClass::Save says for an automatic save. False only when there was something to
  // write and it could not be written.
  bool SaveAutomatically();
  // Told of every change the user makes to the key ring; the shell saves after it.
  std::function<void()> Changed;
  void NoteChange() {
    if (Changed) Changed();
  }
  void RunProgram(const std::string& program, const std::string& argument);
  void CopyToClipboard(const char* text);

 private:
  // Pages from every Page element of Document.Tree, which is freed after.
  void FillPagesFromTree(const CellDef& pageTemplate);
  void DestroyPage(std::size_t position);
  bool WriteDocument(bool rotateBackups);
};

// The program's one page manager; set by the shell.
extern TnPageManegerClass* PageManager;

}  // namespace tn
