// The `zirod` interface through which scripts reach the editor, and the
// put that lets the user choose the slot.
#pragma once

#include <windows.h>

class MtlBase;

// Puts a material into one of the first six slots the user picks in the
// slot chooser; a material already at the top of a slot is not put again
// and a message names that slot.  Null does nothing.
void ZirodPutMtlAskSlot(MtlBase* mtl);

// The put behind the interface's "PutMtlToMtlEditor": -1 asks the user
// (ZirodPutMtlAskSlot), else the 0-based slot takes the material.
void ZirodPutMtlToMtlEditor(MtlBase* mtl, int slot);

// The slot chooser's dialog procedure, for tests that drive the dialog.
INT_PTR CALLBACK ZirodSlotChooserDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
