// What the browser does with the material library: take a dropped
// material or map into it.
#pragma once

#include <orvane/builtin/Mtl.h>

class MtlBrowser;

// Adds `mtl` to the material library, asking on a name clash (dialog 199
// of module 1) whether to replace the namesake or rename `mtl`.  A library
// with a file gives `mtl` its small stamp and is saved at once.  `browser`,
// when it shows the library, rebuilds its list.  A cancelled question
// destroys `mtl` only when nothing else references it.
void AddMtlToLibrary(MtlBrowser* browser, MtlBase* mtl);
