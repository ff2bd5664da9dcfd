// The particle-view library.
//
// The program loads `Flockr.dll` by file name and looks every entry up by
// name; each one is optional, and a missing library or entry simply leaves
// the particle-view features out.  Main thread only.
#pragma once

#include <windows.h>

#ifdef FLOCKR_BUILD
#define FLOCKR_API __declspec(dllexport)
#else
#define FLOCKR_API __declspec(dllimport)
#endif

class ClassDesc;

#define FLOCKR_MAKE_WRANGLER "MakeWrangler"
#define FLOCKR_GET_WRANGLER_CD "GetWranglerCD"
#define FLOCKR_FLUSH_ALL "FlushAllParticleViews"
#define FLOCKR_RESET "ResetParticleView"
#define FLOCKR_DO_PARTICLE_VIEW "DoParticleView"

// Window class of a particle view.
#define FLOCKR_VIEW_CLASS L"LumoParticleView"

// Most particle views open at once.
constexpr int kFlockrMaxViews = 4;

// The classes the particle-view track node creates by id: (part A, 0).
struct FlockrClassId {
    unsigned long superClass;
    unsigned long partA;
};
constexpr unsigned long kFlockrSuperClassParticleSystem = 0x9011;
constexpr FlockrClassId kFlockrClasses[] = {
    {0x9003, 0x4B4B1000}, {0x9005, 0x4B4B1001}, {0x900B, 0x4B4B1002},
    {0x900C, 0x4B4B1003}, {0x900D, 0x4B4B1004}, {kFlockrSuperClassParticleSystem, 0x4B4B1015},
};

extern "C" {

// Called once at start-up and again on reset: prepares the particle
// system's classes.
FLOCKR_API void __cdecl MakeWrangler();

// The descriptor handed to the scene's built-in class registration; null
// while there is none to add.
FLOCKR_API ClassDesc* __cdecl GetWranglerCD();

// Closes every open particle view.
FLOCKR_API void __cdecl FlushAllParticleViews();

// Returns the particle views to their start state (after a flush on reset).
FLOCKR_API void __cdecl ResetParticleView();

// Opens a particle view over `mainWindow`; `reserved` is -1.  Answers 0
// when no more views are allowed.
FLOCKR_API int __cdecl DoParticleView(HWND mainWindow, int reserved, HWND appWindow);
}

typedef void(__cdecl* FlockrVoidFn)();
typedef ClassDesc*(__cdecl* FlockrGetCDFn)();
typedef int(__cdecl* FlockrDoViewFn)(HWND, int, HWND);
