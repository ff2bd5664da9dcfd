// Render effects and render elements taken from another scene file: the
// file dialog (the merge folder, a name remembered per kind), a pick list of
// the file's items, and the chosen items loaded with what they reference
// (their nodes merged as nodes) and added to the scene's lists.
#pragma once

#include <windows.h>

namespace SceneFiles {

enum RenderItemKind { kRenderEffectItems = 1, kRenderElementItems = 2 };

// The file dialog, then MergeSceneItemsFromFile.
void MergeSceneItemsDialog(HWND owner, int kind);
// The pick list of the file's items of `kind`, then the chosen items
// loaded and handed to the renderer's lists; 0.
int MergeSceneItemsFromFile(const char* path, HWND owner, int kind);

void MergeRenderEffectsDialog(HWND owner);
void MergeRenderElementsDialog(HWND owner);

} // namespace SceneFiles
