// Saving a scene: every scene file the program writes goes through
// SaveSceneThroughSaver, which loads the saver library (lumofsave.dll) for
// each save, hands it the program's callback object and lets it make the
// compound file.  The library stays mapped from one save to the next.  The library is loaded by full path from the
// program's folder, never by bare name, so a copy planted in the current folder or on the search path never runs.
#pragma once

#include <windows.h>

class INodeTab;

namespace SceneFiles {

// Option words of the save callers: a whole-scene save passes a = 1 (the
// saver then clears the modified state and the undo count), an archive copy
// or a save of some nodes a = 0.
constexpr int kWholeSceneSave = 1;
constexpr int kPartialSave = 0;

// 1 when the saver library was loaded, 0 when it could not be (no message).
int LoadSaverLibrary();
// Destroys the callback object (and its scene saver) and frees the library.
void UnloadSaverLibrary();
bool IsSaverLibraryLoaded();
// The full path the saver library is loaded from.
const char* SaverLibraryPath();

// The saver's result: non-zero when the file was written.  Sets the
// last-save-failed flag when the save could not start or failed.  A path
// without a file name is refused, and a saver library that cannot be
// loaded ends the save before anything is broadcast; each is reported.
int SaveSceneThroughSaver(const char* path, int a, int b, int previous);
// False for a null or empty path and for one that names only a folder.
bool IsSaveableFileName(const char* path);
// Tells the user that a save without a file name was refused.
void ReportNoFileName();
bool IsSavingScene();

// Save only the selected nodes, or the nodes of a table, and what they
// need; the current file name and the modified state stay as they are.
int SaveSelectedToFile(const char* path);
int SaveNodesToFile(INodeTab& nodes, const char* path);

} // namespace SceneFiles
