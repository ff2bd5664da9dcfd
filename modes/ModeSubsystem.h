// The command modes' implementation of the mode services (every operation
// of the set), which the program installs at start-up.
#pragma once

#include <windows.h>

class MouseManager;

// What the subsystem needs of the application shell.
struct ModeAppCalls {
    // The nested message pump: 0 when the program is quitting.
    int (*pumpPendingMessages)();
    // The playback tick's first-tick wrap flag.
    void (*setPlaybackStartWrap)(BYTE wrap);
    // The application's mouse manager (null before the application exists).
    MouseManager* (*getMouseManager)();
};

// Installs the set with the application's calls.
void InstallModeSubsystem(const ModeAppCalls& calls);
// Removes it again (tests).
void UninstallModeSubsystem();
