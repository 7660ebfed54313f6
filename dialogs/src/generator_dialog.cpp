/*
 * Runs the password generator's dialog, which makes a new password whenever an option changes.
 * WM_INITDLG hangs a GeneratorState on the window, fills the controls from the caller's block and
 * generates a first password. Later clicks, spin changes and the again button all go through
 * Regenerate, which reads the options back from the controls. OK copies the options and the
 * password on show into the block, and WM_DESTROY frees the state. DescribeGeneratorOptions works
 * without the dialog and puts a set of options into words.
 */
#include "dialogs/generator_dialog.h"

#include <cstdio>
#include <memory>

#include "entry_texts.h"
#include "generator/strength.h"
#include "pm/pm.h"
#include "resources/command_ids.h"
#include "runtime/system.h"

namespace tn {
namespace {

// Ties a check box to the option it sets, so that reading, showing and guarding the classes all
// loop over one table.
struct ClassCheck {
  ULONG id;
  bool GeneratorOptions::*option;
};
constexpr ClassCheck kClasses[] = {
    {ids::GenLowerCheck, &GeneratorOptions::lower},
    {ids::GenUpperCheck, &GeneratorOptions::upper},
    {ids::GenDigitsCheck, &GeneratorOptions::digits},
    {ids::GenSymbolsCheck, &GeneratorOptions::symbols},
};
// What only a password of characters has; the passphrase check box turns these off.
constexpr ULONG kCharacterControls[] = {ids::GenLengthSpin, ids::GenLowerCheck, ids::GenUpperCheck,
                                        ids::GenDigitsCheck, ids::GenSymbolsCheck, ids::GenAvoidCheck};

// Lives from InitDialog to Release. The block belongs to the caller, who waits in WinDlgBox
// meanwhile.
struct GeneratorState {
  GeneratorBlock* block = nullptr;
  std::string shown;   // the password on show
  bool ready = false;  // the controls are filled; their notifications count from now
  ~GeneratorState() { SecureWipe(shown); }
};

// Null before InitDialog has run and after Release, so the dialog procedure checks it before use.
GeneratorState* StateOf(HWND dlg) { return static_cast<GeneratorState*>(WinQueryWindowPtr(dlg, QWL_USER)); }

bool Checked(HWND dlg, ULONG id) {
  return SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, BM_QUERYCHECK, nullptr, nullptr)) != 0;
}
void Check(HWND dlg, ULONG id, bool on) { WinSendDlgItemMsg(dlg, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), nullptr); }

