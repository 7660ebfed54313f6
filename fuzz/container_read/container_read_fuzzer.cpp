// Any bytes as an encrypted key ring, read with the passphrase the seeds were made with
// ("fuzz"), so that mutations reach the XML reader through partly damaged plain text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "runtime/error.h"
#include "storage/encrypted_container.h"
#include "storage/encrypted_keyring.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace {

using fuzz_support::Check;
using fuzz_support::CopyOnRelease;

const std::string kPassphrase = "fuzz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  tn::TMemoryStream plain;
  try {
    tn::ReadContainerText(std::make_unique<tn::TMemoryStream>(bytes), kPassphrase, plain);
    Check(size >= 16 && plain.Size() == static_cast<std::int64_t>(size - 16));
    // Decrypted at once in place, the text is what the piecewise reading gives.
    tn::TMemoryStream pieces;
    tn::ReadContainer(tn::StorageCipher(), kPassphrase, pieces, std::make_unique<tn::TMemoryStream>(bytes));
    Check(pieces.Bytes() == plain.Bytes());
  } catch (const tn::EReadError&) {
    Check(size < 16);
  }
  Check(!tn::StorageCipher().Initialized());

  std::unique_ptr<tn::TXMLDocument> document;
  try {
    document = tn::LoadEncrypted(std::make_unique<tn::TMemoryStream>(bytes), kPassphrase);
  } catch (const tn::Exception&) {
    return 0;
  }
  Check(!tn::StorageCipher().Initialized());
  if (!document) return 0;

  // Whatever loads must save and load back as the reader reads the saved text.
  const std::string text = tn::WriteXmlText(*document);
  std::string container;
  tn::TMemoryStream source(text);
  tn::WriteContainer(tn::StorageCipher(), kPassphrase, std::make_unique<CopyOnRelease>(container), source);
  Check(container.size() == 16 + text.size());
  auto again = tn::LoadEncrypted(std::make_unique<tn::TMemoryStream>(container), kPassphrase);
  Check(again != nullptr && tn::WriteXmlText(*again) == tn::WriteXmlText(*tn::ReadXmlText(text, "<Stream>")));
  return 0;
}
