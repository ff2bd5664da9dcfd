// The preference settings dialog: one modal tabbed dialog of seven pages
// (general, inverse kinematics, animation, files, gamma, viewports,
// scripting).  Each page keeps its own copy of the values it shows for the
// whole run, reads them back when hidden and hands them to their owners
// when the dialog is confirmed; only pages that were shown apply.
#pragma once

#include <windows.h>

enum PreferencesPage {
    kPrefsGeneralPage = 0,
    kPrefsIKPage = 1,
    kPrefsAnimationPage = 2,
    kPrefsFilesPage = 3,
    kPrefsGammaPage = 4,
    kPrefsViewportsPage = 5,
    kPrefsScriptingPage = 6,
    kPrefsPageCount = 7,
};

// Runs the dialog over `owner` on the page a panel asked for (that request
// is then gone) or else on the page the last confirmed run ended on.
// Answers 1.
int RunPreferencesDialog(HWND owner);
// The page the next run without a request starts on.
int LastPreferencesPage();
// Back to the first page (tests).
void ResetLastPreferencesPage();
