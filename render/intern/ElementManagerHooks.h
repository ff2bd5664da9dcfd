// What the render settings ask of their mode's render element manager.  No
// manager is attached to any settings yet (every pointer stays null), so
// these are reached only once element managers exist; until then each says
// so once on the debug output and does nothing.
#pragma once

#include <orvane/SceneFile.h>

class RenderElementMgr;

void ResetElementManager(RenderElementMgr* manager);
// Empties `target`, then adds a clone of each of `source`'s elements (no
// remapping) with its entry data, in order.
void CopyElementManagerElements(RenderElementMgr* target, RenderElementMgr* source);
IOResult SaveElementManager(RenderElementMgr* manager, ISave* isave);
IOResult LoadElementManager(RenderElementMgr* manager, ILoad* iload);
