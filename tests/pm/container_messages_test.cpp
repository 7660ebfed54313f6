// The container's messages as the program sends them.
#include "container_fixture.h"

#include <cstring>

namespace {

// The result keeps only the sign strcmp gives, so order is by byte value and case matters. Each
// call adds one to the int behind storage, which lets the sort test see that its own pointer came
// back. The casts hold only while the RECORDCORE sits at the very start of KeyRec.
SHORT ByUser(PRECORDCORE a, PRECORDCORE b, PVOID storage) {
  ++*static_cast<int*>(storage);
  return static_cast<SHORT>(
      std::strcmp(reinterpret_cast<KeyRec*>(a)->User, reinterpret_cast<KeyRec*>(b)->User));
}

// TRUE keeps a record visible. The letter comes from storage rather than from the code, and the
// match is case-sensitive.
BOOL StartsWithB(PRECORDCORE rec, PVOID storage) {
  return rec->pszIcon[0] == *static_cast<const char*>(storage);
}

}  // namespace

TEST_F(ContainerTest, FillsInInsertOrderAndWalksTheCallersChainUntouched) {
  auto recs = Fill({"alpha", "bravo", "charlie"});
  EXPECT_EQ(Walk(), (std::vector<std::string>{"alpha", "bravo", "charlie"}));
  // Inserting must leave the links the caller built between its records as they were.
  EXPECT_EQ(recs[0]->core.preccNextRecord, &recs[1]->core);
  EXPECT_EQ(Query(nullptr, CMA_LAST), &recs[2]->core);
  EXPECT_EQ(Query(&recs[0]->core, CMA_PREV), nullptr);
  CNRINFO info{};
  ASSERT_EQ(LONGFROMMR(Send(CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info))), sizeof info);
  EXPECT_EQ(info.cRecords, 3u);

  // Zero extra bytes gives bare RECORDCOREs, and a count of 2 returns them chained, so the second
  // is reached through the first.
  PRECORDCORE front = static_cast<PRECORDCORE>(Send(CM_ALLOCRECORD, MPFROMLONG(0), MPFROMSHORT(2)));
  PRECORDCORE middle = front->preccNextRecord;
  front->pszIcon = Text("first");
  middle->pszIcon = Text("middle");
  // The insert count is 1 although front still links to middle, so only front goes in and the
  // total is 3 + 1 = 4.
  RECORDINSERT ri{sizeof ri, reinterpret_cast<PRECORDCORE>(CMA_FIRST), nullptr, TRUE, CMA_TOP, 1};
  EXPECT_EQ(LONGFROMMR(Send(CM_INSERTRECORD, MPFROMP(front), MPFROMP(&ri))), 4u);
  // A record pointer in place of a CMA_ value means "directly after this one", which puts middle
  // between alpha and bravo.
  ri.pRecordOrder = &recs[0]->core;
  EXPECT_EQ(LONGFROMMR(Send(CM_INSERTRECORD, MPFROMP(middle), MPFROMP(&ri))), 5u);
  EXPECT_EQ(Walk(), (std::vector<std::string>{"first", "alpha", "middle", "bravo", "charlie"}));
  EXPECT_EQ(LONGFROMMR(Send(CM_INSERTRECORD, MPFROMP(middle), MPFROMP(&ri))), 0u);  // already in
}

TEST_F(ContainerTest, RemoveKeepsTheRecordUnlessAskedToFreeIt) {
  auto recs = Fill({"alpha", "bravo", "charlie"});
  PRECORDCORE one = &recs[1]->core;
  // The message takes an array of record pointers, hence the address of a single pointer with a
  // count of 1. It answers with the number of records left.
  EXPECT_EQ(LONGFROMMR(Send(CM_REMOVERECORD, MPFROMP(&one), MPFROM2SHORT(1, CMA_INVALIDATE))), 2u);
  EXPECT_EQ(Walk(), (std::vector<std::string>{"alpha", "charlie"}));
  EXPECT_STREQ(recs[1]->User, "user1");  // still the caller's to use
  // Removing a record that is no longer inserted gives -1, distinct from the 0 of a container just
  // emptied.
  EXPECT_EQ(static_cast<LONG>(LONGFROMMR(Send(CM_REMOVERECORD, MPFROMP(&one), MPFROM2SHORT(1, 0)))), -1);
  EXPECT_TRUE(LONGFROMMR(Send(CM_FREERECORD, MPFROMP(&one), MPFROMSHORT(1))));
  PRECORDCORE last = &recs[2]->core;
  EXPECT_FALSE(LONGFROMMR(Send(CM_FREERECORD, MPFROMP(&last), MPFROMSHORT(1))));  // inserted
  // CMA_FREE removes and frees in one step, so recs[2] must not be read after this.
  EXPECT_EQ(LONGFROMMR(Send(CM_REMOVERECORD, MPFROMP(&last), MPFROM2SHORT(1, CMA_FREE | CMA_INVALIDATE))),
            1u);
  EXPECT_EQ(Walk(), (std::vector<std::string>{"alpha"}));
}

