// The scripting preferences: the one record the program hands to the
// scripting engine, kept in section "KivScript" of the ini file, and what
// the scripting page tells the engine.
#pragma once

#include <quenta/KivScriptPrefs.h>

#include <windows.h>

#include <string>
#include <vector>

KivScriptPrefs& GetKivScriptPrefs();

// The fonts the scripting page offers, by full name.  Tests inject their
// own list (the system's fonts differ between machines); null restores
// the screen's font families.
using ScriptFontLister = std::vector<std::string> (*)(HWND page);
void SetScriptFontLister(ScriptFontLister lister);

// How the page tells the engine of a new font and font size; tests record.
struct ScriptFontCalls {
    void (*setFont)(const char* name);
    void (*setFontSize)(int size);
};
void SetScriptFontCalls(const ScriptFontCalls* calls);
