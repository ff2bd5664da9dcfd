// Small operations of the main window that the window procedure, the
// command dispatcher, the application interface and other subsystems share:
// the save question, full redraws, the undo lock, enabling every UI window,
// UI layout files, the exit-callback registry, media playback, the camera
// match and the playback wrap flags.  Main thread only.
#pragma once

#include <windows.h>

#include <string>

class ExitCallback;
class ViewExp;

// The undo lock is exported by the program, for plug-ins that must keep
// Undo and Redo from running while they work.
#if defined(LUMO_PROGRAM_EXPORTS)
#define LUMO_PROGRAM_API __declspec(dllexport)
#else
#define LUMO_PROGRAM_API
#endif

// ---- undo and redo ----
// "Undo <name>" / "Redo <name>" of the scene's undo manager's next step.
void GetUndoRedoActionText(BOOL redo, char* text, int size);
// The same for the view undo of a viewport.
void GetUndoRedoMenuText(ViewExp* view, BOOL redo, char* text, int size);
// Undo and Redo do nothing while the undo menu is disabled.
LUMO_PROGRAM_API void DisableUndoMenu();
LUMO_PROGRAM_API void EnableUndoMenu();
BOOL IsUndoMenuDisabled();

// The application title, the caption of every message box.
const char* AppTitle();

// ---- closing ----
// The one save-changes question; FALSE means the caller stops.
BOOL AskSaveChanges();
BOOL IsAppExiting();
void SetAppExiting(BOOL exiting);
// The registry behind the application interface's exit callbacks.
void RegisterExitCallback(ExitCallback* callback);
// Removes the first occurrence; nothing when absent.
void UnregisterExitCallback(ExitCallback* callback);
int ExitCallbackCount();
// 0 as soon as one registered exit callback refuses, else 1.
int AskAppExitCallbacks(HWND window);

// ---- viewports and windows ----
// Pops the current command mode and renders from the main window.
int RenderSceneFromMainWindow();
// Marks (and unless `markOnly` draws) every viewport; `forceAll` also
// draws the disabled ones once, leaving them disabled.
void RedrawAllViewports(BOOL markOnly, BOOL forceAll);
void UpdateAllViewTransforms();
void RefreshGridViews();
void SetCUIWindowsEnabled(BOOL enable);
void RaiseMainWindowChildren();

// ---- UI layout files ----
// Loads `name` from the CUI directory; FALSE (nothing changed) when there
// is no such file.
BOOL LoadCUILayoutFile(const char* name);
void LoadCUILayoutAs();
// Loads the layout file at `path`; FALSE (nothing changed) when there is no
// such file.
BOOL LoadCUILayoutPath(const char* path);
void SaveCUILayoutAs();
// Writes the layout to its current file; with none current, to the default
// layout file in the CUI directory, which then becomes current.
BOOL SaveCUILayout();
// Asks, then loads the start-up copy; changes nothing (and asks nothing)
// when the copy is missing, since loading starts by removing the frames.
void RevertToStartupUILayout();
// The pause that lets a docked frame's relayout settle.
void PauseAfterFrameRelayout();
// Where start-up keeps its copy of the layout: resource string 20980 in
// the CUI directory (never the working directory).
std::string StartupLayoutCopyPath();
// Remembers the layout file that was current at start-up, which Revert
// sets back, and the copy that Revert loads.
void RememberStartupLayout(const char* current, const char* copy);
// `name` with ".CUI" appended when its file-name part has no extension.
std::string WithLayoutExtension(const std::string& name);
// Keeps the result of reading the current layout file.  A file that is
// there but was refused (damaged, or of another layout version) is told
// to the user and is the user's still: closing does not write over it.
void TakeLayoutReadResult(BOOL read);
// Whether closing may write the layout to the current layout file: it was
// read, saved since, or is not there.
bool LayoutFileMayBeWritten();

// ---- media playback ----
// Plays a media file with the system's player; FALSE when none of the
// three ways started a process (the caller warns).
BOOL PlayMediaFile(const char* file);
// Ends the process of the last playback when it still runs.
void CloseMediaProcess();

// What PlayMediaFile and CloseMediaProcess call in the system; tests
// install doubles so that no player ever starts.
struct MediaProcessCalls {
    BOOL (*shellExecute)(SHELLEXECUTEINFOA* info);
    // Starts `commandLine` at (10, 10); fills `process` on success.
    BOOL (*createProcess)(char* commandLine, PROCESS_INFORMATION* process);
    BOOL (*getExitCode)(HANDLE process, DWORD* code);
    BOOL (*terminate)(HANDLE process);
    DWORD (*wait)(HANDLE process, DWORD milliseconds);
    BOOL (*closeHandle)(HANDLE handle);
};
// Null restores the system's calls.
void SetMediaProcessCalls(const MediaProcessCalls* calls);
HANDLE GetMediaProcess();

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
