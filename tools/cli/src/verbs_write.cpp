// The verbs that change the key ring: add, edit, rm, mv, passwd.
#include <memory>
#include <optional>

#include "generator/password_generator.h"
#include "keyring_session.h"
#include "record_lookup.h"
#include "runtime/datetime.h"
#include "runtime/system.h"
#include "storage/fields.h"
#include "storage/passphrase.h"
#include "storage/schema.h"
#include "verbs.h"

namespace tn {
namespace {

// Options whose value goes into the field unchanged. Expiry and password are not among them, as
// they need checks of their own in ApplyExpiry and NewPassword.
struct OptionField {
  const char* option;
  std::int32_t field;
};
constexpr OptionField kTextOptions[] = {{"description", FieldDescription},
                                        {"user", FieldUser},
                                        {"url", FieldURL},
                                        {"serial", FieldSerialNumber},
                                        {"memo", FieldMemo}};

void SetField(TDOMElement& item, std::int32_t field, const std::string& value) {
  item.SetAttribute(FieldAttributeName(field), value);
}

// The password the options ask for: generated, read, or none.
std::optional<std::string> NewPassword(const CliArgs& args) {
  // Both flags together are refused before anything is generated or asked for.
  if (args.Flag("generate") && args.Flag("password-prompt"))
    throw EUsageError("--generate and --password-prompt exclude each other");
  if (args.Flag("generate")) return GeneratePassword(GeneratorOptionsOf(args));
  if (args.Flag("password-prompt")) {
    std::string typed = ReadSecretLine("Password: ");
    // The key ring's XML cannot hold a zero byte; saved, it would make the file unreadable.
    if (typed.find('\0') != std::string::npos) {
      // The exception leaves by a path on which ApplyOptions has no password to wipe, so the typed
      // text is wiped here.
      WipeBeforeRelease(typed);
      throw ECliError(
          args.At(0) +
          ": the password holds a zero byte, which a key ring cannot keep; the file is as it was");
    }
    return typed;
  }
  if (args.Option("length") || args.Option("words"))
    throw EUsageError("--length and --words go with --generate");
  // None means that the password is not touched: edit keeps the stored one, and add makes a record
  // without setting one.
  return std::nullopt;
}

// "never" only switches the check off and leaves a stored date in place; a date sets both the
// field and the check.
void ApplyExpiry(TDOMElement& item, const std::string& expires) {
  if (expires == "never") {
    item.SetAttribute(schema::AttrExpireCheck, schema::ValueFalse);
    return;
  }
  const std::optional<TDateTime> date = TryStrToDate(expires);
  // The length test insists on padded months and days: "2030/01/05" has 10 characters and passes,
  // "2030/1/5" has 8 and is refused even if TryStrToDate can read it.
  if (!date || expires.size() != 10) throw EUsageError("--expires takes a date as yyyy/mm/dd, or never");
  SetField(item, FieldExpiryDate, DateToStr(*date));
  item.SetAttribute(schema::AttrExpireCheck, schema::ValueTrue);
}

// The fields the options name, the password, and today as the last update.
void ApplyOptions(TDOMElement& item, const CliArgs& args) {
  // An option that is absent leaves its field alone, while one given with an empty value empties
  // it.
  for (const OptionField& option : kTextOptions)
    if (const std::optional<std::string> value = args.Option(option.option))
      SetField(item, option.field, *value);
  if (const std::optional<std::string> expires = args.Option("expires")) ApplyExpiry(item, *expires);
  if (std::optional<std::string> password = NewPassword(args)) {
    SetField(item, FieldPassword, *password);
    // The tree has the password now; this wipes the local copy, which would otherwise be released
    // with its text intact.
    WipeBeforeRelease(*password);
  }
  // Runs even when no option changed a field, so an edit without options still moves the date to
  // today.
  SetField(item, FieldLastUpdate, DateToStr(Date()));
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// The description is checked before the key ring is opened, so a wrong call fails without touching
// the file.
int RunAdd(const CliArgs& args) {
  const std::optional<std::string> description = args.Option("description");
  if (!description || description->empty()) throw EUsageError("add needs --description");
  KeyRingSession session(args.At(0), SessionMode::Write);
  TDOMElement* page = PageForRecords(session.Tree(), args.At(1));
  // The pointer owns the element until it joins a page: if ApplyOptions raises an error over a bad
  // date or password option, the unfinished record is freed and the page has no trace of it.
  std::unique_ptr<TDOMElement> item(session.Tree().CreateElement(schema::Item));
  // Without --expires a new record never expires.
  item->SetAttribute(schema::AttrExpireCheck, schema::ValueFalse);
  ApplyOptions(*item, args);
  // Ownership passes to the tree here, after the last step that can reject the options.
  page->AppendChild(item.release());
  session.Save();
  Print("Added " + Quoted(*description) + " to page " + Quoted(args.At(1)) + ".\n");
  return 0;
}

// Changes the record in the tree directly. An error halfway through ApplyOptions can leave it
// partly changed in memory, but Save is then not reached and the file stays as it was.
int RunEdit(const CliArgs& args) {
  KeyRingSession session(args.At(0), SessionMode::Write);
  const RecordRef record = FindRecord(session.Tree(), args.At(1), args.At(0));
  // Unlike in add, the description may be left out; it just cannot be emptied.
  if (const std::optional<std::string> description = args.Option("description");
      description && description->empty())
    throw EUsageError("--description cannot be empty");
  ApplyOptions(*record.item, args);
  session.Save();
  Print("Changed " + Quoted(args.At(1)) + ".\n");
  return 0;
}

int RunRm(const CliArgs& args) {
  KeyRingSession session(args.At(0), SessionMode::Write);
  const RecordRef record = FindRecord(session.Tree(), args.At(1), args.At(0));
  // The record has to be removed from the very page FindRecord found it on, which is why the
  // lookup returns both.
  record.page->RemoveChild(record.item);
  session.Save();
  Print("Deleted " + Quoted(args.At(1)) + ".\n");
  return 0;
}

// Record and target page are both looked up before anything changes. A move to the page the record
// is already on leaves it at its place, yet still saves and reports success.
int RunMv(const CliArgs& args) {
  KeyRingSession session(args.At(0), SessionMode::Write);
  const RecordRef record = FindRecord(session.Tree(), args.At(1), args.At(0));
  TDOMElement* target = PageForRecords(session.Tree(), args.At(2));
  // Moved as it is, not copied: a copy fails on what the reader keeps as it found it (a
  // reference to an entity the file never defined).
  if (target != record.page) target->AppendChild(record.item);
  session.Save();
  Print("Moved " + Quoted(args.At(1)) + " to page " + Quoted(args.At(2)) + ".\n");
  return 0;
}

int RunPasswd(const CliArgs& args) {
  KeyRingSession session(args.At(0), SessionMode::Write);
  // Refused before the new passphrase is asked for, since a plain file has no encryption for it to
  // apply to.
  if (session.Format() == KeyRingFormat::Plain)
    throw ECliError(args.At(0) + ": a plain key ring has no passphrase to change");
  std::string passphrase = ReadNewPassphrase(args.At(0));
  // Has to come before Save, which writes the file anew; until then the file still opens with the
  // old passphrase.
  session.ChangePassphrase(passphrase);
  // The session has been given the new passphrase, so this copy is wiped before the save starts.
  WipeBeforeRelease(passphrase);
  session.Save();
  Print("The passphrase of " + args.At(0) + " is changed; the file is in the strong format.\n");
  return 0;
}

}  // namespace tn
