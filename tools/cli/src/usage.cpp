/*
 * Holds the help as fixed text and hands out views of it: CliHelp the summary of the whole tool,
 * VerbHelp the text of one verb found by its name. Nothing is built or copied at run time, and the
 * views stay good for the whole run because they point into string literals. The texts are written
 * by hand and tied to the code by nothing, so a change to a verb's options, defaults or behaviour
 * has to be repeated here.
 */
#include "usage.h"

namespace tn {
namespace {

// One verb and its complete help. Both are views of literals, so the table can be a compile-time
// constant and owns nothing.
struct VerbText {
  // Compared letter for letter with the name asked for, so it must be spelled as the user types
  // it.
  std::string_view verb;
  // Begins with the usage line and ends with a line end, so it can be printed as it stands.
  std::string_view help;
};

// The adjacent literals of an entry are joined into one text, so each line needs its own \n and
// only the last is followed by the closing brace; a comma between two lines would start another
// member. Some texts repeat values and rules kept in code: the 30 seconds of clip are
// kDefaultSeconds, the two ways to name a record are those of FindRecord, and the .crp ending and
// the passphrase of import follow KeyRingSession::Create.
constexpr VerbText kVerbs[] = {
    {"ls",
     "usage: tnpad-cli ls FILE [PAGE]\n"
     "Lists the pages of the key ring, or the records of PAGE: description and user,\n"
     "one record a line, separated by a tab. Passwords are never listed.\n"},
    {"show",
     "usage: tnpad-cli show FILE RECORD [--show-password] [--attr NAME]\n"
     "Prints the fields of RECORD (PAGE/DESCRIPTION, or a description that only one\n"
     "record has), the password masked unless --show-password is given.\n"
     "  --attr NAME      prints that field alone, followed by a line end; NAME is one\n"
     "                   of description, user, password, url, serial, memo, updated,\n"
     "                   expires (the expiry date; empty when the record never expires)\n"},
    {"search",
     "usage: tnpad-cli search FILE TEXT\n"
     "Lists the records whose description, user, URL, serial number or memo holds\n"
     "TEXT, letter case and accents aside (never the password), as PAGE/DESCRIPTION\n"
     "and user.\n"
     "Exits with 1 when no record matches.\n"},
    {"clip",
     "usage: tnpad-cli clip FILE RECORD [SECONDS]\n"
     "Copies the password of RECORD to the clipboard (with wl-copy on Wayland, xclip\n"
     "on X11) and clears it after SECONDS (30 unless given; 0 leaves it), unless\n"
     "something else was copied meanwhile. Waits until then.\n"},
    {"add",
     "usage: tnpad-cli add FILE PAGE --description D [--user U] [--url L] [--serial S]\n"
     "                     [--memo M] [--expires yyyy/mm/dd] [--generate [--length N |\n"
     "                     --words N] | --password-prompt]\n"
     "Adds a record to PAGE (made when the key ring has no such page). The password is\n"
     "generated, or read without echo (--password-prompt; from standard input when it\n"
     "is not a terminal), or left empty.\n"},
    {"edit",
     "usage: tnpad-cli edit FILE RECORD [--description D] [--user U] [--url L]\n"
     "                      [--serial S] [--memo M] [--expires yyyy/mm/dd|never]\n"
     "                      [--generate [--length N | --words N] | --password-prompt]\n"
     "Changes the given fields of RECORD; its last update becomes today.\n"},
    {"rm",
     "usage: tnpad-cli rm FILE RECORD\n"
     "Deletes RECORD. The version of the key ring before stays as the first backup.\n"},
    {"mv",
     "usage: tnpad-cli mv FILE RECORD PAGE\n"
     "Moves RECORD to the end of PAGE (made when the key ring has no such page).\n"},
    {"generate",
     "usage: tnpad-cli generate [--length N] [--words N] [--lower] [--upper]\n"
     "                          [--digits] [--symbols] [--avoid-look-alikes]\n"
     "Prints a new password (24 characters of every class unless told; naming\n"
     "classes takes only those), or with --words a passphrase of N words; the\n"
     "generator of tnpad's record dialog.\n"},
    {"import",
     "usage: tnpad-cli import FILE SOURCE [--format csv|keepass-xml|xml]\n"
     "Adds the records of SOURCE to the key ring FILE (made when missing: a name\n"
     "ending in .crp is encrypted under a new passphrase, TNPAD_PASSPHRASE's or one\n"
     "typed twice, any other plain) as new pages; a page whose name is taken gets\n"
     "\" (2)\". The format is told from SOURCE's content unless given: KeePassXC,\n"
     "Bitwarden or browser CSV, KeePass 2 XML, or a plain tnpad key ring. Lines that\n"
     "cannot be read are reported, by number, and the rest comes in.\n"},
    {"export",
     "usage: tnpad-cli export FILE TARGET --format csv|keepass-xml|xml\n"
     "Writes every page and record of the key ring to TARGET, readable by its owner\n"
     "only: KeePassXC's CSV layout, KeePass 2 XML, or a plain tnpad key ring.\n"
     "TARGET holds every password in the clear.\n"},
    {"passwd",
     "usage: tnpad-cli passwd FILE\n"
     "Changes the passphrase of an encrypted key ring; a key ring in the old format\n"
     "is written in the strong format (Argon2id, XChaCha20-Poly1305) from then on.\n"},
    {"info",
     "usage: tnpad-cli info FILE\n"
     "Tells the key ring's format, its key derivation and the pages with the count of\n"
     "their records.\n"},
};

// The summary names the same verbs as kVerbs, in the same order, but is a separate text: a new
// verb needs a line here and an entry there. The descriptions start in one column, and a synopsis
// too long for that, as with show, puts its description on the next line. The closing paragraphs
// hold what is common to the verbs, the source of the passphrase and the exit statuses, so the
// single texts need not repeat it.
constexpr std::string_view kHelp =
    "usage: tnpad-cli VERB [ARGUMENTS]      tnpad-cli VERB --help tells more\n"
    "\n"
    "  ls FILE [PAGE]                     the pages, or the records of a page\n"
    "  show FILE RECORD [--show-password] [--attr NAME]\n"
    "                                     a record's fields (RECORD: PAGE/DESCRIPTION)\n"
    "  search FILE TEXT                   the records that hold TEXT\n"
    "  clip FILE RECORD [SECONDS]         the password to the clipboard for a while\n"
    "  add FILE PAGE --description D ...  a new record\n"
    "  edit FILE RECORD ...               changes a record's fields\n"
    "  rm FILE RECORD                     deletes a record\n"
    "  mv FILE RECORD PAGE                moves a record to another page\n"
    "  generate [--length N] [--words N]  a new password or passphrase\n"
    "  import FILE SOURCE [--format F]    adds another password manager's export\n"
    "  export FILE TARGET --format F      writes csv, keepass-xml or xml (in the clear)\n"
    "  passwd FILE                        changes the passphrase\n"
    "  info FILE                          the file's format, its pages and records\n"
    "\n"
    "The passphrase comes from TNPAD_PASSPHRASE (wiped and removed once read), else a\n"
    "prompt on the terminal without echo, else the first line of standard input; never\n"
    "from the command line. Changes are saved as tnpad saves (four backups), and refused\n"
    "while a tnpad has the key ring open.\n"
    "Exit status: 0 done, 1 an error named on standard error, 2 a wrong command line.\n";

}  // namespace

// The view needs no release and may be kept.
std::string_view CliHelp() { return kHelp; }

// Goes through the table from the top, which is short enough to need no index. The match is exact:
// "ls" is found, "LS" or "list" is not.
std::string_view VerbHelp(std::string_view verb) {
  for (const VerbText& text : kVerbs)
    if (text.verb == verb) return text.help;
  // An empty view stands for an unknown verb, and no entry has an empty help, so the caller can
  // tell the two apart by empty().
  return {};
}

}  // namespace tn
