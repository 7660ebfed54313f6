#pragma once
// Exchange entries to and from a key ring's document tree (the Page and Item elements of
// storage/schema.h), and the pages an import adds to a key ring.
#include <cstddef>
#include <set>
#include <string>

#include "exchange/entries.h"
#include "xml/dom.h"

namespace tn {

// Every page of the key ring with its records; a field that holds "----", which the
// program shows and writes for a blank one, is empty.
ExchangeData EntriesOfKeyRing(const TXMLDocument& keyring);

struct ImportCount {
  std::size_t pages = 0;
  std::size_t records = 0;
};

// name, or the first of "name (2)", "name (3)", ... that is not taken.
std::string UniquePageName(const std::string& name, const std::set<std::string>& taken);
// The names of the key ring's pages.
std::set<std::string> PageNamesOf(const TXMLDocument& keyring);

// Adds data's pages after the key ring's own (making its root element when there is
// none), each under a name no page of the key ring, nor taken, has yet. Nothing of the
// key ring is changed or replaced. The extras of an entry go into its record's memo.
ImportCount AddEntriesToKeyRing(TXMLDocument& keyring, const ExchangeData& data,
                                std::set<std::string> taken = {});
// The same for the pages of another key ring, copied whole (their styles too).
ImportCount AddKeyRingPages(TXMLDocument& keyring, TXMLDocument& source, std::set<std::string> taken = {});

}  // namespace tn
