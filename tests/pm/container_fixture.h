// A container with records shaped like the program's, and a log of what it tells
// its owner.
#pragma once

#include "container_control.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <deque>
#include <vector>

struct KeyRec {
  RECORDCORE core;
  PSZ User;
  PSZ Password;
  PSZ Memo;
  ULONG Number;
};

struct Note {
  USHORT code;
  PRECORDCORE rec;
  PFIELDINFO field;  // edits
  ULONG key;         // CN_ENTER: from the keyboard
  std::string text;  // CN_ENDEDIT: the editor's text as the owner reads it
};

class ContainerTest : public ::testing::Test {
 protected:
  static QApplication& App() {
    static int argc = 1;
    static char name[] = "container_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qApp ? nullptr : new QApplication(argc, argv);
    (void)app;
    return *static_cast<QApplication*>(QCoreApplication::instance());
  }

  void SetUp() override {
    App();
    host_ = std::make_unique<QWidget>();
    host_->resize(640, 360);
    cnr_ = std::make_unique<pm::cnr::Container>(host_.get(), CCS_SINGLESEL, [this](USHORT code, PVOID data) {
      return OnNote(code, data);
    });
    cnr_->Widget()->setGeometry(0, 0, 640, 360);
    cnr_->SetIconSource([](HPOINTER icon, int size) {
      QPixmap p(size, size);
      p.fill(icon == 1 ? QColor(40, 110, 200) : QColor(200, 120, 40));
      return p;
    });
  }

  void TearDown() override {
    cnr_.reset();
    host_.reset();
  }

  MRESULT Send(ULONG msg, MPARAM mp1, MPARAM mp2) {
    bool handled = false;
    MRESULT r = cnr_->Message(msg, mp1, mp2, &handled);
    EXPECT_TRUE(handled) << msg;
    return r;
  }

  MRESULT OnNote(USHORT code, PVOID data) {
    Note n{code, nullptr, nullptr, 0, {}};
    switch (code) {
      case CN_ENTER:
        n.rec = static_cast<PNOTIFYRECORDENTER>(data)->pRecord;
        n.key = static_cast<PNOTIFYRECORDENTER>(data)->fKey;
        break;
      case CN_CONTEXTMENU: n.rec = static_cast<PRECORDCORE>(data); break;
      case CN_EMPHASIS: n.rec = static_cast<PNOTIFYRECORDEMPHASIS>(data)->pRecord; break;
      case CN_BEGINEDIT:
      case CN_REALLOCPSZ:
      case CN_ENDEDIT: {
        auto* edit = static_cast<PCNREDITDATA>(data);
        n.rec = edit->pRecord;
        n.field = edit->pFieldInfo;
        if (code == CN_ENDEDIT && cnr_->Editor()) n.text = cnr_->Editor()->toPlainText().toStdString();
        break;
      }
    }
    notes_.push_back(n);
    return nullptr;
  }

  std::vector<USHORT> Codes(bool withEmphasis = false) const {
    std::vector<USHORT> codes;
    for (const Note& n : notes_)
      if (withEmphasis || n.code != CN_EMPHASIS) codes.push_back(n.code);
    return codes;
  }

  // count records with descriptions from `names`, inserted one at a time at the end
  // the way the program fills a page.
  std::vector<KeyRec*> Fill(const std::vector<const char*>& names) {
    PRECORDCORE rec = static_cast<PRECORDCORE>(
        Send(CM_ALLOCRECORD, MPFROMLONG(sizeof(KeyRec) - sizeof(RECORDCORE)), MPFROMSHORT(names.size())));
    std::vector<KeyRec*> recs;
    for (size_t i = 0; i < names.size(); ++i, rec = rec->preccNextRecord) {
      auto* k = reinterpret_cast<KeyRec*>(rec);
      k->core.pszIcon = Text(names[i]);
      k->core.hptrIcon = 1 + i % 2;
      k->User = Text(std::string("user") + std::to_string(i));
      k->Password = Text("secret");
      k->Memo = Text("");
      k->Number = static_cast<ULONG>(i);
      recs.push_back(k);
      RECORDINSERT ri{sizeof(RECORDINSERT), reinterpret_cast<PRECORDCORE>(CMA_END), nullptr, FALSE, CMA_TOP, 1};
      Send(CM_INSERTRECORD, MPFROMP(rec), MPFROMP(&ri));
    }
    Send(CM_INVALIDATERECORD, nullptr, MPFROM2SHORT(0, CMA_NOREPOSITION));
    return recs;
  }

  // Icon, Description | User, Password (read-only), Memo; split after Description.
  std::vector<PFIELDINFO> Columns(bool split = true) {
    auto* f = static_cast<PFIELDINFO>(Send(CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(5), nullptr));
    std::vector<PFIELDINFO> cols;
    struct Def { ULONG data; const char* title; ULONG off; };
    const Def defs[] = {
        {CFA_BITMAPORICON | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT, "Icon", offsetof(RECORDCORE, hptrIcon)},
        {CFA_STRING | CFA_HORZSEPARATOR | CFA_LEFT, "Description", offsetof(RECORDCORE, pszIcon)},
        {CFA_STRING | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT, "User", offsetof(KeyRec, User)},
        {CFA_STRING | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT | CFA_FIREADONLY, "Password", offsetof(KeyRec, Password)},
        {CFA_STRING | CFA_SEPARATOR | CFA_HORZSEPARATOR | CFA_LEFT, "Memo", offsetof(KeyRec, Memo)},
    };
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
    return static_cast<PRECORDCORE>(
        Send(CM_QUERYRECORDEMPHASIS, MPFROMP(reinterpret_cast<PRECORDCORE>(CMA_FIRST)), MPFROMSHORT(CRA_SELECTED)));
  }

  std::unique_ptr<QWidget> host_;
  std::unique_ptr<pm::cnr::Container> cnr_;
  std::vector<Note> notes_;
  std::deque<std::string> texts_;  // stable addresses
};
