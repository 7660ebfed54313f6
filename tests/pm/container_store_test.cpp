// The container's record store on its own: allocation, order, filter, sort, emphasis.
#include "record_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using pm::cnr::RecordStore;

namespace {

// The core has to stay the first member, because the store hands out RECORDCORE pointers and R
// casts them straight to Rec. The members after it live in the extra bytes asked for from
// Allocate, sizeof(Rec) - sizeof(RECORDCORE).
struct Rec {
  RECORDCORE core;
  int key;
  char bytes[20];
};

Rec* R(PRECORDCORE p) { return reinterpret_cast<Rec*>(p); }

// Turns a list of records into their keys, so that an order can be compared with a plain list of
// numbers.
std::vector<int> Keys(const std::vector<PRECORDCORE>& recs) {
  std::vector<int> keys;
  for (PRECORDCORE r : recs) keys.push_back(R(r)->key);
  return keys;
}

// n records keyed 1..n, inserted at the end in that order.
std::vector<PRECORDCORE> Fill(RecordStore& store, int n) {
  std::vector<PRECORDCORE> recs;
  // One call allocates all n records as a chain. The loop below keys them by walking that chain,
  // and only then is each inserted on its own, with a count of 1, no record to follow and the
  // front flag off, which means at the end.
  PRECORDCORE rec = store.Allocate(sizeof(Rec) - sizeof(RECORDCORE), static_cast<ULONG>(n));
  for (int i = 1; i <= n; ++i, rec = rec->preccNextRecord) {
    R(rec)->key = i;
    recs.push_back(rec);
  }
  for (PRECORDCORE r : recs) EXPECT_TRUE(store.Insert(r, 1, nullptr, false));
  return recs;
}

}  // namespace

TEST(ContainerStore, AllocatesZeroedChainedRecordsWithTheCallersBytes) {
  RecordStore store;
  PRECORDCORE first = store.Allocate(sizeof(Rec) - sizeof(RECORDCORE), 3);
  int count = 0;
  for (PRECORDCORE r = first; r; r = r->preccNextRecord, ++count) {
    EXPECT_EQ(r->cb, sizeof(RECORDCORE));
    EXPECT_EQ(RecordStore::Size(r), sizeof(Rec));
    const Rec zero{};
    Rec copy = *R(r);
    // Allocate fills in cb and the chain pointer, so these two are cleared in a copy. Everything
    // else, the caller's bytes included, must then compare equal to a zeroed Rec.
    copy.core.cb = 0;
    copy.core.preccNextRecord = nullptr;
    EXPECT_EQ(std::memcmp(&copy, &zero, sizeof(Rec)), 0);
    EXPECT_FALSE(store.IsInserted(r));
  }
  EXPECT_EQ(count, 3);
  EXPECT_EQ(store.Allocate(0, 0), nullptr);
}

TEST(ContainerStore, InsertsAtEndFrontAndAfterARecordAndKeepsTheAllocationChain) {
  RecordStore store;
  auto recs = Fill(store, 3);
  PRECORDCORE extra = store.Allocate(sizeof(Rec) - sizeof(RECORDCORE), 2);
  PRECORDCORE second = extra->preccNextRecord;
  R(extra)->key = 10;
  R(second)->key = 20;
  // The last argument puts the record at the front: 1, 2, 3 becomes 10, 1, 2, 3. The next insert
  // names recs[1], key 2, as the record to follow, which gives 10, 1, 2, 20, 3.
  ASSERT_TRUE(store.Insert(extra, 1, nullptr, true));
  ASSERT_TRUE(store.Insert(second, 1, recs[1], false));
  EXPECT_EQ(Keys(store.Order()), (std::vector<int>{10, 1, 2, 20, 3}));
  EXPECT_EQ(extra->preccNextRecord, second);  // inserting does not touch the caller's chain
  EXPECT_EQ(store.Next(recs[1]), second);
  EXPECT_EQ(store.Prev(extra), nullptr);
  EXPECT_EQ(store.Next(recs[2]), nullptr);
}

