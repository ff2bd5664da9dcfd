// Export macro of the parameter block library.
#pragma once

#ifdef HOLDRA_BUILD
#define HOLDRA_API __declspec(dllexport)
#else
#define HOLDRA_API __declspec(dllimport)
#endif
