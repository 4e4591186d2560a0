// The few messages and styles of the standard controls that the dialog
// manager itself sends or builds (published values). Named apart from the
// controls' own header so that both can be included together.
#pragma once

#include "platform/win32.h"

namespace win32posix {
namespace control {

constexpr UINT editSetSelection = 0x00B1;   // EM_SETSEL
constexpr UINT buttonSetStyle = 0x00F4;     // BM_SETSTYLE
constexpr UINT buttonClick = 0x00F5;        // BM_CLICK
constexpr UINT staticSetIcon = 0x0170;      // STM_SETICON
constexpr WORD buttonClicked = 0;           // BN_CLICKED
constexpr DWORD pushButton = 0x00000000;    // BS_PUSHBUTTON
constexpr DWORD defaultPushButton = 0x00000001;  // BS_DEFPUSHBUTTON
constexpr DWORD buttonTypeMask = 0x0000000F;
constexpr DWORD staticIcon = 0x00000003;    // SS_ICON
constexpr DWORD staticNoPrefix = 0x00000080;  // SS_NOPREFIX

}  // namespace control
}  // namespace win32posix
