// A WC_CONTAINER window with records shaped like the program's, owned by a window that
// logs the container's notifications.
#pragma once

#include "pm/pm.h"
#include "pm/testing.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// Puts a container inside an owner window and turns its notifications into Note entries that tests
// compare. SetUp creates both windows, the owner still hidden; Columns and Fill load the
// container, and Show comes after them. OwnerProc passes WM_CONTROL from id 1009 through Current()
// to OnNote, which appends to notes_, while reallocate_ and onEnter_ let a test answer as a
// program would. KeyRec has to begin with its RECORDCORE, because records are cast between the
// two, and its texts stay owned by texts_.
struct KeyRec {
  RECORDCORE core;
  PSZ User;
  PSZ Password;
  PSZ Memo;
};

// For the edit notes key holds cbText, the byte count with the NUL: 6 for "alice". What a code
// does not carry stays null or zero.
struct Note {
  USHORT code;
  PRECORDCORE rec;
  PFIELDINFO field;  // edits
  ULONG key;         // CN_ENTER: from the keyboard
  std::string text;  // CN_ENDEDIT: the text of the container's child CID_MLE
};

class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hab_ = WinInitialize(0);
    ASSERT_NE(hab_, 0u);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_TRUE(WinRegisterClass(hab_, "Test.CnrOwner", OwnerProc, 0, 8));
    // Set before the windows are made, as OwnerProc can be called while they are being created.
    Current() = this;
    top_ = WinCreateWindow(HWND_DESKTOP, "Test.CnrOwner", "Records", 0, 100, 100, 640, 360, 0, HWND_TOP, 1,
                           nullptr, nullptr);
    ASSERT_NE(top_, 0u);
    cnr_ = WinCreateWindow(top_, WC_CONTAINER, "", WS_VISIBLE | CCS_SINGLESEL, 0, 0, 640, 360, top_, HWND_TOP,
                           1009, nullptr, nullptr);
    ASSERT_NE(cnr_, 0u);
    icons_[0] = WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE);
    icons_[1] = WinQuerySysPointer(HWND_DESKTOP, SPTR_FOLDER, FALSE);
  }

  void TearDown() override {
    // Destroys the container along with its parent. Current() stays set until pending events are
    // handled, so late notifications still find the fixture.
    WinDestroyWindow(top_);
    PmTestPumpUntilIdle();
    Current() = nullptr;
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
  }

  void Show() {
    WinShowWindow(top_, TRUE);
    PmTestPumpUntilIdle();
  }

  // A window procedure gets no this pointer, so the running fixture is reached through here; one
  // fixture at a time can be current.
  static ContainerTest*& Current() {
    static ContainerTest* current = nullptr;
    return current;
  }

  static MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CONTROL && Current() && SHORT1FROMMP(mp1) == 1009)
      return Current()->OnNote(SHORT2FROMMP(mp1), mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }

  MRESULT OnNote(USHORT code, PVOID data) {
    Note n{code, nullptr, nullptr, 0, {}};
    switch (code) {
      case CN_ENTER:
        n.rec = static_cast<PNOTIFYRECORDENTER>(data)->pRecord;
        n.key = static_cast<PNOTIFYRECORDENTER>(data)->fKey;
        // Noted before the callback, which may run a dialog and bring further notifications, so
        // that notes_ keeps the order of arrival. Returning here avoids a second entry.
        if (onEnter_) {
          notes_.push_back(n);
          onEnter_(n.rec);
          return nullptr;
        }
        break;
      case CN_CONTEXTMENU: n.rec = static_cast<PRECORDCORE>(data); break;
      case CN_EMPHASIS: n.rec = static_cast<PNOTIFYRECORDEMPHASIS>(data)->pRecord; break;
      case CN_BEGINEDIT:
      case CN_REALLOCPSZ:
      case CN_ENDEDIT: {
        auto* edit = static_cast<PCNREDITDATA>(data);
        n.rec = edit->pRecord;
        n.field = edit->pFieldInfo;
        n.key = edit->cbText;
        if (code == CN_ENDEDIT) n.text = EditorText();
        // Without reallocate_ the answer is null, a refusal, and the record keeps its old text.
        // With it the record's pointer moves to a new buffer of cbText bytes.
        if (code == CN_REALLOCPSZ && reallocate_) {
          // The way a program takes the new text in: room for it where the old one was.
          texts_.push_back(std::string(edit->cbText, '\0'));
          *edit->ppszText = texts_.back().data();
          notes_.push_back(n);
          return MRFROMLONG(TRUE);
        }
        break;
      }
    }
    notes_.push_back(n);
    return nullptr;
  }

  // The in-place editor's text as the program reads it, or "-" when there is none.
  std::string EditorText() {
    HWND mle = WinWindowFromID(cnr_, CID_MLE);
    if (!mle) return "-";
    // Room for the NUL that the query writes, cut off again below: "user1" needs 6 bytes and ends
    // as 5. An open but empty editor gives "", not "-".
    std::string text(static_cast<size_t>(WinQueryWindowTextLength(mle)) + 1, '\0');
    WinQueryWindowText(mle, static_cast<LONG>(text.size()), text.data());
    text.resize(text.size() - 1);
    return text;
  }

  std::vector<USHORT> Codes() const {
    std::vector<USHORT> codes;
    for (const Note& n : notes_)
      if (n.code != CN_EMPHASIS) codes.push_back(n.code);
    return codes;
  }

  MRESULT Send(ULONG msg, MPARAM mp1, MPARAM mp2) { return WinSendMsg(cnr_, msg, mp1, mp2); }

  // Records with descriptions from `names`, allocated as one chain and inserted one at a
  // time at the end, the way the program fills a page.
  std::vector<KeyRec*> Fill(const std::vector<const char*>& names) {
    // The container adds RECORDCORE itself, so just the bytes beyond it are asked for. The records
    // come linked through preccNextRecord.
    auto* rec = static_cast<PRECORDCORE>(
        Send(CM_ALLOCRECORD, MPFROMLONG(sizeof(KeyRec) - sizeof(RECORDCORE)), MPFROMSHORT(names.size())));
    std::vector<KeyRec*> recs;
    for (size_t i = 0; i < names.size(); ++i, rec = rec->preccNextRecord) {
      auto* k = reinterpret_cast<KeyRec*>(rec);
      k->core.pszIcon = Text(names[i]);
      k->core.hptrIcon = icons_[i % 2];
      k->User = Text("user" + std::to_string(i));
      k->Password = Text("secret");
      k->Memo = Text("");
      recs.push_back(k);
      // FALSE leaves the drawing to the one CM_INVALIDATERECORD after the loop, where a count of 0
      // means all records.
      RECORDINSERT ri{
          sizeof(RECORDINSERT), reinterpret_cast<PRECORDCORE>(CMA_END), nullptr, FALSE, CMA_TOP, 1};
      Send(CM_INSERTRECORD, MPFROMP(rec), MPFROMP(&ri));
    }
    Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_NOREPOSITION));
    return recs;
  }

  // Icon, Description | User, Password (read-only), Memo; split after Description.
  std::vector<PFIELDINFO> Columns(bool split = true) {
    // The 5 here, the entries of defs and the count in fi have to agree.
    auto* f = static_cast<PFIELDINFO>(Send(CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(5), nullptr));
    struct Def {
      ULONG data;
      const char* title;
      ULONG off;
    };
    const Def defs[] = {
        {CFA_BITMAPORICON | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT, "Icon",
         offsetof(RECORDCORE, hptrIcon)},
        {CFA_STRING | CFA_HORZSEPARATOR | CFA_LEFT, "Description", offsetof(RECORDCORE, pszIcon)},
        {CFA_STRING | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT, "User", offsetof(KeyRec, User)},
        {CFA_STRING | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT | CFA_FIREADONLY, "Password",
         offsetof(KeyRec, Password)},
        {CFA_STRING | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT, "Memo", offsetof(KeyRec, Memo)},
    };
    std::vector<PFIELDINFO> cols;
    for (const Def& d : defs) {
      f->flData = d.data;
      f->flTitle = CFA_STRING | CFA_LEFT | CFA_FITITLEREADONLY;
      f->pTitleData = const_cast<char*>(d.title);
      f->offStruct = d.off;
      cols.push_back(f);
      f = f->pNextFieldInfo;
    }
    FIELDINFOINSERT fi{sizeof(FIELDINFOINSERT), reinterpret_cast<PFIELDINFO>(CMA_FIRST), TRUE, 5};
    Send(CM_INSERTDETAILFIELDINFO, MPFROMP(cols[0]), MPFROMP(&fi));
    if (split) {
      CNRINFO info{};
      // cols[1] is the last column left of the split bar; the flags in the message name the
      // members to apply, so the zeroed rest of info has no effect.
      info.pFieldInfoLast = cols[1];
      info.xVertSplitbar = 180;
      Send(CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR));
    }
    return cols;
  }

  void SetView(ULONG attr) {
    CNRINFO info{};
    info.flWindowAttr = attr;
    Send(CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR));
  }

  PSZ Text(const std::string& s) {
    // push_back on a deque leaves existing elements where they are. In a vector, growth would move
    // short strings, whose characters lie inside the object, and leave records with dangling
    // pointers.
    texts_.push_back(s);
    return texts_.back().data();
  }

  PRECORDCORE Query(PRECORDCORE base, USHORT cmd) {
    return static_cast<PRECORDCORE>(Send(CM_QUERYRECORD, MPFROMP(base), MPFROM2SHORT(cmd, CMA_ITEMORDER)));
  }

  std::vector<std::string> Walk() {
    std::vector<std::string> names;
    for (PRECORDCORE r = Query(nullptr, CMA_FIRST); r; r = Query(r, CMA_NEXT)) names.push_back(r->pszIcon);
    return names;
  }

  PRECORDCORE Selected() {
    return static_cast<PRECORDCORE>(Send(CM_QUERYRECORDEMPHASIS,
                                         MPFROMP(reinterpret_cast<PRECORDCORE>(CMA_FIRST)),
                                         MPFROMSHORT(CRA_SELECTED)));
  }

  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND top_ = 0;
  HWND cnr_ = 0;
  HPOINTER icons_[2] = {0, 0};
  bool reallocate_ = false;
  std::function<void(PRECORDCORE)> onEnter_;  // what the owner does on CN_ENTER, as a program would
  std::vector<Note> notes_;
  std::deque<std::string> texts_;  // stable addresses for the records' texts
};
