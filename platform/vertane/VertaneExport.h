// Export macro of the mesh library: exported inside Vertane.dll, imported
// by every other module so that all of them share one set of switches.
#pragma once

#ifdef VERTANE_BUILD
#define VERTANE_API __declspec(dllexport)
#else
#define VERTANE_API __declspec(dllimport)
#endif
