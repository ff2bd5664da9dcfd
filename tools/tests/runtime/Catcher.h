#pragma once

#ifdef CATCHER_BUILD
#define CATCHER_API __declspec(dllexport)
#else
#define CATCHER_API __declspec(dllimport)
#endif

// Calls into Thrower.dll and answers the code of the ThrowerError it caught,
// or -1 when nothing was caught.
CATCHER_API int CatchFromOtherDll(int code);
