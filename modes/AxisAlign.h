// Align to view: turns each selected object (or, at a sub-object level,
// the sub-object selection) so that one of its axes points along the
// active view's direction, towards the viewer or, flipped, away from it.
// A modal dialog chooses the axis and the flip; each choice shows at once,
// Cancel puts everything back and OK keeps it as one undo step.  The
// choices and the dialog's place last while the program runs.
#pragma once

#include <windows.h>

// The template (resource module 3) and its controls.
constexpr int kAxisAlignDialog = 1049;
constexpr int kAxisAlignX = 1586;
constexpr int kAxisAlignFlip = 1587;
constexpr int kAxisAlignY = 1588;
constexpr int kAxisAlignZ = 1589;

// The 40xxx command: a warning without a selection, else the dialog.
void AxisAlignCommandRun();
INT_PTR CALLBACK AxisAlignDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Turns the selection for the axis radio's id and the flip, and redraws.
void ApplyAxisAlign(int axis, BOOL flip);
// Back to the Z axis without flip; the dialog's place is kept.
void ResetAxisAlignState();
int AxisAlignChoice();
BOOL AxisAlignFlip();
// Where the dialog closed; left is 0x7fffffff before its first opening.
RECT AxisAlignLastPlace();
void ForgetAxisAlignPlace();
