// The user's side of xref scenes: adding a scene file as an xref scene of
// the scene root and binding an entry to a node.
#pragma once

#include <windows.h>

class INode;

namespace xref {

// 1 when `path` is not the current scene file (full paths, compared
// case-insensitively); else the error box and 0.
int CheckNotCurrentScene(const char* path);
// False when refused or without a scene root.
BOOL AddXRefScene(const char* path, BOOL showDialog);
void SetXRefSceneBindNode(int index, INode* node);
// File > XRef Scenes' add: a scene file chosen in the open dialog.
void BrowseAddXRefScene();

} // namespace xref
