// Small operations of the main window that the window procedure, the
// command dispatcher, the application interface and other subsystems share:
// the save question, full redraws, the undo lock, enabling every UI window,
// UI layout files, the exit-callback registry, media playback, the camera
// match and the playback wrap flags.  Main thread only.
#pragma once

#include <windows.h>

class ExitCallback;
class ViewExp;

// ---- undo and redo ----
void GetUndoRedoActionText(BOOL redo, char* text, int size);
void GetUndoRedoMenuText(ViewExp* view, BOOL redo, char* text, int size);
// Undo and Redo do nothing while the undo menu is disabled.
void DisableUndoMenu();
void EnableUndoMenu();
BOOL IsUndoMenuDisabled();

// ---- closing ----
// The one save-changes question; FALSE means the caller stops.
BOOL AskSaveChanges();
BOOL IsAppExiting();
void SetAppExiting(BOOL exiting);
// The registry behind the application interface's exit callbacks.
void RegisterExitCallback(ExitCallback* callback);
void UnregisterExitCallback(ExitCallback* callback);
// 0 when any registered exit callback refuses.
int AskAppExitCallbacks(HWND window);

// ---- viewports and windows ----
int RenderSceneCommand();
void RedrawAllViewports(BOOL markOnly, BOOL forceAll);
void UpdateAllViewTransforms();
void RefreshGridViews();
void SetCUIWindowsEnabled(BOOL enable);
void RaiseMainWindowChildren();

// ---- UI layout files ----
BOOL LoadCUILayoutFile(const char* name);
void LoadCUILayoutAs();
void SaveCUILayoutAs();
void RevertToStartupUILayout();

// ---- media playback ----
BOOL PlayMediaFile(const char* file);
void CloseMediaProcess();

// ---- menu-only switch, camera match ----
int GetMenuOnlySwitch();
void SetMenuOnlySwitch(int on);
BOOL CanMatchCameraToView();
void MatchCameraToView();

// ---- playback wrap flags ----
BYTE GetPlaybackStartWrap();
// A non-zero value also sets the turn-wrap flag.
void SetPlaybackStartWrap(BYTE wrap);
BYTE GetPlaybackTurnWrap();
void ClearPlaybackTurnWrap();
