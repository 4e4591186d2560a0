// Base types and macros of the Win32 surface, with the sizes Win32 gives them.
// On a 64-bit host the pointer-sized types stay pointer-sized, while LONG,
// DWORD and UINT stay 32 bits, exactly as in 64-bit Windows.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY
#define NTAPI

// An int and not a bool, so a true answer may be any nonzero value. Test against zero, since a
// comparison with TRUE misses a 2 or a -1.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned char BOOLEAN;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef int INT;
typedef unsigned int UINT;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
// A 16-bit integer, distinct from wchar_t and char16_t, so neither L"..." nor u"..." literals
// convert to LPCWSTR without a cast.
typedef uint16_t WCHAR;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef CHAR* PSTR;
typedef const CHAR* PCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BOOL* LPBOOL;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef WORD* LPWORD;
typedef int32_t HRESULT;

// Without the anonymous members, which ISO C++ has not; QuadPart and u. are Win32's names.
typedef union _LARGE_INTEGER {
  // The halves line up with QuadPart on a little-endian host: 0x100000002 in QuadPart reads as
  // LowPart 2 and HighPart 1.
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef ULONG_PTR SIZE_T;
typedef LONG_PTR SSIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;

// Handles are opaque pointer-typed values; the layer hands out small integers.
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;
// Each handle is a pointer to its own struct, so passing an HMENU for an HWND does not compile.
// All of them convert silently to HANDLE, a void*, but coming back takes a cast.
#define KELVANE_DECLARE_HANDLE(name) \
  struct name##__ {                  \
    int unused;                      \
  };                                 \
  typedef struct name##__* name
KELVANE_DECLARE_HANDLE(HWND);
KELVANE_DECLARE_HANDLE(HINSTANCE);
KELVANE_DECLARE_HANDLE(HICON);
KELVANE_DECLARE_HANDLE(HMENU);
KELVANE_DECLARE_HANDLE(HBRUSH);
KELVANE_DECLARE_HANDLE(HFONT);
KELVANE_DECLARE_HANDLE(HDC);
KELVANE_DECLARE_HANDLE(HRSRC);
KELVANE_DECLARE_HANDLE(HGDIOBJ);
KELVANE_DECLARE_HANDLE(HBITMAP);
KELVANE_DECLARE_HANDLE(HRGN);
#undef KELVANE_DECLARE_HANDLE
// The same type as HINSTANCE, which lets main pass GetModuleHandleA's result straight to WinMain.
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;

#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif
#ifndef NULL
#define NULL nullptr
#endif

// Counts the terminating NUL, so a buffer of this size holds 259 characters of path.
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu

// All bits set, not null. CreateFileA and FindFirstFileA fail with this value while CreateThread
// and OpenProcess fail with NULL, so each needs its own test.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
// The result is unsigned: a high word of 0xFFFF gives 65535, and a signed quantity such as a
// coordinate needs a further cast to short.
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
#define MAKEWORD(a, b) \
  (static_cast<WORD>((static_cast<DWORD_PTR>(a) & 0xff) | ((static_cast<DWORD_PTR>(b) & 0xff) << 8)))
#define MAKELONG(a, b) \
  (static_cast<LONG>((static_cast<DWORD_PTR>(a) & 0xffff) | ((static_cast<DWORD_PTR>(b) & 0xffff) << 16)))
// The step through DWORD stops sign extension. MAKELONG(0, 0x8000) is a negative LONG, which would
// widen to 0xFFFFFFFF80000000; this way it stays 0x80000000.
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELRESULT(l, h) (static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(l, h))))

#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)
// The number itself becomes the pointer value, so it must never be dereferenced. The WORD cast
// keeps it below 0x10000, which is what IS_INTRESOURCE tests for.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA

#define S_OK 0
#define S_FALSE 1
#define E_FAIL static_cast<HRESULT>(0x80004005u)
#define E_INVALIDARG static_cast<HRESULT>(0x80070057u)
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000Eu)
// Works on the sign alone, so S_FALSE (1) counts as success too.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

// Join the halves by widening the high one before the shift: (ULONGLONG)high << 32 | low. The
// struct is aligned to 4 bytes only, so it should not be read through a 64-bit pointer.
typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *PSIZE, *LPSIZE;

// right and bottom lie just outside the rectangle, so the width is right - left with nothing
// added.
typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;
