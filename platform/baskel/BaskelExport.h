// Export macro of the utility library: dllexport inside Baskel.dll, empty in
// the static build (Baskel_static defines BASKEL_STATIC), dllimport in every
// module that links the DLL.
#pragma once

#if defined(BASKEL_STATIC)
#define BASKEL_API
#elif defined(BASKEL_BUILD)
#define BASKEL_API __declspec(dllexport)
#else
#define BASKEL_API __declspec(dllimport)
#endif
