// What the render settings ask of their mode's render element manager (null
// when the settings have none: each then does nothing).
#pragma once

#include <orvane/SceneFile.h>

class RenderElementMgr;

void ResetElementManager(RenderElementMgr* manager);
// Empties `target`, then adds a clone of each of `source`'s elements (no
// remapping) with its entry data, in order.
void CopyElementManagerElements(RenderElementMgr* target, RenderElementMgr* source);
IOResult SaveElementManager(RenderElementMgr* manager, ISave* isave);
IOResult LoadElementManager(RenderElementMgr* manager, ILoad* iload);
