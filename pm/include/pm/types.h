// Basic types of the window layer, with the names the program's code uses.
#pragma once
#include <cstdint>
#include <cstddef>

using ULONG = std::uint32_t;
using LONG = std::int32_t;
using USHORT = std::uint16_t;
using SHORT = std::int16_t;
using UCHAR = unsigned char;
using BYTE = unsigned char;
using CHAR = char;
using BOOL = std::uint32_t;
using APIRET = ULONG;
using PSZ = char*;
using PCSZ = const char*;
using PCH = char*;
using PCHAR = char*;
using PVOID = void*;
using PPVOID = void**;
using PULONG = ULONG*;
using PLONG = LONG*;
using PUSHORT = USHORT*;
using PBYTE = BYTE*;

// Handles are opaque numbers, wide enough to carry a pointer where PM stores one.
using LHANDLE = std::uintptr_t;
using HWND = LHANDLE;
using HAB = LHANDLE;
using HMQ = LHANDLE;
using HPS = LHANDLE;
using HPOINTER = LHANDLE;
using HBITMAP = LHANDLE;
using HMODULE = LHANDLE;
using HACCEL = LHANDLE;
using PHWND = HWND*;

// Message parameters and results are pointer-sized.
using MPARAM = void*;
using MRESULT = void*;
using PFNWP = MRESULT (*)(HWND, ULONG, MPARAM, MPARAM);

#ifndef EXPENTRY
#define EXPENTRY
#endif
#ifndef APIENTRY
#define APIENTRY
#endif

#ifndef TRUE
// BOOL is a plain 32-bit integer, so a nonzero result other than 1 still counts as true in an if
// but differs from TRUE. Test results for zero or nonzero rather than comparing them with TRUE.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define NULLHANDLE ((LHANDLE)0)

struct POINTL {
  LONG x;
  LONG y;
};
using PPOINTL = POINTL*;

struct SIZEL {
  LONG cx;
  LONG cy;
};
using PSIZEL = SIZEL*;

// Rectangles are exclusive at the right and the top.
struct RECTL {
  LONG xLeft;
  // With y growing upward, yBottom is the smaller of the two y values. The rectangle {10, 20, 30,
  // 50} is 20 wide and 30 high.
  LONG yBottom;
  LONG xRight;
  LONG yTop;
};
using PRECTL = RECTL*;

struct SWP {
  ULONG fl;
  // The height comes before the width and y before x, so an initializer without member names must
  // follow that order.
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  HWND hwndInsertBehind;
  HWND hwnd;
  ULONG ulReserved1;
  ULONG ulReserved2;
};
using PSWP = SWP*;

struct QMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
  ULONG reserved;
};
using PQMSG = QMSG*;

#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(void*)(p))
#define MPFROMHWND(h) ((MPARAM)(std::uintptr_t)(h))
#define MPFROMCHAR(c) ((MPARAM)(std::uintptr_t)(UCHAR)(c))
#define MPFROMSHORT(s) ((MPARAM)(std::uintptr_t)(USHORT)(s))
// The USHORT casts keep a negative half from spilling into the other one: MPFROM2SHORT(-1, 2) is
// 0x0002FFFF, and SHORT1FROMMP gives back 0xFFFF, which the reader casts to SHORT to regain the
// sign.
#define MPFROM2SHORT(s1, s2) ((MPARAM)(std::uintptr_t)(((ULONG)(USHORT)(s1)) | (((ULONG)(USHORT)(s2)) << 16)))
#define MPFROMSH2CH(s, c1, c2)                                                    \
  ((MPARAM)(std::uintptr_t)(((ULONG)(USHORT)(s)) | (((ULONG)(UCHAR)(c1)) << 16) | \
                            (((ULONG)(UCHAR)(c2)) << 24)))
// The value passes through ULONG and is widened with zeros, so -1 arrives as 0xFFFFFFFF even where
// a pointer has 64 bits. A reader that needs the sign casts LONGFROMMP's result to LONG.
#define MPFROMLONG(l) ((MPARAM)(std::uintptr_t)(ULONG)(l))

#define PVOIDFROMMP(mp) ((void*)(mp))
// Keeps the full pointer width. LONGFROMMP cuts to 32 bits and would lose the upper half of a
// handle that carries a pointer.
#define HWNDFROMMP(mp) ((HWND)(std::uintptr_t)(mp))
#define CHAR1FROMMP(mp) ((UCHAR)((std::uintptr_t)(mp)))
#define CHAR2FROMMP(mp) ((UCHAR)((std::uintptr_t)(mp) >> 8))
#define CHAR3FROMMP(mp) ((UCHAR)((std::uintptr_t)(mp) >> 16))
#define CHAR4FROMMP(mp) ((UCHAR)((std::uintptr_t)(mp) >> 24))
#define SHORT1FROMMP(mp) ((USHORT)(std::uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)((std::uintptr_t)(mp) >> 16))
#define LONGFROMMP(mp) ((ULONG)(std::uintptr_t)(mp))

#define MRFROMP(p) ((MRESULT)(void*)(p))
#define MRFROMSHORT(s) ((MRESULT)(std::uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(s1, s2) \
  ((MRESULT)(std::uintptr_t)(((ULONG)(USHORT)(s1)) | (((ULONG)(USHORT)(s2)) << 16)))
#define MRFROMLONG(l) ((MRESULT)(std::uintptr_t)(ULONG)(l))
#define PVOIDFROMMR(mr) ((void*)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(std::uintptr_t)(mr))
#define SHORT2FROMMR(mr) ((USHORT)((std::uintptr_t)(mr) >> 16))
#define LONGFROMMR(mr) ((ULONG)(std::uintptr_t)(mr))

// The high half is widened to ULONG before the shift, which binds tighter than the |.
// MAKEULONG(0x1234, 0x5678) is 0x56781234, and LOUSHORT and HIUSHORT take it apart again.
#define MAKEULONG(l, h) ((ULONG)(((USHORT)(l)) | ((ULONG)((USHORT)(h))) << 16))
#define MAKELONG(l, h) ((LONG)MAKEULONG(l, h))
#define MAKEUSHORT(l, h) ((USHORT)(((UCHAR)(l)) | ((USHORT)((UCHAR)(h))) << 8))
#define LOUSHORT(l) ((USHORT)((ULONG)(l)))
#define HIUSHORT(l) ((USHORT)(((ULONG)(l) >> 16) & 0xffff))
#define LOUCHAR(w) ((UCHAR)(w))
#define HIUCHAR(w) ((UCHAR)(((USHORT)(w) >> 8) & 0xff))

// Return codes of the control-program calls.
#define NO_ERROR 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_PARAMETER 87
#define ERROR_BUFFER_OVERFLOW 111
#define ERROR_INVALID_FUNCTION 1
