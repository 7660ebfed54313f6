#include "export_tool.h"

#include <cstdio>
#include <exception>

#include "storage/passphrase.h"
#include "runtime/replacement_file.h"
#include "runtime/signals.h"
#include "runtime/stream.h"
#include "runtime/system.h"
#include "runtime/safe_replace.h"
#include "storage/encrypted_container.h"
#include "storage/key_cache.h"
#include "storage/strong_format.h"
#include "xml/xml_read.h"
#include "xml/xml_write.h"

namespace tn {
namespace {

const char* const kContainerFile = "test1.crp";
const char* const kKeyRingFile = "test1.xml";

void Export() {
  // A run killed while it wrote left test1.xml's text, in the clear, in a hidden file.
  RemoveStaleHiddenFiles(kKeyRingFile);
  std::unique_ptr<TXMLDocument> document;
  {
    const TSecretText passphrase(ReadPassphrase());  // gone before the text is written out
    document = DecryptContainerFile(kContainerFile, passphrase.Text());
  }
  // Straight into the file: the writer's own buffer is the only copy of the text.
  ReplaceFileSafely(kKeyRingFile, [&](TStream& file) { WriteXmlStream(*document, file); });
}

}  // namespace

std::unique_ptr<TXMLDocument> DecryptContainerFile(const std::string& fileName,
                                                   const std::string& passphrase) {
  TMemoryStream plain;  // wiped when released
  auto file = std::make_unique<TFileStream>(fileName, FileMode::OpenRead);
  if (FormatOfStream(*file) == KeyRingFormat::Strong) {
    TKeyCache keys;
    keys.SetPassphrase(passphrase);
    ReadStrongContainer(*file, keys, plain);
    file.reset();
  } else {
    ReadContainerText(std::move(file), passphrase, plain);
  }
  if (plain.Size() == 0) throw EKeyRingError(fileName + " holds no key ring: it is empty");
  std::unique_ptr<TXMLDocument> document = ReadXmlStream(plain, "<Stream>");
  if (!document) throw EKeyRingError(fileName + " holds no key ring");
  return document;
}

int RunExportTool(int argc, const char* const* argv) {
  IgnoreBrokenPipes();
  DisableCoreDumps();  // before any secret is in memory
  SetCommandLine(argc, argv);
  StorageCipher();  // the run's cipher exists before the work starts
  if (ParamCount() != 0) {
    std::fprintf(stderr,
                 "usage: %s (in the directory of test1.crp; the passphrase comes from "
                 "TNPAD_PASSPHRASE, a prompt or the first line of standard input)\n",
                 ExtractFileName(ParamStr(0)).c_str());
    return 2;
  }
  try {
    Export();
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s: %s\n", e.ClassName(), e.Message().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Exception: %s\n", e.what());
  }
  return 1;
}

}  // namespace tn
