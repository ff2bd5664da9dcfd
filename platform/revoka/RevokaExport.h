// Export macro of the undo library.
#pragma once

#if defined(REVOKA_BUILD)
#define REVOKA_API __declspec(dllexport)
#else
#define REVOKA_API __declspec(dllimport)
#endif
