// user32: the part of it that Kelvane uses, declared from the published documentation.
// The native build is 64-bit, so pointer-sized fields and offsets follow Win64:
// GWL_WNDPROC, GWL_HINSTANCE, GWL_HWNDPARENT and GWL_USERDATA do not exist, and
// pointer-sized window data is reached only through the ...LongPtr forms.
#pragma once

#include "base.h"

// Procedures -----------------------------------------------------------------
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// Returns whether it handled the message, not the message's result; with a few exceptions the
// result goes into DWLP_MSGRESULT first. A window procedure returns its result directly.
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// Messages -------------------------------------------------------------------
#define WM_NULL 0x0000
// Answering -1 abandons the creation and makes CreateWindowExA return NULL.
#define WM_CREATE 0x0001
// Reaches a window while its children still exist; WM_NCDESTROY comes after they are gone and is
// the place to free data tied to the window.
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
// wParam counts the NUL, but the answer and WM_GETTEXTLENGTH do not.
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// Never reaches a window procedure: it makes GetMessageA return 0, which ends the message loop.
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_WININICHANGE 0x001A
#define WM_SETTINGCHANGE WM_WININICHANGE
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
// Sent before the change with a WINDOWPOS the window may still alter; WM_WINDOWPOSCHANGED reports
// the outcome.
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_DISPLAYCHANGE 0x007E
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
// Arrives before WM_CREATE, and answering FALSE stops the creation. A pointer stored here is there
// for the messages that follow.
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
// The first and last key values mark a range for message filters, so this one equals WM_KEYDOWN on
// purpose and the two cannot both be cases of one switch.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
// Produced by TranslateMessage from a key press; a loop without that call delivers no characters.
#define WM_CHAR 0x0102
// The form key presses take while Alt is held, so code that watches WM_KEYDOWN alone misses them.
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0109
// TRUE lets the dialog manager set the focus to the control in wParam; a procedure that has set
// the focus itself returns FALSE.
#define WM_INITDIALOG 0x0110
// The low word of wParam is the control's id, the high word its notification code, and lParam its
// window. EN_CHANGE from control 1001 arrives as 0x030003E9.
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
// Sent in place of the second WM_LBUTTONDOWN, and only to windows whose class has CS_DBLCLKS.
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
// The position in lParam is in screen coordinates, unlike that of the button messages, which is
// relative to the client area.
#define WM_MOUSEWHEEL 0x020A
#define WHEEL_DELTA 120
// The cast to short restores the sign that HIWORD drops: one notch backwards is 0xFF88, which
// reads as 65416 without it and as -120 with it.
#define GET_WHEEL_DELTA_WPARAM(w) (static_cast<short>(HIWORD(w)))
#define WM_PARENTNOTIFY 0x0210
#define WM_SIZING 0x0214
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
// Values from here up to WM_APP belong to each window class. Dialogs already use the first few for
// DM_GETDEFID and its neighbours, so a dialog's own messages should start higher or at WM_APP.
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_ACTIVATE states and WM_SIZE kinds
#define WA_INACTIVE 0
// The state is in the low word of wParam; the high word tells whether the window is minimized, so
// do not compare wParam as a whole.
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define SIZE_MAXSHOW 3
#define SIZE_MAXHIDE 4

// WM_SETICON / WM_GETICON kinds
#define ICON_SMALL 0
#define ICON_BIG 1

// Mouse key flags in wParam
#define MK_LBUTTON 0x0001
// These are bits and several may be set at once, so test them with & and not with ==.
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// Virtual keys
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
// The Alt key.
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
// Page Up, with Page Down next as VK_NEXT. Letters and digits have no names here: their codes are
// those of the ASCII capitals and digits, such as 'A'.
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70

