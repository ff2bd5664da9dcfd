// Material library files (".mat"): a compound file whose "MatLib" stream
// holds the library's materials and maps like a scene stream (top chunk
// 0x2005), with its own library and class directories.  Loading empties
// the library first and tells the rest of the program before (36) and
// after (37, with the library, or null when the file could not be read);
// saving writes to a temporary file that replaces the old one only when
// complete, between notifications 38 and 39.
#pragma once

#include <windows.h>

#include <string>

class MtlBaseLib;

namespace SceneFiles {

// The library file's name is remembered (as the current library path, its
// folder as the library folder) when `remember` is set.  A null library is
// the current one.  1 when loaded.
int LoadMatLibFile(const char* path, MtlBaseLib* library, int remember);
// 1 when the file was written; a failure is reported by the writer and
// leaves the file that was there.
int SaveMatLibFile(const char* path, MtlBaseLib* library);
// The materials and maps a scene file's nodes and scene object use, each
// tree once, into the library (emptied first; null: the current one),
// between notifications 36 and 37 as a library load.  True when read.
bool LoadSceneMaterialsAsLibrary(const char* path, MtlBaseLib* library);
// The open dialog for opening (merge 0) or merging into `library` (null:
// the current one) a library file or a scene file's materials; a merge
// lets the user pick the materials and settle each name the library
// already has.  1 when a file was read.
int OpenMatLibDialog(HWND owner, int merge, MtlBaseLib* library);
// At start-up: the default library file of the library folder, when there.
void LoadDefaultMatLibFile();
// Saves to the current library path, or asks for one.
int SaveMatLibCommand(HWND owner);
// Asks for a file (and before replacing one); the path becomes current
// only when the library was written.
int SaveMatLibAsDialog(HWND owner);

// The current library's file ("" without one) and the folder the library
// dialogs start in (application folder 14 until a file is picked).
const std::string& GetMatLibPath();
const std::string& GetMatLibDirectory();
const char* GetMatLibNameBuffer();
void SetMatLibPaths(const std::string& path, const std::string& directory);
// Forgets both (tests).
void ResetMatLibPaths();

} // namespace SceneFiles