TEST(ContainerStore, RefusesRecordsItDoesNotHold) {
  RecordStore store, other;
  auto recs = Fill(store, 2);
  PRECORDCORE foreign = other.Allocate(0, 1);
  EXPECT_FALSE(store.Insert(foreign, 1, nullptr, false));  // allocated by another container
  EXPECT_FALSE(store.Insert(recs[0], 1, nullptr, false));  // already inserted
  PRECORDCORE loose = store.Allocate(0, 1);
  EXPECT_FALSE(store.Insert(loose, 1, foreign, false));  // `after` not inserted here
  // The chain of loose holds one record, so a count of 2 runs off its end. The whole call has to
  // fail without inserting the first record, which the next check confirms.
  EXPECT_FALSE(store.Insert(loose, 2, nullptr, false));  // chain shorter than the count
  EXPECT_FALSE(store.IsInserted(loose));
  EXPECT_FALSE(store.Free(&recs[0], 1));  // still inserted
  PRECORDCORE twice[] = {loose, loose};
  // A record listed twice makes Free refuse the whole array and free nothing, so the single Free
  // that follows still succeeds.
  EXPECT_FALSE(store.Free(twice, 2));
  EXPECT_TRUE(store.Free(&loose, 1));
  EXPECT_FALSE(store.Remove(&foreign, 1));
  EXPECT_EQ(store.Count(), 2u);
}

TEST(ContainerStore, RemovedRecordsStayAllocatedUntilFreed) {
  RecordStore store;
  auto recs = Fill(store, 4);
  std::strcpy(R(recs[1])->bytes, "kept");
  PRECORDCORE gone[] = {recs[1], recs[3]};
  // Removal takes records out of the order but leaves their memory alone, so the pointers and the
  // copied text stay usable. The neighbours close up: after key 1 comes key 3.
  ASSERT_TRUE(store.Remove(gone, 2));
  EXPECT_EQ(Keys(store.Order()), (std::vector<int>{1, 3}));
  EXPECT_STREQ(R(recs[1])->bytes, "kept");
  EXPECT_EQ(store.Next(recs[0]), recs[2]);
  EXPECT_FALSE(store.Remove(gone, 2));                   // not inserted any more
  ASSERT_TRUE(store.Insert(recs[1], 1, nullptr, true));  // and can come back
  EXPECT_EQ(Keys(store.Order()), (std::vector<int>{2, 1, 3}));
  // recs[3] was removed and not inserted again, so it may be freed, unlike recs[1], which is back
  // in the order.
  EXPECT_TRUE(store.Free(&recs[3], 1));
}

// A filter function returns TRUE for a record that stays visible, so this one hides the even keys.
BOOL KeepOdd(PRECORDCORE rec, PVOID) { return R(rec)->key % 2 == 1; }

