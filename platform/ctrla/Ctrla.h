// The custom UI scheme loader.
//
// The program loads `Ctrla.dll` by name at start-up and, when it finds
// "InitializeCustomUI", calls it with the resource manager's main resource
// instance; without the library the controls fall back to their built-in
// default colours.  The controls themselves, the colour manager and the
// icon loaders live in the scene core: this library only loads the scheme
// into them and drops it again.  It is never unloaded before exit.
#pragma once

#include <windows.h>

#ifdef CTRLA_BUILD
#define CTRLA_API __declspec(dllexport)
#else
#define CTRLA_API __declspec(dllimport)
#endif

// The scheme lives in the UI directory (the frame manager's): the colour
// file (the colour manager's format) and an optional folder of icon files.
#define CTRLA_SCHEME_FILE "UIScheme.ini"
#define CTRLA_ICON_FOLDER "Icons"

#define CTRLA_INITIALIZE_ENTRY "InitializeCustomUI"
#define CTRLA_SHUTDOWN_ENTRY "ShutdownCustomUI"

extern "C" {

// Loads the custom UI scheme (colours, icon folder) into the scene core's
// colour manager and icon loader.  Calling it again reloads the scheme; a
// null instance is accepted.
CTRLA_API void __cdecl InitializeCustomUI(HINSTANCE mainResourceInstance);

// Drops the scheme (the built-in default colours come back); safe without a
// preceding InitializeCustomUI.
CTRLA_API void __cdecl ShutdownCustomUI(HINSTANCE mainResourceInstance);

// Whether a scheme is loaded right now.  For tests and diagnostics.
CTRLA_API BOOL __cdecl CtrlaCustomUILoaded();
}

typedef void(__cdecl* CtrlaEntryFn)(HINSTANCE);
