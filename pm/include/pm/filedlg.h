// The standard file dialog, shown with Qt's file dialog.
#pragma once

#include "pm/types.h"

#define FDS_CENTER 0x00000001UL
#define FDS_PRELOAD_VOLINFO 0x00000020UL
#define FDS_OPEN_DIALOG 0x00000100UL
#define FDS_SAVEAS_DIALOG 0x00000200UL

#define FDS_SUCCESSFUL 0
#define FDS_ERR_PATH_TOO_LONG 8

#ifndef CCHMAXPATH
#define CCHMAXPATH 260
#endif

struct FILEDLG {
  ULONG cbSize;
  ULONG fl;
  ULONG ulUser;
  LONG lReturn;  // DID_OK or DID_CANCEL
  LONG lSRC;     // FDS_SUCCESSFUL or FDS_ERR_*
  PSZ pszTitle;
  PSZ pszOKButton;
  PFNWP pfnDlgProc;
  PSZ pszIType;
  PSZ* papszITypeList;
  PSZ pszIDrive;
  PSZ* papszIDriveList;
  HMODULE hMod;
  CHAR szFullFile[CCHMAXPATH];
  PSZ* papszFQFilename;
  ULONG ulFQFCount;
  USHORT usDlgId;
  SHORT x;
  SHORT y;
  SHORT sEAType;
};
typedef FILEDLG* PFILEDLG;

// Modal. szFullFile comes in as a name or a mask ("*.crp"; a path before the
// last "/" names the folder to start in) and leaves, after a choice, as the
// chosen file's absolute path with lReturn DID_OK. FDS_SAVEAS_DIALOG takes a name
// that does not exist yet; FDS_OPEN_DIALOG only an existing file, and stays open on
// another name. Cancelled: szFullFile unchanged, lReturn DID_CANCEL.
// Returns a nonzero handle when the dialog ran, 0 on bad arguments.
HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild);
