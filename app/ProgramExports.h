// Functions the program itself exports to plug-ins (Lumo.exe ships an
// import library for them).
#pragma once

#include <windows.h>

#if defined(LUMO_PROGRAM_EXPORTS)
#define LUMO_PROGRAM_API __declspec(dllexport)
#else
#define LUMO_PROGRAM_API __declspec(dllimport)
#endif

// Whether the scene has changes that are not saved yet.  The scene files
// keep this flag once they exist; until then the program keeps it here.
LUMO_PROGRAM_API BOOL IsSaveRequired();
LUMO_PROGRAM_API void SetSaveRequiredFlag(BOOL required);
