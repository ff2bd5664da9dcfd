// Export macro of the graphics window library: dllexport inside Drawsy.dll,
// dllimport in every module that links it.
#pragma once

#if defined(DRAWSY_BUILD)
#define DRAWSY_API __declspec(dllexport)
#else
#define DRAWSY_API __declspec(dllimport)
#endif