// Window styles --------------------------------------------------------------
#define WS_OVERLAPPED 0x00000000
// Too large for an int, so the literal is unsigned. A style read with GetWindowLongA is a signed
// LONG and is best cast to DWORD before comparing.
#define WS_POPUP 0x80000000
#define WS_CHILD 0x40000000
#define WS_MINIMIZE 0x20000000
#define WS_VISIBLE 0x10000000
#define WS_DISABLED 0x08000000
#define WS_CLIPSIBLINGS 0x04000000
#define WS_CLIPCHILDREN 0x02000000
#define WS_MAXIMIZE 0x01000000
// WS_BORDER and WS_DLGFRAME together (0x00800000 | 0x00400000). A window has a caption only if
// both bits are set, so test (style & WS_CAPTION) == WS_CAPTION.
#define WS_CAPTION 0x00C00000
#define WS_BORDER 0x00800000
#define WS_DLGFRAME 0x00400000
#define WS_VSCROLL 0x00200000
#define WS_HSCROLL 0x00100000
#define WS_SYSMENU 0x00080000
#define WS_THICKFRAME 0x00040000
// Shares its bit with WS_MINIMIZEBOX, as WS_TABSTOP does with WS_MAXIMIZEBOX. On a control the bit
// means the group or tab stop, on a top-level window the caption button.
#define WS_GROUP 0x00020000
#define WS_TABSTOP 0x00010000
#define WS_MINIMIZEBOX 0x00020000
#define WS_MAXIMIZEBOX 0x00010000
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_CHILDWINDOW WS_CHILD
// Adds up to 0x00CF0000. WS_OVERLAPPED is zero and contributes nothing, so it cannot be tested
// for.
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

#define WS_EX_DLGMODALFRAME 0x00000001
#define WS_EX_NOPARENTNOTIFY 0x00000004
#define WS_EX_TOPMOST 0x00000008
#define WS_EX_ACCEPTFILES 0x00000010
#define WS_EX_TRANSPARENT 0x00000020
#define WS_EX_MDICHILD 0x00000040
#define WS_EX_TOOLWINDOW 0x00000080
#define WS_EX_WINDOWEDGE 0x00000100
#define WS_EX_CLIENTEDGE 0x00000200
#define WS_EX_CONTEXTHELP 0x00000400
#define WS_EX_RIGHT 0x00001000
#define WS_EX_LEFT 0x00000000
#define WS_EX_RTLREADING 0x00002000
#define WS_EX_LTRREADING 0x00000000
#define WS_EX_LEFTSCROLLBAR 0x00004000
#define WS_EX_RIGHTSCROLLBAR 0x00000000
// Lets Tab movement go into this window's children; without it they are skipped when a dialog
// looks for the next control.
#define WS_EX_CONTROLPARENT 0x00010000
#define WS_EX_STATICEDGE 0x00020000
#define WS_EX_APPWINDOW 0x00040000
#define WS_EX_LAYERED 0x00080000
#define WS_EX_NOINHERITLAYOUT 0x00100000
#define WS_EX_LAYOUTRTL 0x00400000
#define WS_EX_COMPOSITED 0x02000000
#define WS_EX_NOACTIVATE 0x08000000
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)
#define WS_EX_PALETTEWINDOW (WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST)

// Dialog styles
#define DS_ABSALIGN 0x0001
#define DS_SYSMODAL 0x0002
#define DS_3DLOOK 0x0004
#define DS_FIXEDSYS 0x0008
#define DS_NOFAILCREATE 0x0010
#define DS_LOCALEDIT 0x0020
// Says that a font's size and name follow the header in the template. Code that reads a template
// must test this bit to know where the items begin.
#define DS_SETFONT 0x0040
#define DS_MODALFRAME 0x0080
#define DS_NOIDLEMSG 0x0100
#define DS_SETFOREGROUND 0x0200
#define DS_CONTROL 0x0400
#define DS_CENTER 0x0800
#define DS_CENTERMOUSE 0x1000
#define DS_CONTEXTHELP 0x2000
// Contains DS_SETFONT, so a template with this style carries the font data as well.
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