TEST_F(ContainerTest, OneSelectedRecordAndACopiedRecordDoesNotBringASecond) {
  auto recs = Fill({"alpha", "bravo", "charlie"});
  EXPECT_EQ(Selected(), nullptr);
  Send(CM_SETRECORDEMPHASIS, MPFROMP(&recs[0]->core), MPFROM2SHORT(TRUE, CRA_SELECTED));
  Send(CM_SETRECORDEMPHASIS, MPFROMP(&recs[2]->core), MPFROM2SHORT(TRUE, CRA_SELECTED));
  EXPECT_EQ(Selected(), &recs[2]->core);
  EXPECT_FALSE(recs[0]->core.flRecordAttr & CRA_SELECTED);

  // Moving a record the program's way: a whole copy, RECORDCORE included, at the end.
  auto* copy = static_cast<KeyRec*>(
      Send(CM_ALLOCRECORD, MPFROMLONG(sizeof(KeyRec) - sizeof(RECORDCORE)), MPFROMSHORT(1)));
  // The copy also takes over the source's attribute bits, CRA_SELECTED among them, and its chain
  // link. The insert has to cope with both.
  std::memcpy(copy, recs[2], sizeof(KeyRec));
  RECORDINSERT ri{sizeof ri, reinterpret_cast<PRECORDCORE>(CMA_END), nullptr, TRUE, CMA_TOP, 1};
  ASSERT_EQ(LONGFROMMR(Send(CM_INSERTRECORD, MPFROMP(copy), MPFROMP(&ri))), 4u);
  EXPECT_EQ(Selected(), &recs[2]->core);
  // The search starts after the record passed in, so null here means the copy behind it is not
  // selected.
  EXPECT_EQ(Send(CM_QUERYRECORDEMPHASIS, MPFROMP(&recs[2]->core), MPFROMSHORT(CRA_SELECTED)), nullptr);
  PRECORDCORE source = Selected();
  Send(CM_REMOVERECORD, MPFROMP(&source), MPFROM2SHORT(1, CMA_INVALIDATE));
  EXPECT_EQ(Walk(), (std::vector<std::string>{"alpha", "bravo", "charlie"}));
  // The copy has the same text as its source, so the walk alone can't tell them apart; the address
  // can.
  EXPECT_EQ(Query(nullptr, CMA_LAST), &copy->core);
}

TEST_F(ContainerTest, SortsWithTheCallersComparisonAndStorage) {
  auto recs = Fill({"a", "b", "c", "d"});
  recs[0]->User = Text("zed");
  recs[1]->User = Text("Zed");
  recs[2]->User = Text("");
  recs[3]->User = Text("abe");
  int calls = 0;
  EXPECT_TRUE(LONGFROMMR(Send(CM_SORTRECORD, MPFROMP(reinterpret_cast<void*>(ByUser)), MPFROMP(&calls))));
  EXPECT_GT(calls, 0);
  // Byte order puts "Zed" before "abe", since 'Z' is 90 and 'a' is 97, and "zed" comes last.
  EXPECT_EQ(Walk(), (std::vector<std::string>{"c", "b", "d", "a"}));
}

