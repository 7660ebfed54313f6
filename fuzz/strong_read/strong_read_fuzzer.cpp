// Any bytes as a key ring of the strong format, read with the passphrase the seeds were
// made with ("fuzz"); and the same bytes sealed as the text of one and read back, so
// that the XML reader gets what only an intact file can bring it. The fuzz build's fast
// key derivation stands in for Argon2id.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "runtime/error.h"
#include "storage/encrypted_keyring.h"
#include "storage/key_cache.h"
#include "storage/strong_format.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace {

using fuzz_support::Check;
using fuzz_support::CopyOnRelease;

tn::TKeyCache& Keys() {
  static tn::TKeyCache* keys = [] {
    auto* made = new tn::TKeyCache;
    made->SetDefaultCost(tn::kStrongMinOps, tn::kStrongMinMemoryKiB);
    made->SetPassphrase("fuzz");
    return made;
  }();
  return *keys;
}

// A file refused leaves nothing behind; one accepted holds exactly its text.
void ReadAsFile(const std::string& bytes) {
  tn::TMemoryStream source(bytes), plain;
  try {
    tn::ReadStrongContainer(source, Keys(), plain);
  } catch (const tn::EStrongFormatError&) {
    Check(plain.Bytes().empty());
    return;
  }
  Check(bytes.size() == tn::kStrongHeaderSize + plain.Bytes().size() + tn::kStrongTagSize);
  try {
    tn::LoadStrong(std::make_unique<tn::TMemoryStream>(bytes), Keys());
  } catch (const tn::Exception&) {
  }
}

void SealAndRead(const std::string& text) {
  tn::TMemoryStream sealed, plain;
  tn::WriteStrongContainer(Keys(), sealed, text.data(), text.size());
  tn::TMemoryStream source(sealed.Bytes());
  tn::ReadStrongContainer(source, Keys(), plain);
  Check(plain.Bytes() == text);
  std::unique_ptr<tn::TXMLDocument> document;
  try {
    document = tn::LoadStrong(std::make_unique<tn::TMemoryStream>(sealed.Bytes()), Keys());
  } catch (const tn::Exception&) {
    return;
  }
  Check(document != nullptr);
  // The container is transparent: what loads is what the XML reader makes of the text,
  // and so is what loads back after a save.
  const std::string written = tn::WriteXmlText(*document);
  Check(written == tn::WriteXmlText(*tn::ReadXmlText(text, "<Stream>")));
  std::string again;
  tn::SaveStrong(std::make_unique<CopyOnRelease>(again), Keys(), *document);
  Check(again.size() == tn::kStrongHeaderSize + written.size() + tn::kStrongTagSize);
  auto back = tn::LoadStrong(std::make_unique<tn::TMemoryStream>(again), Keys());
  Check(back != nullptr &&
        tn::WriteXmlText(*back) == tn::WriteXmlText(*tn::ReadXmlText(written, "<Stream>")));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadAsFile(bytes);
  SealAndRead(bytes);
  return 0;
}
