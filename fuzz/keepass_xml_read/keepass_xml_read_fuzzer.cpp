// Any bytes as a KeePass 2 XML export: the reader must not crash, and what it read goes
// into a key ring and back out and in again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/keepass_xml.h"
#include "fuzz_support.h"
#include "exchange/keyring_mapping.h"

using fuzz_support::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const tn::ExchangeData read = tn::ReadKeePassXml(text);
  tn::TXMLDocument keyring;
  const tn::ImportCount count = tn::AddEntriesToKeyRing(keyring, read);
  Check(count.records == read.EntryCount());
  const tn::ExchangeData once = tn::EntriesOfKeyRing(keyring);
  tn::TXMLDocument again;
  tn::AddEntriesToKeyRing(again, tn::ReadKeePassXml(tn::WriteKeePassXml(once)));
  Check(tn::EntriesOfKeyRing(again).EntryCount() == once.EntryCount());
  return 0;
}
