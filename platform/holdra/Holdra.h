// Start-up registration of the parameter block library.
#pragma once

#include <holdra/HoldraExport.h>

class ClassDesc;

typedef void (*HoldraAddClassFunc)(ClassDesc*);

// Hands each built-in class descriptor of the library to addClass (the
// application's AddBuiltinClass); answers how many: the parameter block
// classes of both forms.
HOLDRA_API int RegisterParamBlock2Classes(HoldraAddClassFunc addClass);
