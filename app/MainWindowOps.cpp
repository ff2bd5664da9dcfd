// Placeholder until the main window's shared operations land.
#include <app/MainWindowOps.h>

void GetUndoRedoActionText(BOOL, char* text, int size)
{
    if (size > 0)
        text[0] = 0;
}
void GetUndoRedoMenuText(ViewExp*, BOOL, char* text, int size)
{
    if (size > 0)
        text[0] = 0;
}
void DisableUndoMenu() {}
void EnableUndoMenu() {}
BOOL IsUndoMenuDisabled()
{
    return FALSE;
}
BOOL AskSaveChanges()
{
    return TRUE;
}
BOOL IsAppExiting()
{
    return FALSE;
}
void SetAppExiting(BOOL) {}
void RegisterExitCallback(ExitCallback*) {}
void UnregisterExitCallback(ExitCallback*) {}
int AskAppExitCallbacks(HWND)
{
    return 1;
}
int RenderSceneCommand()
{
    return 0;
}
void RedrawAllViewports(BOOL, BOOL) {}
void UpdateAllViewTransforms() {}
void RefreshGridViews() {}
void SetCUIWindowsEnabled(BOOL) {}
void RaiseMainWindowChildren() {}
BOOL LoadCUILayoutFile(const char*)
{
    return FALSE;
}
void LoadCUILayoutAs() {}
void SaveCUILayoutAs() {}
void RevertToStartupUILayout() {}
BOOL PlayMediaFile(const char*)
{
    return FALSE;
}
void CloseMediaProcess() {}
int GetMenuOnlySwitch()
{
    return 0;
}
void SetMenuOnlySwitch(int) {}
BOOL CanMatchCameraToView()
{
    return FALSE;
}
void MatchCameraToView() {}
BYTE GetPlaybackStartWrap()
{
    return 0;
}
void SetPlaybackStartWrap(BYTE) {}
BYTE GetPlaybackTurnWrap()
{
    return 0;
}
void ClearPlaybackTurnWrap() {}