// The smallest int, -2147483648, which no real position needs. It has meaning only as an argument
// of CreateWindowExA, not as a coordinate to calculate with.
#define CW_USEDEFAULT (static_cast<int>(0x80000000u))

// Window data offsets ---------------------------------------------------------
#define GWL_STYLE (-16)
// Negative indexes name the system's own fields; zero and up are byte offsets into the extra bytes
// a class asked for with cbWndExtra.
#define GWL_EXSTYLE (-20)
#define GWL_ID (-12)
// Setting this replaces the window's procedure and returns the former one, which the new procedure
// must keep and call through CallWindowProcA.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_USERDATA (-21)
#define GWLP_ID (-12)

// A dialog keeps its result, its procedure and a user value in the window's
// extra bytes, each pointer-sized.
#define DWLP_MSGRESULT 0
// Offsets follow from the pointer sizes: with 8-byte pointers the result is at 0, the procedure at
// 8 and the user value at 16.
#define DWLP_DLGPROC (DWLP_MSGRESULT + static_cast<int>(sizeof(LRESULT)))
#define DWLP_USER (DWLP_DLGPROC + static_cast<int>(sizeof(DLGPROC)))
// The extra bytes a class needs if its windows are to work as dialogs. A class that adds bytes of
// its own asks for more than this and starts them at offset 48.
#define DLGWINDOWEXTRA 48

// Special windows
#define HWND_DESKTOP (static_cast<HWND>(nullptr))
// Passed as the parent, it makes a window that takes messages but is never shown.
#define HWND_MESSAGE (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-3)))
// Null, like HWND_DESKTOP; the parameter it is passed for decides which is meant.
#define HWND_TOP (static_cast<HWND>(nullptr))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<LONG_PTR>(1)))
// This and its neighbours are small numbers cast to handles, meaningful only as the insertAfter
// argument of SetWindowPos.
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-2)))

// ShowWindow commands
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
// Shows the window without taking activation, and so the keyboard, from the window the user is in.
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11
#define SW_MAX 11

// SetWindowPos flags
#define SWP_NOSIZE 0x0001
// Most of these flags switch something off: with this one x and y are ignored. Leave it out when
// only resizing and the window jumps to whatever x and y say.
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
// Needed after a change of frame styles through SetWindowLongA, since the frame is otherwise not
// worked out anew.
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
#define SWP_DEFERERASE 0x2000
#define SWP_ASYNCWINDOWPOS 0x4000

// GetAncestor relations
#define GA_PARENT 1
#define GA_ROOT 2
// Follows owners as well as parents, so from a dialog it reaches the main window, where GA_ROOT
// stops at the dialog.
#define GA_ROOTOWNER 3

// GetWindow relations
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
// Gives the owner, which GetWindow does not mix up with the parent as GetParent does.
#define GW_OWNER 4
#define GW_CHILD 5
#define GW_ENABLEDPOPUP 6

// PeekMessage options
#define PM_NOREMOVE 0x0000
// Without it a message that was looked at stays in the queue, and a loop that peeks again finds
// the same one.
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Dialog and message box results
#define IDOK 1
// Also the id a dialog receives in WM_COMMAND for Escape, even when it has no such button.
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// Dialog messages, and what a control answers to WM_GETDLGCODE
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
// Marks a real answer to DM_GETDEFID in the high word, with the id in the low word: default button
// 1 gives 0x534B0001. Zero means the dialog has no default button.
#define DC_HASDEFID 0x534B

// controls.h repeats these names behind guards; the text of both definitions must match, or one
// include order stops compiling.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Message box types, icons, default buttons and modality
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
// The button sets are numbers: 3 is this set, not MB_OKCANCEL joined with MB_ABORTRETRYIGNORE.
// Compare them only after masking with MB_TYPEMASK.
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFBUTTON4 0x00000300u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u
// The three masks split a type into its fields: 0x134 is MB_YESNO (4), MB_ICONEXCLAMATION (0x30)
// and MB_DEFBUTTON2 (0x100).
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONMASK 0x000000F0u
#define MB_DEFMASK 0x00000F00u

