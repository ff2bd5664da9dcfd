// Whether a scene open or reset is under way (nothing should redraw or
// react to the half-built scene meanwhile), and whether File Reset loads
// the start-up scene (an open that failed resets without it).
#pragma once

namespace SceneFiles {

void SetLoadingFlag(int on);
int IsSceneLoading();
// On by default.
void SetLoadStartupSceneOnReset(int on);
int LoadStartupSceneOnReset();

} // namespace SceneFiles
