// user32's standard controls (BUTTON, STATIC, EDIT, LISTBOX): styles, messages
// and notification codes, declared from the published documentation.
#pragma once

#include "base.h"

// What a control answers to WM_GETDLGCODE. The dialog manager may declare
// these too; the values are the published ones either way.
#ifndef DLGC_WANTARROWS
#define DLGC_WANTARROWS 0x0001
#endif
#ifndef DLGC_WANTTAB
// user32.h defines the DLGC_ names without guards. Either include order compiles because the
// guards here skip names already defined, and because a repeated definition with the same tokens
// is legal; the two lists must therefore stay identical.
#define DLGC_WANTTAB 0x0002
#endif
#ifndef DLGC_WANTALLKEYS
#define DLGC_WANTALLKEYS 0x0004
#endif
#ifndef DLGC_WANTMESSAGE
// The same bit as DLGC_WANTALLKEYS, so an answer cannot tell the two apart.
#define DLGC_WANTMESSAGE 0x0004
#endif
#ifndef DLGC_HASSETSEL
#define DLGC_HASSETSEL 0x0008
#endif
#ifndef DLGC_DEFPUSHBUTTON
// This and the next value tell the dialog manager that the control is a push button, and whether
// it is the default one now, so that the default can move with the focus.
#define DLGC_DEFPUSHBUTTON 0x0010
#endif
#ifndef DLGC_UNDEFPUSHBUTTON
#define DLGC_UNDEFPUSHBUTTON 0x0020
#endif
#ifndef DLGC_RADIOBUTTON
#define DLGC_RADIOBUTTON 0x0040
#endif
#ifndef DLGC_WANTCHARS
#define DLGC_WANTCHARS 0x0080
#endif
#ifndef DLGC_STATIC
#define DLGC_STATIC 0x0100
#endif
#ifndef DLGC_BUTTON
#define DLGC_BUTTON 0x2000
#endif

// WM_NCHITTEST answers that controls give
#ifndef HTTRANSPARENT
#define HTTRANSPARENT (-1)
#endif
#ifndef HTCLIENT
#define HTCLIENT 1
#endif

// Buttons ---------------------------------------------------------------------
#ifndef BS_PUSHBUTTON
#define BS_PUSHBUTTON 0x00000000
#endif
#ifndef BS_DEFPUSHBUTTON
// The button kinds are numbers, not flags: 3 is BS_AUTOCHECKBOX, not BS_DEFPUSHBUTTON with
// BS_CHECKBOX. Testing one with & matches other kinds as well.
#define BS_DEFPUSHBUTTON 0x00000001
#endif
#ifndef BS_CHECKBOX
#define BS_CHECKBOX 0x00000002
#endif
#ifndef BS_AUTOCHECKBOX
#define BS_AUTOCHECKBOX 0x00000003
#endif
#ifndef BS_RADIOBUTTON
#define BS_RADIOBUTTON 0x00000004
#endif
#ifndef BS_3STATE
#define BS_3STATE 0x00000005
#endif
#ifndef BS_AUTO3STATE
#define BS_AUTO3STATE 0x00000006
#endif
#ifndef BS_GROUPBOX
#define BS_GROUPBOX 0x00000007
#endif
#ifndef BS_USERBUTTON
#define BS_USERBUTTON 0x00000008
#endif
#ifndef BS_AUTORADIOBUTTON
#define BS_AUTORADIOBUTTON 0x00000009
#endif
#ifndef BS_OWNERDRAW
#define BS_OWNERDRAW 0x0000000B
#endif
#ifndef BS_TYPEMASK
// Cut the kind out with this before comparing: a style of 0x50010003 (child, visible, tab stop)
// gives 3, BS_AUTOCHECKBOX.
#define BS_TYPEMASK 0x0000000F
#endif
#ifndef BS_LEFTTEXT
#define BS_LEFTTEXT 0x00000020
#endif
#ifndef BS_NOTIFY
// Without this style a standard button does not send its parent the focus notifications.
#define BS_NOTIFY 0x00004000
#endif

#ifndef BM_GETCHECK
#define BM_GETCHECK 0x00F0
#endif
#ifndef BM_SETCHECK
#define BM_SETCHECK 0x00F1
#endif
#ifndef BM_GETSTATE
// Answers a mix of the BST_ values: a checked button with the focus gives 0x0009. Mask out the
// lowest two bits to get the check state alone.
#define BM_GETSTATE 0x00F2
#endif
#ifndef BM_SETSTATE
#define BM_SETSTATE 0x00F3
#endif
#ifndef BM_SETSTYLE
#define BM_SETSTYLE 0x00F4
#endif
#ifndef BM_CLICK
#define BM_CLICK 0x00F5
#endif

#ifndef BST_UNCHECKED
#define BST_UNCHECKED 0x0000
#endif
#ifndef BST_CHECKED
#define BST_CHECKED 0x0001
#endif
#ifndef BST_INDETERMINATE
#define BST_INDETERMINATE 0x0002
#endif
#ifndef BST_PUSHED
#define BST_PUSHED 0x0004
#endif
#ifndef BST_FOCUS
#define BST_FOCUS 0x0008
#endif

