// Export macros of the geometry library.
//
// TESSAL_API marks the out-of-line functions of Tessal.dll.  The static
// build (Tessal_static, carried inside the skin engine server) defines
// TESSAL_STATIC and gets an empty macro.
//
// TESSAL_POINT_API marks the small inline point and vector members that the
// skin engine server exports by name.  It is dllexport only in the module
// that defines TESSAL_EXPORT_POINT_MATH (the server), empty everywhere else,
// so every other module simply inlines them.
//
// TESSAL_PROGRAM_API marks shared inlines that the program itself exports
// (LUMO_PROGRAM_EXPORTS is defined when Lumo.exe is built).
#pragma once

#if defined(TESSAL_STATIC)
#define TESSAL_API
#elif defined(TESSAL_BUILD)
#define TESSAL_API __declspec(dllexport)
#else
#define TESSAL_API __declspec(dllimport)
#endif

#if defined(TESSAL_EXPORT_POINT_MATH)
#define TESSAL_POINT_API __declspec(dllexport)
#else
#define TESSAL_POINT_API
#endif

#if defined(LUMO_PROGRAM_EXPORTS)
#define TESSAL_PROGRAM_API __declspec(dllexport)
#else
#define TESSAL_PROGRAM_API
#endif
