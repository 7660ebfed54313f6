// import and export: the formats of other password managers, through exchange/.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "exchange/formats.h"
#include "keyring_session.h"
#include "runtime/safe_replace.h"
#include "runtime/system.h"
#include "storage/file_identity.h"
#include "verbs.h"

namespace tn {
namespace {

// Larger than any export of a key ring a person keeps; a bigger file is no such export.
constexpr std::int64_t kMaxSourceSize = std::int64_t{256} << 20;

// The bytes of the file; ECliError naming it when it cannot be read.
std::string ReadSource(const std::string& fileName) {
  try {
    TFileStream file(fileName, FileMode::OpenRead);
    if (file.Size() > kMaxSourceSize)
      throw ECliError(fileName + ": too large for an export of a password manager");
    std::string text(static_cast<std::size_t>(file.Size()), '\0');
    file.ReadBuffer(text.data(), text.size());
    return text;
  } catch (const EStreamError&) {
    throw ECliError(fileName + ": cannot be read");
  }
}

ExchangeFormat FormatOption(const CliArgs& args) {
  const std::optional<std::string> name = args.Option("format");
  if (!name) throw EUsageError("--format is needed");
  const std::optional<ExchangeFormat> format = ExchangeFormatOfName(*name);
  if (!format) throw EUsageError("--format takes csv, keepass-xml or xml");
  return *format;
}

// The key ring exists as a regular file; a missing one is made by an import.
bool Exists(const std::string& fileName) {
  struct stat info {};
  return ::stat(fileName.c_str(), &info) == 0;
}

// Holds a text with passwords in the clear and wipes it on every way out.
struct WipedText {
  std::string text;
  ~WipedText() { WipeBeforeRelease(text); }
};

}  // namespace

int RunImport(const CliArgs& args) {
  const std::string& source = args.At(1);
  WipedText text{ReadSource(source)};
  ExchangeFormat format;
  if (args.Option("format")) {
    format = FormatOption(args);
  } else {
    const std::optional<ExchangeFormat> detected = DetectExchangeFormat(text.text);
    if (!detected)
      throw ECliError(source +
                      ": not an export tnpad-cli knows (KeePassXC, Bitwarden or browser CSV, "
                      "KeePass 2 XML, a tnpad key ring); name it with --format");
    format = *detected;
  }
  std::unique_ptr<KeyRingSession> session =
      Exists(args.At(0)) ? std::make_unique<KeyRingSession>(args.At(0), SessionMode::Write)
                         : KeyRingSession::Create(args.At(0));
  const ImportReport report = ImportInto(session->Tree(), text.text, format);
  for (const ExchangeProblem& problem : report.problems) {
    if (problem.line > 0)
      std::fprintf(stderr, "tnpad-cli: %s:%zu: %s\n", source.c_str(), problem.line, problem.reason.c_str());
    else
      std::fprintf(stderr, "tnpad-cli: %s: %s\n", source.c_str(), problem.reason.c_str());
  }
  if (report.count.pages == 0)
    throw ECliError(source + ": nothing to import; " + args.At(0) + " is as it was");
  session->Save();
  Print("Imported " + ImportSummary(report.count) + " from " + source + " (" +
        std::string(ExchangeFormatName(format)) + ")" +
        (report.problems.empty() ? ""
                                 : "; " + std::to_string(report.problems.size()) + " not read, see above") +
        ".\n");
  return 0;
}

int RunExport(const CliArgs& args) {
  const ExchangeFormat format = FormatOption(args);
  const std::string& target = args.At(1);
  KeyRingSession session(args.At(0), SessionMode::Read);
  const std::optional<FileIdentity> keyring = FileIdentityOf(args.At(0));
  const std::optional<FileIdentity> existing = FileIdentityOf(target);
  if (keyring && existing && keyring->device == existing->device && keyring->inode == existing->inode)
    throw ECliError(target + ": is the key ring itself");
  WipedText text{ExportText(session.Tree(), format)};
  try {
    // Owner-only whatever the umask, and removed unfinished when a stop signal comes.
    ReplaceFileSafely(target, [&](TStream& file) { file.WriteText(text.text); });
  } catch (const EStreamError& error) {
    throw ECliError(target + ": cannot be written (" + error.Message() + ")");
  }
  std::fprintf(stderr,
               "tnpad-cli: warning: %s holds every password of the key ring in the clear; "
               "keep it safe and delete it once it has served.\n",
               target.c_str());
  return 0;
}

}  // namespace tn
