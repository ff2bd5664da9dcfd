// Export macro of the bitmap manager: dllexport inside Pixmor.dll,
// dllimport in every module that links it.
#pragma once

#if defined(PIXMOR_BUILD)
#define PIXMOR_API __declspec(dllexport)
#else
#define PIXMOR_API __declspec(dllimport)
#endif
