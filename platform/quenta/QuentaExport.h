// Export macro of the scripting engine DLL.
#pragma once

#ifdef QUENTA_BUILD
#define QUENTA_API __declspec(dllexport)
#else
#define QUENTA_API __declspec(dllimport)
#endif
