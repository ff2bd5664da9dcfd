#include <services/AppShellServices.h>

namespace {

int s_deferredPluginLoading = kDeferredPluginLoadingDefault;

} // namespace

void AddRecentFile(const char* path)
{
    GetAppShellServices().AddRecentFile(path);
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

int GetDeferredPluginLoadingPref()
{
    return s_deferredPluginLoading;
}

void SetDeferredPluginLoadingPref(int on)
{
    s_deferredPluginLoading = on ? 1 : 0;
}
