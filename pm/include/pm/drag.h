// Direct manipulation as a drop target: files dragged from a file manager reach
// the window under the pointer as DM_DRAGOVER, DM_DRAGLEAVE and DM_DROP; mp1 is
// the drag information, mp2 the pointer in desktop coordinates (MPFROM2SHORT).
#pragma once

#include "pm/types.h"

#define DM_DROP 0x0502
#define DM_DRAGOVER 0x0500
#define DM_DRAGLEAVE 0x0501
#define DM_ENDCONVERSATION 0x0503  // to the item's window: mp1 ulItemID, mp2 DMFL_*

// Answers to DM_DRAGOVER: MRFROM2SHORT(DOR_*, DO_*).
#define DOR_NODROP 0x0000
#define DOR_DROP 0x0001
#define DOR_NODROPOP 0x0002
#define DOR_NEVERDROP 0x0003

#define DO_DEFAULT 0xBFFE
#define DO_UNKNOWN 0xBFFF
#define DO_COPY 0x0010
#define DO_LINK 0x0018
#define DO_MOVE 0x0020

#define DMFL_TARGETSUCCESSFUL 0x0001
#define DMFL_TARGETFAIL 0x0002

typedef ULONG HSTR;

struct DRAGITEM {
  HWND hwndItem;  // the source's window; gets DM_ENDCONVERSATION
  ULONG ulItemID;
  HSTR hstrType;
  HSTR hstrRMF;
  HSTR hstrContainerName;  // the folder holding the file, "/" ended only at the root
  HSTR hstrSourceName;     // the file's own name
  HSTR hstrTargetName;
  SHORT cxOffset;
  SHORT cyOffset;
  USHORT fsControl;
  USHORT fsSupportedOps;
};
typedef DRAGITEM* PDRAGITEM;

struct DRAGINFO {
  ULONG cbDraginfo;
  USHORT cbDragitem;
  USHORT usOperation;
  HWND hwndSource;
  SHORT xDrop;  // pointer, desktop coordinates
  SHORT yDrop;
  USHORT cditem;
  USHORT usReserved;
};
typedef DRAGINFO* PDRAGINFO;

BOOL DrgAccessDraginfo(PDRAGINFO pdinfo);
PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG i);
ULONG DrgQueryDragitemCount(PDRAGINFO pdinfo);
// Copies the string (cut to cbBuffer - 1 bytes, always terminated); returns its length.
ULONG DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer);
ULONG DrgQueryStrNameLen(HSTR hstr);
BOOL DrgFreeDraginfo(PDRAGINFO pdinfo);
