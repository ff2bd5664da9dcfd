// What the editor's buttons do between the slots and the rest of the
// program: assign the active slot's material to the selection, put it into
// the scene in place of its namesake or into the material library, select
// the objects that use it and reset it, and the name check every material
// passes before it enters the scene.
#pragma once

#include <orvane/builtin/Mtl.h>

#include <string>

// Asks for a name while the material has none (dialog 114 of module 1);
// `asked` tells whether it asked.  A cancel leaves the name empty and
// answers false.
bool ZirodEnsureMtlNamed(MtlBase* mtl, bool* asked);
// The name-clash question over the main window: dialog `dialog` of module 1
// with replace (1122), rename (1123) and the new name (1124, enabled only
// for rename).  `choice` (0 replace, 1 rename) is checked at the start and
// holds the answer; a rename leaves the typed name in `name`.  False when
// cancelled.
bool ZirodAskNameClash(int dialog, int& choice, std::string& name);
// The name check before `mtl` enters the scene: a namesake in the scene is
// replaced by it, or it is renamed (dialog 107); false when cancelled.
BOOL ZirodOkMtlForScene(MtlBase* mtl);
// Selected nodes whose object can take a material: shapes, and geometry
// that is not a look-at target.
int CountSelectedMtlTargets();
// Sets `mtl` on the selected nodes that can take it, as one undo step named
// 10265 between two records described by `firstRecord` and `lastRecord`;
// the first keeps alive every material a node was the last scene user of.
// The step is recorded even when no node changed; true when one did.
bool ZirodSetSelectionMtl(Mtl* mtl, const char* firstRecord, const char* lastRecord);
void ZirodAssignToSelection();
void ZirodPutToScene();
// Puts the edited material (or, asked, the slot's top material) into the
// material library under a name the user confirms.
void ZirodPutToLibrary();
void ZirodShowNameInSlots(MtlBase* mtl);
void ZirodSelectByMtl(MtlBase* mtl);
void ZirodResetMtl();
// Redraws the views when the edited material's change can show in them.
void ZirodRedrawViewsForEdited(int force);
