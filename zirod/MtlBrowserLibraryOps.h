// What the browser does with the material library: take a dropped
// material or map into it, and give the scene copies of its entries.
#pragma once

#include <orvane/builtin/Mtl.h>

class MtlBrowser;

// Adds `mtl` to the material library, asking on a name clash (dialog 199
// of module 1) whether to replace the namesake or rename `mtl`.  A library
// with a file gives `mtl` its small stamp and is saved at once.  `browser`,
// when it shows the library, rebuilds its list.  A cancelled question
// destroys `mtl` only when nothing else references it.
void AddMtlToLibrary(MtlBrowser* browser, MtlBase* mtl);
// Replaces scene materials and maps by copies of library entries of the
// same name that the user chooses (dialog 202 of module 1); a name held by
// two scene items takes two chosen entries in turn.  Without any namesake
// it says so (strings 10238/10239) and changes nothing.
void UpdateSceneMtlsFromLibrary();
