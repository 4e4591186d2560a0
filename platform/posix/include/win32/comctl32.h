// comctl32: the part of it that Kelvane uses, declared from the published documentation.
#pragma once

#include "base.h"

// Common controls initialisation -----------------------------------------------
typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;
  // An OR of the ICC_ flags below, one bit for each family of controls.
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
// The eight flags above together, 0x01 through 0x80; ICC_STANDARD_CLASSES lies outside it and has
// to be added separately.
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_STANDARD_CLASSES 0x00004000

void WINAPI InitCommonControls();
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// Progress bar -------------------------------------------------------------------
#define PROGRESS_CLASSA "msctls_progress32"
#define PROGRESS_CLASS PROGRESS_CLASSA

#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04

// Numbers from WM_USER up belong to the window class, so these mean this only to a progress bar.
// Both limits share lParam, 16 bits each; PBM_SETRANGE32 takes wider ones.
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)

// Signed 32-bit limits, so a range set with PBM_SETRANGE32 fits.
typedef struct {
  int iLow;
  int iHigh;
} PBRANGE, *PPBRANGE;
