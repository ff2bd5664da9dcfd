#include <services/AppShellServices.h>

BOOL IsAppBatchMode()
{
    return GetAppShellServices().IsAppBatchMode();
}

int GetBackcullOnCreatePref()
{
    return GetAppShellServices().GetBackcullOnCreatePref();
}

int GetAutoSubMtlAssignmentPref()
{
    return GetAppShellServices().GetAutoSubMtlAssignmentPref();
}

int GetGhostFrameNumbersPref()
{
    return GetAppShellServices().GetGhostFrameNumbersPref();
}

void AddRecentFile(const char* path)
{
    GetAppShellServices().AddRecentFile(path);
}

void FreeRecentFileList()
{
    GetAppShellServices().FreeRecentFileList();
}

void RegisterClassActionTables()
{
    GetAppShellServices().RegisterClassActionTables();
}

void ClearActionTables()
{
    GetAppShellServices().ClearActionTables();
}

BOOL TranslateActionKeys(MSG* message)
{
    return GetAppShellServices().TranslateActionKeys(message);
}

void LoadGammaPreferences()
{
    GetAppShellServices().LoadGammaPreferences();
}

void LoadUIColors(int fromLayoutFile)
{
    GetAppShellServices().LoadUIColors(fromLayoutFile);
}

int GetThumbnailsPref()
{
    return GetAppShellServices().GetThumbnailsPref();
}

void SetThumbnailsPrefNoSave(int on)
{
    GetAppShellServices().SetThumbnailsPrefNoSave(on);
}

int AskExitCallbacks(int argument)
{
    return GetAppShellServices().AskExitCallbacks(argument);
}
