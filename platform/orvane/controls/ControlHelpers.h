// Helpers for ordinary dialog controls: three-state and two-state check
// boxes, floating-point dialog items, and owner-drawn list rows.
#pragma once

#include <orvane/Export.h>

#include <windows.h>

// Check box states for SetCheckState.
const int CHECKSTATE_OFF = 0;
const int CHECKSTATE_ON = 1;
const int CHECKSTATE_INDETERMINATE = 2;

// Sets a dialog check box; an indeterminate state makes the box three-state
// first.  Any other value is treated as on.
ORVANE_API void SetCheckState(HWND hDlg, int id, int state);
// Makes a three-state check box (or a custom button) two-state again and
// clears an indeterminate state.
ORVANE_API void MakeButton2State(HWND hButton);

// Writes a float with up to `precision` decimals (trailing zeros dropped).
ORVANE_API void SetDlgItemFloat(HWND hDlg, int id, float value, int precision = 3);
// The item's text as a float; 0 and *valid FALSE when it is not a number.
ORVANE_API float GetDlgItemFloat(HWND hDlg, int id, BOOL* valid = nullptr);

// Owner-drawn list rows (list boxes with LBS_OWNERDRAWFIXED | LBS_HASSTRINGS).
const int CUSTLIST_NORMAL = 0;
const int CUSTLIST_DISABLED = 1; // grey text
const int CUSTLIST_RED = 16;     // red text: an entry that needs attention
ORVANE_API void CustListDrawItem(HWND hList, DRAWITEMSTRUCT* dis, int style);
ORVANE_API void CustListMeasureItem(HWND hList, MEASUREITEMSTRUCT* mis);