TEST_F(ContainerTest, FilterHidesRecordsButTheWalkStillSeesThem) {
  Columns();
  Fill({"bravo", "alpha", "bert", "charlie"});
  char b = 'b';
  Send(CM_FILTER, MPFROMP(reinterpret_cast<void*>(StartsWithB)), MPFROMP(&b));
  EXPECT_EQ(Walk(), (std::vector<std::string>{"bravo", "alpha", "bert", "charlie"}));
  SetView(CV_DETAIL | CA_DETAILSVIEWTITLES);
  Show();
  POINTL at;
  // The filter keeps bravo and bert. Alpha is hidden, yet CMA_NEXT still reaches it.
  PRECORDCORE alpha = Query(Query(nullptr, CMA_FIRST), CMA_NEXT);
  EXPECT_TRUE(PmTestRecordPoint(cnr_, Query(nullptr, CMA_FIRST), nullptr, &at));
  EXPECT_FALSE(PmTestRecordPoint(cnr_, alpha, nullptr, &at));  // hidden
  // A null filter function brings the hidden records back.
  Send(CM_FILTER, nullptr, nullptr);
  EXPECT_TRUE(PmTestRecordPoint(cnr_, alpha, nullptr, &at));
}

TEST_F(ContainerTest, ColumnsKeepTheirDisplayOrderInTheChain) {
  auto cols = Columns(false);
  auto first = static_cast<PFIELDINFO>(Send(CM_QUERYDETAILFIELDINFO, nullptr, MPFROMSHORT(CMA_FIRST)));
  ASSERT_EQ(first, cols[0]);
  std::vector<std::string> titles;
  for (PFIELDINFO f = first; f; f = f->pNextFieldInfo) titles.push_back(static_cast<char*>(f->pTitleData));
  EXPECT_EQ(titles, (std::vector<std::string>{"Icon", "Description", "User", "Password", "Memo"}));
  // CMA_NEXT is relative to the column in the first parameter, while CMA_FIRST and CMA_LAST are
  // asked with null there.
  EXPECT_EQ(Send(CM_QUERYDETAILFIELDINFO, MPFROMP(cols[1]), MPFROMSHORT(CMA_NEXT)), cols[2]);
  EXPECT_EQ(Send(CM_QUERYDETAILFIELDINFO, nullptr, MPFROMSHORT(CMA_LAST)), cols[4]);

  auto* extra = static_cast<PFIELDINFO>(Send(CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(1), nullptr));
  FIELDINFOINSERT fi{sizeof fi, reinterpret_cast<PFIELDINFO>(CMA_END), TRUE, 1};
  EXPECT_EQ(LONGFROMMR(Send(CM_INSERTDETAILFIELDINFO, MPFROMP(extra), MPFROMP(&fi))), 6u);
  EXPECT_EQ(cols[4]->pNextFieldInfo, extra);
  EXPECT_EQ(extra->pNextFieldInfo, nullptr);
}

TEST_F(ContainerTest, SetCnrInfoChangesOnlyTheFieldsItsMaskNames) {
  auto cols = Columns(false);
  CNRINFO info{};
  info.flWindowAttr = CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES;
  info.pFieldInfoLast = cols[1];
  info.xVertSplitbar = 180;
  // The struct also carries a last column and a splitbar position, but the mask names only the
  // window attributes, so pFieldInfoLast must still read null below.
  Send(CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR));
  CNRINFO now{};
  Send(CM_QUERYCNRINFO, MPFROMP(&now), MPFROMSHORT(sizeof now));
  EXPECT_EQ(now.flWindowAttr, CV_DETAIL | CV_MINI | CA_DETAILSVIEWTITLES);
  EXPECT_EQ(now.pFieldInfoLast, nullptr);
  Send(CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR));
  Send(CM_QUERYCNRINFO, MPFROMP(&now), MPFROMSHORT(sizeof now));
  EXPECT_EQ(now.pFieldInfoLast, cols[1]);
  // info.cFields is zero, so a count of 5 shows that the set left the container's own count alone.
  EXPECT_EQ(now.cFields, 5u);
  CNRINFO part{};
  EXPECT_EQ(LONGFROMMR(Send(CM_QUERYCNRINFO, MPFROMP(&part), MPFROMSHORT(8))), 8u);  // no more than asked
  // flWindowAttr lies past the first 8 bytes, so it keeps its initial zero even though the
  // container's attributes are set.
  EXPECT_EQ(part.flWindowAttr, 0u);
}