// System icons and cursors (integer resource names)
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDI_SHIELD MAKEINTRESOURCEA(32518)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK
// The same number as IDI_APPLICATION. Icons and cursors are told apart by the function they are
// given to, so LoadIconA with an IDC_ name quietly asks for an icon.
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)

// System colours (a class background is the colour index plus one)
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
// As a class background this is passed as COLOR_WINDOW + 1, that is 6, cast to HBRUSH. The added
// one keeps COLOR_SCROLLBAR, 0, distinct from a null brush.
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_WINDOWTEXT 8
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNTEXT 18

// Structures -----------------------------------------------------------------
// Dialog templates: the plain form's headers, packed on 2-byte boundaries as
// in the resource format. The extended form has no declared structure.
#pragma pack(push, 2)
typedef struct {
  // The packing matters for the size: these fields take 18 bytes, but with normal alignment sizeof
  // would be 20, and code that steps past the header by it would miss the menu, class and title
  // that follow.
  DWORD style;
  DWORD dwExtendedStyle;
  // The number of DLGITEMTEMPLATE entries that follow the header.
  WORD cdit;
  // Position and size are in dialog units, which depend on the dialog's font; MapDialogRect turns
  // them into pixels.
  short x;
  short y;
  short cx;
  short cy;
} DLGTEMPLATE, *LPDLGTEMPLATEA, *LPDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;

// Also 18 bytes. Each item starts on a 4-byte boundary within the template, so a reader rounds its
// position up before every one.
typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
} DLGITEMTEMPLATE, *PDLGITEMTEMPLATEA, *LPDLGITEMTEMPLATE;
#pragma pack(pop)

typedef struct tagWNDCLASSEXA {
  // Must be set to sizeof(WNDCLASSEXA) before the call; it is the field WNDCLASSA lacks, along
  // with hIconSm.
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  // Extra bytes for every window of the class, reached by offsets from 0 through
  // GetWindowLongPtrA.
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  // Either a brush or a system colour index plus one. Null means the window erases its own
  // background.
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  // A string or a class atom in pointer form; check with IS_INTRESOURCE before reading it as text.
  LPCSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXA, *PWNDCLASSEXA, *LPWNDCLASSEXA;

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA, *PWNDCLASSA, *LPWNDCLASSA;

typedef struct tagCREATESTRUCTA {
  // The last argument of CreateWindowExA, and the usual way to hand a new window its object during
  // WM_NCCREATE or WM_CREATE.
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  // For a child window this holds its control id, not a menu.
  HMENU hMenu;
  HWND hwndParent;
  // Height comes before width and y before x, the reverse of CreateWindowExA's arguments, so fill
  // the structure by name and not by position.
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

typedef struct tagMSG {
  // Null for a message posted to the thread itself, which DispatchMessageA has no window to give
  // to.
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *PMSG, *LPMSG;

typedef struct tagMINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
} MINMAXINFO, *PMINMAXINFO, *LPMINMAXINFO;

typedef struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  // Says which of the other fields count: with SWP_NOSIZE set, cx and cy are not to be relied on.
  UINT flags;
} WINDOWPOS, *PWINDOWPOS, *LPWINDOWPOS;

typedef struct tagNCCALCSIZE_PARAMS {
  // On entry the first rectangle is the proposed window rectangle; the handler shrinks it in place
  // to the client area.
  RECT rgrc[3];
  PWINDOWPOS lppos;
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

typedef struct tagSTYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
} STYLESTRUCT, *LPSTYLESTRUCT;

typedef struct tagNMHDR {
  // The start of larger, notification-specific structures; check code before casting the pointer
  // to one of them.
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
} NMHDR, *LPNMHDR;

typedef struct tagDRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
} DRAWITEMSTRUCT, *PDRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

