// What the browser does with its entries and the material library: apply
// an entry to the selection, take a dropped material or map into the
// library, and give the scene copies of library entries.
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
// A new standard material whose diffuse map is `map`, shown in viewports.
Mtl* WrapMapInStdMtl(Texmap* map);
// Button 10524: sets the entry (a map wrapped in a new standard material
// the scene list takes) on the selected geometry and shapes as one undo
// step, recorded even when no node changed.
void ApplyBrowsedMtlToSelection(MtlBase* entry);
// Puts the material that owns the browser's entry `index` into slot 0 and
// runs the scripted editor's line that shows the entry there: the
// material, a multi-material's sub-material or a map's channel.  Script
// errors are the engine's to report.
void SendEntryToScriptedEditor(MtlBrowser& browser, int index);
