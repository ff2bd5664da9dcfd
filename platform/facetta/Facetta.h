// The polygon object library.  At start-up it only hands its built-in
// class descriptors to the application.
#pragma once

#ifdef FACETTA_BUILD
#define FACETTA_API __declspec(dllexport)
#else
#define FACETTA_API __declspec(dllimport)
#endif

class ClassDesc;

typedef void (*AddClassFunc)(ClassDesc*);

// Hands each built-in class descriptor of the library to addClass (the
// application's AddBuiltinClass).  Answers how many it handed over.  A null
// callback is ignored.
FACETTA_API int RegisterPolyObject(AddClassFunc addClass);
