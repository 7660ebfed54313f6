// "~File" / "Import ~from" and "Export ~to": the files of other password managers (CSV,
// KeePass 2 XML), read and written by exchange/, the same code as tnpad-cli's.
#include <memory>
#include <set>

#include "dialogs/choose_file.h"
#include "document/file_messages.h"
#include "exchange/formats.h"
#include "main_window.h"
#include "resources/command_ids.h"
#include "runtime/replacement_file.h"
#include "runtime/system.h"
#include "storage/file_identity.h"
#include "views/page_client.h"
#include "views/page_manager.h"

namespace tn {
namespace {

// One row for each menu command. ExportTo uses both format and mask; ImportFrom uses just the
// mask.
struct ExchangeItem {
  USHORT id;
  bool import;
  ExchangeFormat format;
  const char* mask;
};
constexpr ExchangeItem kItems[] = {
    {ids::ImportCsv, true, ExchangeFormat::Csv, "*.csv"},
    {ids::ImportKeePassXml, true, ExchangeFormat::KeePassXml, "*.xml"},
    {ids::ExportCsv, false, ExchangeFormat::Csv, "*.csv"},
    {ids::ExportKeePassXml, false, ExchangeFormat::KeePassXml, "*.xml"},
};

// What a report lists of the lines that could not be read; the count says the rest.
constexpr std::size_t kProblemsShown = 10;

// Holds a text with passwords in the clear and wipes it on every way out.
struct WipedText {
  std::string text;
  ~WipedText() { WipeBeforeRelease(text); }
};

void Tell(const std::string& text, const char* title, ULONG style) {
  WinMessageBox(HWND_DESKTOP, MainFrame, text.c_str(), title, 0, style | MB_MOVEABLE);
}

// A problem without a line number (0 or less) is listed by its reason alone. With 13 problems, ten
// are listed, followed by "... and 3 more".
std::string ReportText(const std::string& fileName, const ImportReport& report) {
  std::string text = ImportSummary(report.count) + " came in, as new pages, from\n" + fileName + ".";
  if (report.problems.empty()) return text;
  text += "\n\nWhat could not be read:";
  for (std::size_t i = 0; i < report.problems.size() && i < kProblemsShown; ++i) {
    const ExchangeProblem& problem = report.problems[i];
    text += "\n" + (problem.line > 0 ? "line " + std::to_string(problem.line) + ": " : std::string()) +
            problem.reason;
  }
  if (report.problems.size() > kProblemsShown)
    text += "\n... and " + std::to_string(report.problems.size() - kProblemsShown) + " more";
  return text;
}

void ImportFrom(const ExchangeItem& item) {
  std::string name;
  if (!ChooseFileOfMask(MainFrame, name, item.mask, FileChoice::Open)) return;
  WipedText text;
  try {
    TFileStream file(name, FileMode::OpenRead);
    // Sized in full before the read: text that grew while holding passwords could leave copies in
    // released memory, which WipedText would not reach.
    text.text.resize(static_cast<std::size_t>(file.Size()));
    file.ReadBuffer(text.text.data(), text.text.size());
  } catch (const Exception& error) {
    Tell("The file could not be read:\n" + name + "\n\n" + error.Message(), ErrorBoxTitle, MB_OK | MB_ERROR);
    return;
  }
  // The content decides; the menu item only chose what the dialog shows first.
  const std::optional<ExchangeFormat> format = DetectExchangeFormat(text.text);
  // The program's own XML is recognised but refused here, as another command imports it; the
  // message then gains a line that says so.
  if (!format || *format == ExchangeFormat::TnpadXml) {
    Tell("This file is no export of KeePassXC, KeePass, Bitwarden or a browser (CSV or KeePass XML):\n" +
             name + (format ? "\n\nIt is a tnpad key ring: \"Import\" adds its pages." : ""),
         ErrorBoxTitle, MB_OK | MB_ERROR);
    return;
  }
  // Names already in use, for ImportInto to take into account when it makes its pages. Pages that
  // are not populated do not count.
  std::set<std::string> taken;
  for (const auto& page : PageManager->Pages)
    if (page->Populated) taken.insert(page->PageName);
  auto tree = std::make_unique<TXMLDocument>();
  // The pages are made in a tree of their own, so the open key ring stays as it is until the
  // import has gone through.
  const ImportReport report = ImportInto(*tree, text.text, *format, taken);
  // A file that yields no page adds nothing, yet its report is still shown, with what could not be
  // read.
  if (report.count.pages > 0) PageManager->AddPagesFromTree(PageCellDef, std::move(tree));
  Tell(ReportText(name, report), "Import", MB_OK | (report.problems.empty() ? MB_INFORMATION : MB_WARNING));
  FocusRecords();
}

// Every populated page as the next save would write it.
std::unique_ptr<TXMLDocument> CurrentKeyRing() {
  // Closes an edit still open in a record, so that the text typed there is in the pages before
  // BuildDocument reads them. WinSendMsg returns after the message is handled, which keeps this
  // order.
  for (const auto& page : PageManager->Pages) WinSendMsg(page->CnrWindow, CM_CLOSEEDIT, nullptr, nullptr);
  TnXMLDocClass& document = PageManager->Document;
  // The tree is built in the shared document and then moved out to the caller. If building fails
  // it is freed before the exception goes on, so no half-built tree stays behind in the document.
  document.NewTree();
  try {
    PageManager->BuildDocument();
  } catch (...) {
    document.FreeTree();
    throw;
  }
  return std::move(document.Tree);
}

void ExportTo(const ExchangeItem& item) {
  std::string name;
  if (!ChooseFileOfMask(MainFrame, name, item.mask, FileChoice::Save)) return;
  const std::optional<FileIdentity> keyring = FileIdentityOf(PageManager->Document.FileName);
  const std::optional<FileIdentity> chosen = FileIdentityOf(name);
  // Compares device and inode, not names, so the key ring is recognised under another spelling of
  // its path or through a hard link. A name with no file behind it yet has no identity and passes.
  if (keyring && chosen && keyring->device == chosen->device && keyring->inode == chosen->inode) {
    Tell("The key ring itself cannot be the exported file:\n" + name, ErrorBoxTitle, MB_OK | MB_ERROR);
    return;
  }
  const std::string question = "The exported file will hold every password of the key ring in the clear:\n" +
                               name +
                               "\n\nAnyone who can read it has them all. Keep it safe, and delete it once it "
                               "has served.\n\nWrite it now?";
  // Asked before the text is made: any answer but Yes returns with no passwords written out, in
  // memory or on disk.
  if (WinMessageBox(HWND_DESKTOP, MainFrame, question.c_str(), "Export", 0,
                    MB_YESNO | MB_WARNING | MB_MOVEABLE) != MBID_YES)
    return;
  // The tree is gone once the text is made from it; the text itself is wiped when this function
  // returns, also after a failed write.
  WipedText text{ExportText(*CurrentKeyRing(), item.format)};
  try {
    TReplacementFile file(name);  // readable and writable by its owner only
    file.File().WriteText(text.text);
    file.Finish();
    // Commit reports failure by its result and not by an exception; throwing here brings it to the
    // same message as a failed write. Without a commit, the temporary file removes itself.
    if (!file.Commit()) throw CreateError(name);
  } catch (const Exception& error) {
    Tell("The file could not be written:\n" + name + "\n\n" + error.Message(), ErrorBoxTitle,
         MB_OK | MB_ERROR);
  }
}

}  // namespace

// True means the id belongs to this table, even if the user cancelled or the file failed; false
// leaves the command to the caller.
bool ExchangeCommand(HWND, USHORT id) {
  for (const ExchangeItem& item : kItems) {
    if (item.id != id) continue;
    if (item.import)
      ImportFrom(item);
    else
      ExportTo(item);
    return true;
  }
  return false;
}

}  // namespace tn