TEST(ContainerStore, FilterHidesWithoutRemovingAndNoTestShowsAll) {
  RecordStore store;
  auto recs = Fill(store, 5);
  std::vector<PRECORDCORE> changed;
  // Key 2 gets the emphasis before the filter hides it, so that the search for a selected record
  // further down has a hidden one to pass over.
  store.SetEmphasis(recs[1], true, CRA_SELECTED | CRA_CURSORED, true, &changed);
  store.Filter(KeepOdd, nullptr);
  EXPECT_EQ(Keys(store.Visible()), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(Keys(store.Order()), (std::vector<int>{1, 2, 3, 4, 5}));  // saving walks them all
  EXPECT_TRUE(store.IsHidden(recs[1]));
  EXPECT_TRUE(recs[1]->flRecordAttr & CRA_FILTERED);
  EXPECT_EQ(store.FindEmphasis(nullptr, CRA_SELECTED), nullptr);  // a hidden record is not acted on

  // A record inserted under a filter is shown, at its place.
  PRECORDCORE late = store.Allocate(sizeof(Rec) - sizeof(RECORDCORE), 1);
  R(late)->key = 6;
  ASSERT_TRUE(store.Insert(late, 1, nullptr, false));
  EXPECT_EQ(Keys(store.Visible()), (std::vector<int>{1, 3, 5, 6}));

  // A null filter function shows everything again, and key 2 is back at its old place because
  // filtering did not change the order.
  store.Filter(nullptr, nullptr);
  EXPECT_EQ(Keys(store.Visible()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(recs[1]->flRecordAttr & CRA_FILTERED);
}

// Reached through the storage argument of Sort. A count above zero proves that the pointer arrived
// at the comparison.
struct SortKey {
  int calls = 0;
};

SHORT ByKeyMod3(PRECORDCORE a, PRECORDCORE b, PVOID storage) {
  ++static_cast<SortKey*>(storage)->calls;
  return static_cast<SHORT>(R(a)->key % 3 - R(b)->key % 3);
}

// Claims that a comes before b whichever way round the two are passed, which breaks the ordering
// rules that std::sort relies on.
SHORT Inconsistent(PRECORDCORE, PRECORDCORE, PVOID) { return -1; }

TEST(ContainerStore, SortIsStableAndPassesTheStorageArgument) {
  RecordStore store;
  Fill(store, 7);
  SortKey key;
  store.Sort(ByKeyMod3, &key);
  EXPECT_GT(key.calls, 0);
  // The remainders by 3 are 0 for keys 3 and 6, 1 for keys 1, 4 and 7, and 2 for keys 2 and 5.
  // Within each group the keys keep the order of insertion.
  EXPECT_EQ(Keys(store.Order()), (std::vector<int>{3, 6, 1, 4, 7, 2, 5}));
  EXPECT_EQ(store.Next(store.Order()[2]), store.Order()[3]);  // positions follow the new order
  store.Filter(KeepOdd, nullptr);
  EXPECT_EQ(Keys(store.Visible()), (std::vector<int>{3, 1, 7, 5}));
}

SHORT ByKeyModulo(PRECORDCORE a, PRECORDCORE b, PVOID storage) {
  const int m = *static_cast<int*>(storage);
  return static_cast<SHORT>(R(a)->key % m - R(b)->key % m);
}

// Enough records with few distinct keys that an unstable sort would mix up the equal ones.
TEST(ContainerStore, ManyRecordsWithFewKeysKeepTheirOrderAmongEquals) {
  const struct { int records, keys; } cases[] = {{128, 2}, {300, 3}, {1000, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, " + std::to_string(c.keys) + " keys");
    RecordStore store;
    Fill(store, c.records);
    // The comparison reads the modulus through the untyped storage pointer, so it has to be an int
    // that lives until Sort returns.
    int modulus = c.keys;
    store.Sort(ByKeyModulo, &modulus);
    // Each key's records in the order they were inserted (1..n), the keys ascending.
    std::vector<int> expected;
    for (int k = 0; k < c.keys; ++k)
      for (int i = 1; i <= c.records; ++i)
        if (i % c.keys == k) expected.push_back(i);
    EXPECT_EQ(Keys(store.Order()), expected);
  }
}

TEST(ContainerStore, SortSurvivesAComparisonThatIsNoOrder) {
  RecordStore store;
  Fill(store, 200);
  store.Sort(Inconsistent, nullptr);
  EXPECT_EQ(store.Count(), 200u);
  std::vector<int> keys = Keys(store.Order());
  // No particular order can be expected from such a comparison. Sorting the keys shows what must
  // still hold: each of 1 to 200 is there once, none lost or doubled.
  std::sort(keys.begin(), keys.end());
  for (int i = 0; i < 200; ++i) EXPECT_EQ(keys[static_cast<size_t>(i)], i + 1);
}

TEST(ContainerStore, ExclusiveEmphasisMovesFromRecordToRecord) {
  RecordStore store;
  auto recs = Fill(store, 3);
  std::vector<PRECORDCORE> changed;
  ASSERT_TRUE(store.SetEmphasis(recs[0], true, CRA_SELECTED, true, &changed));
  // Emptied so that the list holds just what the second call reports: the record that lost the
  // emphasis, then the one that gained it.
  changed.clear();
  ASSERT_TRUE(store.SetEmphasis(recs[2], true, CRA_SELECTED, true, &changed));
  EXPECT_EQ(changed, (std::vector<PRECORDCORE>{recs[0], recs[2]}));
  EXPECT_EQ(store.FindEmphasis(nullptr, CRA_SELECTED), recs[2]);
  // The search starts after the record given, or at the front for null. recs[2] is the last
  // record, so nothing is left to find.
  EXPECT_EQ(store.FindEmphasis(recs[2], CRA_SELECTED), nullptr);
  ASSERT_TRUE(store.SetEmphasis(recs[1], true, CRA_SELECTED, false, nullptr));  // not exclusive
  EXPECT_EQ(store.FindEmphasis(nullptr, CRA_SELECTED), recs[1]);
  EXPECT_EQ(store.FindEmphasis(recs[1], CRA_SELECTED), recs[2]);
  // Exclusive matters when emphasis is set, not when it is taken away: clearing recs[1] leaves
  // recs[2] selected.
  ASSERT_TRUE(store.SetEmphasis(recs[1], false, CRA_SELECTED, true, nullptr));
  EXPECT_EQ(store.FindEmphasis(nullptr, CRA_SELECTED), recs[2]);
}
