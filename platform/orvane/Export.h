// Export macro of the scene core DLL.  Inside the DLL the public classes and
// functions are exported; everyone else (the program, plug-ins, tests)
// imports them.
#pragma once

#ifdef ORVANE_BUILD
#define ORVANE_API __declspec(dllexport)
#else
#define ORVANE_API __declspec(dllimport)
#endif
