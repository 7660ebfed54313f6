// Message boxes, the clipboard, file icons and the control-program calls.
#pragma once
#include "pm/win.h"

// Not in PM: the program's name on the desktop, by which the window manager tells its
// windows from others' (the window class) and finds its desktop file (name.desktop). It is
// the base name of argv[0] until the program names itself; call it before the first window.
void PmSetProgramName(PCSZ name);

// Not in PM: opens a URL with the desktop's default handler (xdg-open). FALSE when the text
// is not an absolute URL or nothing could take it. Which schemes may be opened is the
// program's to decide before it calls.
BOOL PmOpenUrl(PCSZ url);

// Message box styles and answers.
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_RETRYCANCEL 0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO 0x0004
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_ENTERCANCEL 0x0008
#define MB_NOICON 0x0000
#define MB_ICONQUESTION 0x0010
#define MB_ICONEXCLAMATION 0x0020
#define MB_ICONASTERISK 0x0030
#define MB_ICONHAND 0x0040
#define MB_QUERY MB_ICONQUESTION
#define MB_WARNING MB_ICONEXCLAMATION
#define MB_INFORMATION MB_ICONASTERISK
#define MB_CRITICAL MB_ICONHAND
#define MB_ERROR MB_ICONHAND
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_HELP 0x2000
#define MB_MOVEABLE 0x4000

#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
#define MBID_ERROR 0xffff

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle);

// Clipboard. Text is CF_TEXT given as a pointer (CFI_POINTER) to a block from
// DosAllocSharedMem, which belongs to the clipboard once handed over.
#define CF_TEXT 1
#define CF_BITMAP 2
#define CFI_OWNERFREE 0x0001
#define CFI_OWNERDISPLAY 0x0002
#define CFI_POINTER 0x0400
#define CFI_HANDLE 0x0200
BOOL WinOpenClipbrd(HAB hab);
BOOL WinEmptyClipbrd(HAB hab);
BOOL WinSetClipbrdData(HAB hab, LHANDLE ulData, ULONG fmt, ULONG rgfFmtInfo);
// The data stays valid until the clipboard is closed.
LHANDLE WinQueryClipbrdData(HAB hab, ULONG fmt);
BOOL WinCloseClipbrd(HAB hab);
// The text just put on the clipboard is a password: it is taken off after the delay (as is
// any copy out of a PmSetSecretText field), unless something else was copied since.
void PmClearClipboardSecretLater();
// Takes such a text off now, if it is still there (the program ends).
void PmClearClipboardSecret();
// The delay, 30000 ms until the program sets another; 0 leaves the text there (it still
// goes when the program ends).
void PmSetClipboardSecretDelay(ULONG milliseconds);
ULONG PmQueryClipboardSecretDelay();

#define PAG_READ 0x0001
#define PAG_WRITE 0x0002
#define PAG_EXECUTE 0x0004
#define PAG_GUARD 0x0008
#define PAG_COMMIT 0x0010
#define OBJ_TILE 0x0040
#define OBJ_GIVEABLE 0x0200
#define OBJ_GETTABLE 0x0100
APIRET DosAllocSharedMem(PPVOID ppb, PCSZ pszName, ULONG cb, ULONG flag);
APIRET DosFreeMem(PVOID pb);

// The icon of a file: an image file is its own icon, another existing file gets the icon of
// its file type, a missing file none (0).
HPOINTER WinLoadFileIcon(PCSZ pszFileName, BOOL fPrivate);
BOOL WinFreeFileIcon(HPOINTER hptr);

// Starting programs. pArg is the program name, a zero byte, the argument text, a zero byte and
// a final zero byte; the argument reaches the program as one argument, exactly as given. No
// shell is involved. Children that finish are reaped, so none is left a zombie.
#define EXEC_SYNC 0
#define EXEC_ASYNC 1
#define EXEC_ASYNCRESULT 2
#define EXEC_TRACE 3
#define EXEC_BACKGROUND 4
struct RESULTCODES {
  ULONG codeTerminate;  // the process id for asynchronous starts
  ULONG codeResult;
};
using PRESULTCODES = RESULTCODES*;
APIRET DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG execFlag, PCSZ pArg, PCSZ pEnv, PRESULTCODES pRes,
                  PCSZ pName);

#define FIL_STANDARD 1
#define FIL_QUERYEASIZE 2
#define FIL_QUERYFULLNAME 5
APIRET DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfoBuf, ULONG cbInfoBuf);