#ifndef BN_CLICKED
// Zero, so the wParam of a click's WM_COMMAND is simply the button's id.
#define BN_CLICKED 0
#endif
#ifndef BN_DOUBLECLICKED
#define BN_DOUBLECLICKED 5
#endif
#ifndef BN_DBLCLK
#define BN_DBLCLK BN_DOUBLECLICKED
#endif
#ifndef BN_SETFOCUS
#define BN_SETFOCUS 6
#endif
#ifndef BN_KILLFOCUS
#define BN_KILLFOCUS 7
#endif

// Statics ---------------------------------------------------------------------
#ifndef SS_LEFT
#define SS_LEFT 0x00000000
#endif
#ifndef SS_CENTER
// As with buttons, the kind is a number in the low bits, to be compared after masking with
// SS_TYPEMASK.
#define SS_CENTER 0x00000001
#endif
#ifndef SS_RIGHT
#define SS_RIGHT 0x00000002
#endif
#ifndef SS_ICON
#define SS_ICON 0x00000003
#endif
#ifndef SS_TYPEMASK
#define SS_TYPEMASK 0x0000001F
#endif
#ifndef SS_NOPREFIX
#define SS_NOPREFIX 0x00000080
#endif
#ifndef SS_NOTIFY
// Without it a standard static answers HTTRANSPARENT to the hit test, and clicks go to the window
// beneath.
#define SS_NOTIFY 0x00000100
#endif
#ifndef SS_ELLIPSISMASK
// A two-bit field, not three flags: SS_WORDELLIPSIS has the bits of both others, so mask with
// SS_ELLIPSISMASK and compare. The guard looks at the mask alone, so a header that defines the
// mask first must define all four.
#define SS_ENDELLIPSIS 0x00004000
#define SS_PATHELLIPSIS 0x00008000
#define SS_WORDELLIPSIS 0x0000C000
#define SS_ELLIPSISMASK 0x0000C000
#endif

#ifndef STM_SETICON
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#endif
#ifndef STN_CLICKED
#define STN_CLICKED 0
#endif
#ifndef STN_DBLCLK
#define STN_DBLCLK 1
#endif
#ifndef STN_ENABLE
#define STN_ENABLE 2
#endif
#ifndef STN_DISABLE
#define STN_DISABLE 3
#endif

// Edits -----------------------------------------------------------------------
#define ES_LEFT 0x0000
// ES_LEFT is zero and cannot be tested with &; an edit is left-aligned when neither this bit nor
// ES_RIGHT is set.
#define ES_CENTER 0x0001
#define ES_RIGHT 0x0002
#define ES_MULTILINE 0x0004
#define ES_UPPERCASE 0x0008
#define ES_LOWERCASE 0x0010
#define ES_PASSWORD 0x0020
#define ES_AUTOVSCROLL 0x0040
#define ES_AUTOHSCROLL 0x0080
#define ES_NOHIDESEL 0x0100
#define ES_OEMCONVERT 0x0400
#define ES_READONLY 0x0800
// Lets Enter start a new line in a multi-line edit inside a dialog, where it would otherwise press
// the default button.
#define ES_WANTRETURN 0x1000
#define ES_NUMBER 0x2000

#ifndef EM_GETSEL
#define EM_GETSEL 0x00B0
#endif
#ifndef EM_SETSEL
// The range runs from wParam up to but not including lParam; 0 and -1 select the whole text.
#define EM_SETSEL 0x00B1
#endif
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETLIMITTEXT 0x00D5

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
// Sent before the changed text is drawn, whereas EN_CHANGE comes after.
#define EN_UPDATE 0x0400
#define EN_MAXTEXT 0x0501

// List boxes ------------------------------------------------------------------
#define LBS_NOTIFY 0x0001
#define LBS_SORT 0x0002
#define LBS_NOREDRAW 0x0004
#define LBS_MULTIPLESEL 0x0008
#define LBS_HASSTRINGS 0x0040
#define LBS_NOINTEGRALHEIGHT 0x0100
#define LBS_WANTKEYBOARDINPUT 0x0400
#define LBS_EXTENDEDSEL 0x0800
// Expands to WS_VSCROLL and WS_BORDER, which base.h does not define, so code that uses it needs
// user32.h too.
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETCURSEL 0x0186
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
// The length leaves out the terminating NUL, so the buffer for LB_GETTEXT needs one more.
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_GETTOPINDEX 0x018E
#define LB_SETTOPINDEX 0x0197
#define LB_GETCARETINDEX 0x019F
#define LB_GETITEMHEIGHT 0x01A1

#define LB_OKAY 0
// Index 0 is a real item, so compare answers with LB_ERR and keep them signed; a test against zero
// takes the first item for a failure.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

// Travels in the high word of wParam, where HIWORD reads it as 65534; cast that to short before
// comparing.
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5