LONG SpinValue(HWND dlg, ULONG id) {
  LONG value = 0;
  WinSendDlgItemMsg(dlg, id, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
  return value;
}
void StartSpin(HWND dlg, ULONG id, LONG lower, LONG upper, LONG value) {
  WinSendDlgItemMsg(dlg, id, SPBM_SETLIMITS, MPFROMLONG(upper), MPFROMLONG(lower));
  WinSendDlgItemMsg(dlg, id, SPBM_SETCURRENTVALUE, MPFROMLONG(value), nullptr);
}

GeneratorOptions ReadOptions(HWND dlg) {
  GeneratorOptions options;
  options.length = static_cast<int>(SpinValue(dlg, ids::GenLengthSpin));
  for (const ClassCheck& c : kClasses) options.*c.option = Checked(dlg, c.id);
  options.avoidLookAlikes = Checked(dlg, ids::GenAvoidCheck);
  options.passphrase = Checked(dlg, ids::GenPassphraseCheck);
  options.words = static_cast<int>(SpinValue(dlg, ids::GenWordsSpin));
  return Normalized(options);
}

void ShowOptions(HWND dlg, const GeneratorOptions& options) {
  StartSpin(dlg, ids::GenLengthSpin, GeneratorOptions::MinLength, GeneratorOptions::MaxLength, options.length);
  for (const ClassCheck& c : kClasses) Check(dlg, c.id, options.*c.option);
  Check(dlg, ids::GenAvoidCheck, options.avoidLookAlikes);
  Check(dlg, ids::GenPassphraseCheck, options.passphrase);
  StartSpin(dlg, ids::GenWordsSpin, GeneratorOptions::MinWords, GeneratorOptions::MaxWords, options.words);
}

void Regenerate(HWND dlg, GeneratorState& s) {
  const GeneratorOptions options = ReadOptions(dlg);
  // Either the character controls or the word count can be used, never both. This is set on each
  // run because the passphrase box may be what changed.
  for (ULONG id : kCharacterControls) WinEnableWindow(WinWindowFromID(dlg, id), !options.passphrase);
  WinEnableWindow(WinWindowFromID(dlg, ids::GenWordsSpin), options.passphrase);
  // The old password is wiped first: the assignment may release its buffer with the characters
  // still in it.
  SecureWipe(s.shown);
  s.shown = GeneratePassword(options);
  WinSetDlgItemText(dlg, ids::GenResult, s.shown.c_str());
  const double bits = GeneratedStrengthBits(options);
  char text[80];
  // The number is rounded for show, but the word comes from the exact value: 77.6 bits reads as
  // 78, while the level is judged at 77.6.
  std::snprintf(text, sizeof text, "Strength: %.0f bits (%s)", bits, StrengthWord(StrengthLevelOf(bits)));
  WinSetDlgItemText(dlg, ids::GenStrengthText, text);
}

// The last class cannot be taken away: the box that would leave none stays checked.
void ClassClicked(HWND dlg, ULONG id) {
  for (const ClassCheck& c : kClasses)
    if (Checked(dlg, c.id)) return;
  // With digits as the last class on, clearing it leaves the loop without a match, and the box is
  // checked again.
  Check(dlg, id, true);
}

bool IsClassCheck(ULONG id) {
  for (const ClassCheck& c : kClasses)
    if (c.id == id) return true;
  return false;
}

void InitDialog(HWND dlg, GeneratorBlock* block) {
  auto* s = new GeneratorState;
  s->block = block;
  WinSetWindowPtr(dlg, QWL_USER, s);
  // One dialog serves two uses; for choosing defaults it gets another title and another text on
  // its OK button.
  if (block->ChoosingDefaults) {
    WinSetWindowText(dlg, "Generator Defaults");
    WinSetDlgItemText(dlg, DID_OK, "OK");
  }
  // The look-alikes are told apart best in a fixed font.
  static const char font[] = "10.Courier";
  // The size includes the terminating zero, which belongs to the parameter's value.
  WinSetPresParam(WinWindowFromID(dlg, ids::GenResult), PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
  ShowOptions(dlg, Normalized(block->Options));
  Regenerate(dlg, *s);
  // Filling the controls can itself send change notifications. Until here WM_CONTROL ignores them,
  // so no password is made from half-filled options.
  s->ready = true;
}

void Release(HWND dlg) {
  // The unique_ptr deletes the state on return, and its destructor wipes the password.
  std::unique_ptr<GeneratorState> s(StateOf(dlg));
  WinSetWindowPtr(dlg, QWL_USER, nullptr);
  // The control has its own copy of the password, which wiping the state does not reach.
  WinSetDlgItemText(dlg, ids::GenResult, "");
}

}  // namespace

MRESULT EXPENTRY GeneratorDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  GeneratorState* s = StateOf(hwnd);
  switch (msg) {
    case WM_INITDLG:
      InitDialog(hwnd, static_cast<GeneratorBlock*>(PVOIDFROMMP(mp2)));
      PmSetSecretText(WinWindowFromID(hwnd, ids::GenResult), TRUE);
      return MRFROMLONG(FALSE);
    case WM_CONTROL: {
      if (!s || !s->ready) break;
      const ULONG id = SHORT1FROMMP(mp1);
      const USHORT code = SHORT2FROMMP(mp1);
      const bool checkBox = IsClassCheck(id) || id == ids::GenAvoidCheck || id == ids::GenPassphraseCheck;
      const bool spin = id == ids::GenLengthSpin || id == ids::GenWordsSpin;
      // This comes before Regenerate, so the options are read after a cleared last class is back
      // on.
      if (code == BN_CLICKED && IsClassCheck(id)) ClassClicked(hwnd, id);
      // Notification codes have meaning only together with the kind of control, so each code is
      // tested with its own kind.
      if ((checkBox && code == BN_CLICKED) || (spin && code == SPBN_CHANGE)) Regenerate(hwnd, *s);
      break;
    }
    case WM_COMMAND:
      if (!s) break;
      switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
          s->block->Options = ReadOptions(hwnd);
          // The password taken is the one the person saw; nothing is generated anew on OK.
          s->block->Password = s->shown;
          WinDismissDlg(hwnd, 1);
          return nullptr;
        case DID_CANCEL: WinDismissDlg(hwnd, 0); return nullptr;
        case ids::GenAgainButton: Regenerate(hwnd, *s); return nullptr;
      }
      // Other commands stop here, because WinDefDlgProc would answer them by closing the dialog.
      return nullptr;
    case WM_DESTROY: Release(hwnd); break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Returns 1 after OK and 0 after Cancel, which leaves the block's options and password as they
// were.
ULONG RunGeneratorDialog(HWND owner, GeneratorBlock& block) {
  return WinDlgBox(HWND_DESKTOP, owner, GeneratorDlgProc, NULLHANDLE, ids::GeneratorDialog, &block);
}

// Sixteen characters with lower case and digits read as "16 characters, a-z 0-9"; a passphrase of
// five words reads as "5 words", whatever the classes say.
std::string DescribeGeneratorOptions(const GeneratorOptions& requested) {
  const GeneratorOptions o = Normalized(requested);
  if (o.passphrase) return std::to_string(o.words) + " words";
  std::string text = std::to_string(o.length) + " characters,";
  if (o.lower) text += " a-z";
  if (o.upper) text += " A-Z";
  if (o.digits) text += " 0-9";
  if (o.symbols) text += " symbols";
  if (o.avoidLookAlikes) text += ", no look-alikes";
  return text;
}

}  // namespace tn
