// The current scene file's name, the main window caption and the
// process-wide file options.
//
// The start-up preferences (app/) read the options from the ini and hand
// them to the setters; the setters that have an ini key write it at once.
// The file services' implementation forwards its file-name and option
// operations here (the names are in a namespace of their own so that they
// do not meet the service set's free functions).
#pragma once

#include <baskel/CStr.h>

#include <windows.h>

namespace SceneFiles {

// ---- the current scene file ----
const char* GetSceneFilePath();
const char* GetSceneFileName();
// The folder of the last file made current, ending with a backslash.
const char* GetSceneDirectory();
// The save dialog's chosen folder; a backslash is added when missing.
void SetSceneDirectory(const char* folder);
// Also lists the file among the recent files unless `listAsRecent` is
// false (a name a save has yet to write).
void SetCurrentFilePath(const char* path, const char* name, bool listAsRecent = true);
void ClearCurrentFileName();
void SetMainWindowTitle(const char* name);
// The caption SetMainWindowTitle gives for a name.
CStr MainWindowCaption(const char* name);

// ---- file options ----
int GetDisplayObsoleteMsg();
void SetDisplayObsoleteMsg(int on);
int GetZoomExtentsOnImport();
void SetZoomExtentsOnImport(int on);
int GetSaverFileOption();
void SetSaverFileOption(int option);
void SetSaverFileOptionQuiet(int option);
int GetCompressOnSave();
void SetCompressOnSave(int on);
int GetIncrementOnSave();
void SetIncrementOnSave(int on);
int IsSaveMarkedOnly();
void SetSaveMarkedOnly(int on);
int GetLastSaveFailed();
void SetLastSaveFailed(int failed);
BYTE IsHoldSave();
void SetHoldSave(BYTE on);

// ---- numbered names ----
// "house.lumo" becomes "house01.lumo", "house07.lumo" "house08.lumo",
// "house99.lumo" "house100.lumo"; names of two characters or less get
// "01".  A name without a scene extension keeps all of itself and, with
// the flag, gets the default scene extension.
void NextNumberedName(CStr& name, bool withExtension);
void AdvanceCurrentFileName();

// ---- files ----
// 1 when the file can be opened (a file another program holds open without
// sharing counts as missing), else 0.
int DoesFileExist(const char* path);
bool FileAccessible(const char* path);

} // namespace SceneFiles
