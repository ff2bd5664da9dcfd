// The editor's options in the ini file and their modal dialog (dialog 333
// of resource module 1).  The section and five keys are named by strings of
// the default module, so reader and writer always agree on them.
#pragma once

#include <tessal/Color.h>

#include <windows.h>

// Reads every option present in the ini file.  "LockAmbient" is on and a
// stored quick renderer reads as the default one in every run.
void ZirodLoadOptions();
// Runs the options dialog over the editor window; on OK writes each option
// that changed and re-renders the slots when it shows, on Cancel puts every
// option back.  TRUE on OK.
BOOL MtlEditorSaveOptions();
INT_PTR CALLBACK ZirodOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The shutdown notice writes the ambient colour every time.
void ZirodWriteAmbientColor();
// While locked: the environment's ambient light comes into the editor and
// the slots are rebuilt.
void ZirodSyncAmbientFromScene();
// The ambient light of slot renders: the environment's while locked.
Color ZirodSampleAmbient();
