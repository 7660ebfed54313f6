// The verbs that only read: ls, show, search, info.
#include <cstdio>
#include <optional>

#include "keyring_session.h"
#include "record_lookup.h"
#include "runtime/strings.h"
#include "search_fold.h"
#include "storage/fields.h"
#include "storage/schema.h"
#include "verbs.h"

namespace tn {
namespace {

// Stands in for a password that is not empty; an empty one is printed as empty, so the listing
// still tells whether a record has a password.
constexpr char kMaskedPassword[] = "PROTECTED";

struct NamedField {
  std::string_view name;   // for --attr
  std::string_view title;  // for show
  std::int32_t field;
};
// Serves both --attr and the full listing, and its order is the order in which the listing prints.
// The names are spelled out again in RunShow's usage error, which has to change along with this
// table.
constexpr NamedField kShownFields[] = {
    {"description", "Description", FieldDescription}, {"user", "User", FieldUser},
    {"password", "Password", FieldPassword},          {"url", "URL", FieldURL},
    {"serial", "Serial number", FieldSerialNumber},   {"memo", "Memo", FieldMemo},
    {"updated", "Updated", FieldLastUpdate},          {"expires", "Expires", FieldExpiryDate},
};

// Only the false value turns expiry off; whatever else the attribute holds counts as expiring. The
// text is upper-cased before the comparison, so case in the file does not matter.
bool Expires(const TDOMElement& item) {
  return UpperCase(item.GetAttribute(schema::AttrExpireCheck)) != schema::ValueFalse;
}

// A record can keep a date while its expiry check is off. That date is withheld here, so --attr
// expires prints an empty line for it, where the full listing says "never".
std::string ShownValue(const TDOMElement& item, std::int32_t field) {
  if (field == FieldExpiryDate && !Expires(item)) return {};
  return ItemField(item, field);
}

// Later lines of a value stand under its first.
std::string Indented(const std::string& value, std::size_t indent) {
  // With the label "Memo: " the indent is 6, so "a\nb" becomes "a", a line break, six spaces and
  // "b".
  std::string out;
  for (char c : value) {
    out += c;
    if (c == '\n') out.append(indent, ' ');
  }
  return out;
}

// Only text is folded here; the caller folds the needle once, before its loops. An empty needle is
// found in every text, even an empty one.
bool ContainsFolded(const std::string& text, const std::string& foldedNeedle) {
  return FoldForSearch(text).find(foldedNeedle) != std::string::npos;
}

// The part before the tab joins page and description with a slash; the user follows the tab, as in
// the lines of ls.
std::string RecordLine(const TDOMElement& page, const TDOMElement& item) {
  return PageName(page) + "/" + ItemField(item, FieldDescription) + "\t" + ItemField(item, FieldUser) + "\n";
}

// Adds a plain "s" for every count but 1, zero included: "0 pages", "1 page", "2 pages". A word
// with an irregular plural does not fit.
std::string Plural(std::size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// The key derivation parameters are asked for in the strong case only, and come from the session
// rather than from constants, so the text tells what this key ring uses.
std::string FormatText(const KeyRingSession& session) {
  switch (session.Format()) {
    case KeyRingFormat::Plain: return "plain XML, not encrypted";
    case KeyRingFormat::Legacy:
      return "old encrypted format (Blowfish-CBC, key SHA-256 of salt and passphrase, no key stretching); "
             "tnpad-cli passwd moves it to the strong format";
    case KeyRingFormat::Strong: {
      const StrongKdfParams& params = session.StrongParams();
      return "strong (Argon2id v1.3: " + std::to_string(params.opsLimit) + " passes, " +
             std::to_string(params.memoryKiB) + " KiB of memory, 1 lane; XChaCha20-Poly1305)";
    }
  }
  // Reached only by a format value that none of the cases names.
  return {};
}

}  // namespace

int RunLs(const CliArgs& args) {
  KeyRingSession session(args.At(0), SessionMode::Read);
  // With the key ring alone the pages are listed; a second argument names the page whose records
  // are listed instead.
  if (args.Positional().size() == 1) {
    for (TDOMElement* page : PagesOf(session.Tree())) Print(PageName(*page) + "\n");
    return 0;
  }
  TDOMElement* page = FindPage(session.Tree(), args.At(1));
  if (!page) throw ECliError(args.At(0) + ": no page \"" + args.At(1) + "\"");
  for (TDOMElement* item : ItemsOf(*page))
    Print(ItemField(*item, FieldDescription) + "\t" + ItemField(*item, FieldUser) + "\n");
  return 0;
}

int RunShow(const CliArgs& args) {
  KeyRingSession session(args.At(0), SessionMode::Read);
  const RecordRef record = FindRecord(session.Tree(), args.At(1), args.At(0));
  // A single attribute is printed bare, without label, mask or indentation, so --attr password
  // gives the password itself; --show-password matters only to the listing below.
  if (const std::optional<std::string> attr = args.Option("attr")) {
    for (const NamedField& named : kShownFields)
      if (named.name == *attr) {
        Print(ShownValue(*record.item, named.field) + "\n");
        return 0;
      }
    throw EUsageError("--attr takes description, user, password, url, serial, memo, updated or expires");
  }
  std::string out = "Page: " + PageName(*record.page) + "\n";
  for (const NamedField& named : kShownFields) {
    std::string value = ShownValue(*record.item, named.field);
    // ShownValue returns the real password; it is replaced here, before it can reach the output
    // text.
    if (named.field == FieldPassword && !args.Flag("show-password") && !value.empty())
      value = kMaskedPassword;
    // ShownValue gave an empty text for this case, which would look like a missing date.
    if (named.field == FieldExpiryDate && !Expires(*record.item)) value = "never";
    const std::string label = std::string(named.title) + ": ";
    out += label + Indented(value, label.size()) + "\n";
  }
  Print(out);
  return 0;
}

// Prints one line for each matching record, in the order of pages and records, and fails when
// there is none, so a script can tell the two apart by the exit status.
int RunSearch(const CliArgs& args) {
  KeyRingSession session(args.At(0), SessionMode::Read);
  const std::string needle = FoldForSearch(args.At(1));
  // The password is left out, so a search never reveals that a record's password contains the
  // text; the two dates are not searched either.
  constexpr std::int32_t kSearched[] = {FieldDescription, FieldUser, FieldURL, FieldSerialNumber, FieldMemo};
  std::size_t found = 0;
  for (TDOMElement* page : PagesOf(session.Tree()))
    for (TDOMElement* item : ItemsOf(*page))
      for (std::int32_t field : kSearched)
        if (ContainsFolded(ItemField(*item, field), needle)) {
          Print(RecordLine(*page, *item));
          ++found;
          // Leaves the loop over fields only: a record that matches in both user and memo is
          // printed and counted once.
          break;
        }
  if (found == 0) throw ECliError(args.At(0) + ": no record holds \"" + args.At(1) + "\"");
  return 0;
}

int RunInfo(const CliArgs& args) {
  KeyRingSession session(args.At(0), SessionMode::Read);
  const std::vector<TDOMElement*> pages = PagesOf(session.Tree());
  // The page lines are collected first because the totals, known only after the loop, are printed
  // above them. Pages with 1 and 3 records give "2 pages, 4 records".
  std::string lines;
  std::size_t records = 0;
  for (TDOMElement* page : pages) {
    const std::size_t count = ItemsOf(*page).size();
    records += count;
    lines += "  " + PageName(*page) + ": " + Plural(count, "record") + "\n";
  }
  Print("File: " + session.FileName() + "\nFormat: " + FormatText(session) + "\n" +
        Plural(pages.size(), "page") + ", " + Plural(records, "record") + "\n" + lines);
  return 0;
}

}  // namespace tn
