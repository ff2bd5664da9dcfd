// What the start-up settings (plug-in ini file, application directories,
// system log) ask of the program around them.  Each answer has a neutral
// default so that the settings work, and are tested, before the program
// installs its own.
#pragma once

#include <windows.h>

struct InitHost {
    // True while the program runs in batch mode: no dialogs, no checks that
    // would ask a person.  Default: the core interface's IsBatchMode, false
    // without one.
    bool (*isBatchMode)() = nullptr;
    // The owner of the log's message boxes.  Default: the core interface's
    // GetMainWindow, null without one.
    HWND (*mainWindow)() = nullptr;
    // Closes the start-up screen before a dialog of the start-up checks.
    // Default: nothing.
    void (*closeStartupScreen)() = nullptr;
};

// Installs the program's answers; null (or a null member) restores the
// default of that answer.  The struct is copied.
void SetInitHost(const InitHost* host);

bool InitIsBatchMode();
HWND InitMainWindow();
void InitCloseStartupScreen();

// Text of string `id` of the program's own string table (the executable's
// resources), or `fallback` when the executable holds no such string (test
// programs).  The pointer stays valid for the run.
const char* ProgramString(UINT id, const char* fallback);