typedef struct tagMEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
} MEASUREITEMSTRUCT, *PMEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;

#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002
typedef struct tagHELPINFO {
  // The structure's size in bytes.
  UINT cbSize;
  int iContextType;
  // A control id or a menu item id, depending on iContextType.
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
} HELPINFO, *LPHELPINFO;

// Window classes ---------------------------------------------------------------
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass);
// Returns 0 on failure. The atom can stand in for the class name in later calls when passed
// through MAKEINTRESOURCEA.
ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass);
BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA windowClass);
// Fails while a window of the class still exists, so destroy the windows first.
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance);
// maxCount includes the NUL, and a longer name is cut short without an error.
int WINAPI GetClassNameA(HWND window, LPSTR className, int maxCount);

// Windows ----------------------------------------------------------------------
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Forwards with an extended style of 0. As a function and not a macro it leaves other uses of the
// name alone.
inline HWND CreateWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                          HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}
// Takes the children and owned windows with it, and must be called on the thread that created the
// window.
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Use this to pass messages to a replaced procedure, not a direct call: the value obtained from
// GetWindowLongPtrA need not be a plain function address.
LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LONG WINAPI GetWindowLongA(HWND window, int index);
LONG WINAPI SetWindowLongA(HWND window, int index, LONG newLong);
LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index);
// Returns the former value, which may rightly be 0. Call SetLastError(0) first and check
// GetLastError to recognize a failure.
LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR newLong);

// For a popup this gives the owner, not the parent; GetAncestor with GA_PARENT gives the true
// parent.
HWND WINAPI GetParent(HWND window);
HWND WINAPI SetParent(HWND child, HWND newParent);
HWND WINAPI GetWindow(HWND window, UINT relation);
BOOL WINAPI IsChild(HWND parent, HWND window);
HWND WINAPI GetAncestor(HWND window, UINT relation);
// Looks at direct children only, so a control inside a nested dialog has to be sought from that
// dialog.
HWND WINAPI GetDlgItem(HWND dialog, int id);
int WINAPI GetDlgCtrlID(HWND window);
HWND WINAPI GetDesktopWindow();
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName);
// Begins after childAfter, or at the first child when it is null; passing each result back in
// walks through all matches.
HWND WINAPI FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);
// The return value is the thread's id; the process id comes through the pointer.
DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId);

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text);
int WINAPI GetWindowTextA(HWND window, LPSTR text, int maxCount);
// Leaves out the NUL: a text of 5 gives 5, and GetWindowTextA then needs a buffer and maxCount of
// 6.
int WINAPI GetWindowTextLengthA(HWND window);

// The result tells whether the window was disabled before, not whether the call worked.
BOOL WINAPI EnableWindow(HWND window, BOOL enable);
BOOL WINAPI IsWindowEnabled(HWND window);
HWND WINAPI SetActiveWindow(HWND window);
// Answers for the calling thread only, as GetFocus does, and is null when the active window
// belongs to another thread.
HWND WINAPI GetActiveWindow();
// Returns the window that had the focus before, so that it can be given back later.
HWND WINAPI SetFocus(HWND window);
HWND WINAPI GetFocus();

// Returns whether the window was visible before; FALSE is no sign of failure.
BOOL WINAPI ShowWindow(HWND window, int command);
BOOL WINAPI IsWindowVisible(HWND window);
// In screen coordinates, while GetClientRect always starts at 0,0. Convert with ScreenToClient
// before using the result to place a child.
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL WINAPI ClientToScreen(HWND window, LPPOINT point);

