// Ids of Kelvane's resources and of the controls in its dialog templates,
// shared by kelvane.rc and the code that loads and drives the dialogs.
// Plain #defines only: resource compilers read this file too.
#pragma once

// Icon
#define IDI_KELVANE 102

// Dialog templates
#define IDD_PROGRESS 106
#define IDD_SETTINGS 108

// A control that nothing addresses by id (the labels)
#define IDC_NONE (-1)

// Progress dialog
#define IDC_PROGRESS_BAR 1029
#define IDC_STATUS 1031
#define IDC_SOURCE_PATH 1033
#define IDC_TARGET_PATH 1034
#define IDC_FROM_LABEL 1035
#define IDC_TO_LABEL 1036

// Settings dialog
#define IDC_DELETE_SOURCES 1037
#define IDC_SOURCE_EDIT 1038
#define IDC_DESTINATION_EDIT 1039
#define IDC_MASK_EDIT 1040
#define IDC_SEPARATOR_EDIT 1041
#define IDC_BROWSE_SOURCE 1042
#define IDC_BROWSE_DESTINATION 1043
