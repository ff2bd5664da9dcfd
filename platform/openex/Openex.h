// The start-up screen.
//
// Linked to the program by ordinal, the library shows its screen as soon as
// it is loaded: the loader notification only starts a thread, and that
// thread owns the topmost, never-activated window and its message loop.
// The program only closes the screen and sets its status text.
#pragma once

#ifdef OPENEX_BUILD
#define OPENEX_API __declspec(dllexport)
#else
#define OPENEX_API __declspec(dllimport)
#endif

enum OpenexOrdinal {
    kOpenexOrdinalClose = 1,
    kOpenexOrdinalSetStatus = 2,
};

// Class name of the start-up screen's window.
#define OPENEX_SPLASH_CLASS L"LumoSplash"

extern "C" {

// Ordinal 1.  Closes the screen; `reserved` is 0.  Safe at any time: before
// the window exists (it is then never shown), repeatedly, and after it is
// gone.  Waits a short bounded time for the window to disappear, and not at
// all while the loader lock is held.
OPENEX_API void __cdecl OpenexCloseSplash(int reserved);

// Ordinal 2.  Sets the status text shown on the screen (copied).
OPENEX_API void __cdecl OpenexSetStatus(const char* text);
}

typedef void(__cdecl* OpenexCloseFn)(int);
typedef void(__cdecl* OpenexSetStatusFn)(const char*);
