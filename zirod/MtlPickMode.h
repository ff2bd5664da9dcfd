// The editor's viewport pick mode: a click on an object takes its material,
// or the sub-material of its selected faces, into the active slot.
#pragma once

#include <windows.h>

class INode;
class Object;

// Starts the pick mode, or ends it while it runs.
void ToggleMtlPickMode();
bool MtlPickModeActive();
// Takes the node's material (or its faces' sub-material) into the active
// slot as one undo step.
void PickMtlFromNode(INode* node);
// Whether `object` is in the node's modifier pipeline: one of its modifiers
// (`id` its place) or its base object (`id` 0).
BOOL ZirodFindSubMtlIndex(INode* node, Object* object, int& id);
