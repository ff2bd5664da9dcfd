// Edit Hold and Edit Fetch: the scene saved to a fixed hold file in the
// program's folders, and loaded back from it.
#pragma once

#include <windows.h>

namespace SceneFiles {

// Saves the scene to the hold file; the current file name and the
// modified state stay as they were, and the file gets no thumbnail.
void HoldSceneCommand();
// Asks, then replaces the scene with the hold file's; the modified state
// stays as it was.
void FetchSceneCommand();
BOOL HoldFileExists();
const char* HoldFilePath();

} // namespace SceneFiles