// Painting ----------------------------------------------------------------------
#define RDW_INVALIDATE 0x0001
#define RDW_ERASE 0x0004
#define RDW_UPDATENOW 0x0100
// With both the rectangle and the region null, the whole client area is meant.
BOOL WINAPI RedrawWindow(HWND window, const RECT* update, HRGN region, UINT flags);
BOOL WINAPI ScreenToClient(HWND window, LPPOINT point);

// Messages and queues ------------------------------------------------------------
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A message posted this way has no window, so it is lost if a modal dialog's loop picks it up. The
// target thread must already have a message queue.
BOOL WINAPI PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Returns only once the window has handled the message, so lParam may point to a local variable.
// PostMessageA returns at once, and such a pointer would dangle.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Has three outcomes despite its type: nonzero for a message, 0 for WM_QUIT and -1 for an error.
// Loop while it is greater than 0.
BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage);
// Call before DispatchMessageA; it posts the characters as new messages and leaves the given one
// unchanged.
BOOL WINAPI TranslateMessage(const MSG* message);
LRESULT WINAPI DispatchMessageA(const MSG* message);
// Nonzero means the message is already dealt with, so it must not be translated or dispatched
// again.
BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG message);
// Only notes the request: the loop gets WM_QUIT after the other posted messages have been taken,
// and the function returns straight away.
void WINAPI PostQuitMessage(int exitCode);
// Wakes only for messages that arrived since the queue was last looked at. One seen with
// PM_NOREMOVE and left there does not wake it, so empty the queue first.
BOOL WINAPI WaitMessage();
LONG WINAPI GetMessageTime();

// With a null window the id is ignored and the return value is the one to give to KillTimer. Ticks
// come through the message loop, so a busy thread gets them late and merged.
UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerFunction);
BOOL WINAPI KillTimer(HWND window, UINT_PTR id);

// Dialog boxes -------------------------------------------------------------------
INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                               LPARAM initParam);
// Runs its own message loop with the owner disabled, and returns what EndDialog was given, or -1
// if the dialog could not be made. Keep -1 out of a dialog's own results.
INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                       DLGPROC dialogProc, LPARAM initParam);
// Returns as soon as the dialog exists. The caller's loop must then offer messages to
// IsDialogMessageA, and the dialog is closed with DestroyWindow, not EndDialog.
HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                               LPARAM initParam);
HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                       DLGPROC dialogProc, LPARAM initParam);
// Passes 0 as the init parameter, so WM_INITDIALOG gets an lParam of 0.
inline INT_PTR DialogBoxA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc) {
  return DialogBoxParamA(instance, templateName, owner, dialogProc, 0);
}
inline HWND CreateDialogA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc) {
  return CreateDialogParamA(instance, templateName, owner, dialogProc, 0);
}
// Does not close the dialog on the spot: the modal loop does so after the dialog procedure
// returns, and code after the call still runs.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result);
LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Moves within a group, which starts at a control with WS_GROUP and ends before the next such one,
// wrapping around at the ends.
HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
// maxCount includes the NUL. A result of 0 may be an empty text or a failure.
UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount);
// Converts in place from dialog units to pixels, so calling it twice on one rectangle scales it
// twice.
BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect);
// Width in the low word, height in the high word, both for the system font; a dialog with its own
// font needs MapDialogRect.
LONG WINAPI GetDialogBaseUnits();

// Returns the id of the button pressed, or 0 when the box could not be shown, so compare with
// IDYES or IDOK instead of testing for nonzero.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Icons, cursors and the keyboard state ----------------------------------------
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR iconName);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName);
// The top bit means the key is down, so in this signed type test for < 0. The lowest bit is the
// toggle state, as for VK_CAPITAL.
SHORT WINAPI GetKeyState(int virtualKey);
// Fills 256 bytes, one for each virtual key, with the down state in bit 0x80; the pointer alone
// does not show that size.
BOOL WINAPI GetKeyboardState(BYTE* keyState);
BOOL WINAPI SetKeyboardState(BYTE* keyState);
