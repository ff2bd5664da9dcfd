// The start-up screen belongs to the splash library, which shows it as soon
// as the program loads it; the program only closes it and sets its status
// text.  The calls go through this seam so that the program's library (and
// its tests) work without the splash library; Lumo.exe installs the real
// calls first thing.
#pragma once

struct StartupScreenCalls {
    void (*close)() = nullptr;
    void (*setStatus)(const char* text) = nullptr;
};

// Installs the calls (copied); null restores "do nothing".
void SetStartupScreenCalls(const StartupScreenCalls* calls);
// Closes the start-up screen; harmless when it is gone.
void CloseStartupScreen();
void SetStartupScreenStatus(const char* text);
