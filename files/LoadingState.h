// Whether a scene load runs, and whether a scene reset loads the start-up
// scene.  The names are in the scene files' namespace so that they do not
// meet the file services' free SetLoadingFlag.
#pragma once

namespace SceneFiles {

// Set while a scene is opened or reset; nothing redraws meanwhile.
void SetLoadingFlag(int on);
int IsSceneLoading();

// On by default; a failed open switches it off around its reset, so that
// the scene it leaves is empty.
void SetLoadStartupSceneOnReset(int on);
int LoadStartupSceneOnReset();

} // namespace SceneFiles
