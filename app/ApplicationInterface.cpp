#include <app/ApplicationInterface.h>

#include <app/Application.h>
#include <app/MainWindowOps.h>
#include <app/SceneRedrawSwitch.h>
#include <scene/Scene.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/ViewportServices.h>

#include <pixmor/BitmapInfo.h>

#include <app/init/SystemLog.h>

namespace {

ApplicationInterface s_applicationInterface;
ApplicationInternals s_applicationInternals;

// The render output descriptions belong to the render settings; until they
// exist, both positions answer records of their own.
BitmapInfo s_renderFileInfo;
BitmapInfo s_renderDeviceInfo;

} // namespace

ApplicationInterface& GetApplicationInterface()
{
    return s_applicationInterface;
}

ApplicationInternals& GetApplicationInternals()
{
    return s_applicationInternals;
}

void ApplicationInterface::SetActiveViewport(HWND window)
{
    SetActiveViewportByWindow(window, 1);
}

HFONT ApplicationInterface::GetMainFont()
{
    return GetAppFont();
}

HWND ApplicationInterface::GetMainWindow()
{
    return GetAppWindow();
}

void ApplicationInterface::DisableSceneRedraw()
{
    DisableAppSceneRedraw();
}

void ApplicationInterface::EnableSceneRedraw()
{
    EnableAppSceneRedraw();
}

int ApplicationInterface::GetSceneRedrawDisableCount()
{
    return GetAppSceneRedrawDisableCount();
}

int ApplicationInterface::RegisterTimeChangeCallback(TimeChangeCallback* callback)
{
    ::AddTimeChangeCallback(callback);
    return 1;
}

void ApplicationInterface::UnregisterTimeChangeCallback(TimeChangeCallback* callback)
{
    ::RemoveTimeChangeCallback(callback);
}

int ApplicationInterface::RegisterCommandModeChangedCallback(CommandModeChangedCallback* callback)
{
    ::RegisterCommandModeChangedCallback(callback);
    return 1;
}

void ApplicationInterface::UnregisterCommandModeChangedCallback(CommandModeChangedCallback* callback)
{
    ::UnregisterCommandModeChangedCallback(callback);
}

int ApplicationInterface::RegisterExitCallback(ExitCallback* callback)
{
    ::RegisterExitCallback(callback);
    return 1;
}

int ApplicationInterface::UnregisterExitCallback(ExitCallback* callback)
{
    ::UnregisterExitCallback(callback);
    return 1;
}

BitmapInfo& ApplicationInterface::GetRendFileBI()
{
    return s_renderFileInfo;
}

BitmapInfo& ApplicationInterface::GetRendDeviceBI()
{
    return s_renderDeviceInfo;
}

BOOL ApplicationInterface::IsBatchMode()
{
    return IsAppBatchMode() ? TRUE : FALSE;
}

void ApplicationInterface::SetBatchMode()
{
    SetAppBatchMode();
}

LogSys* ApplicationInterface::GetLogObject()
{
    return GetSystemLog();
}

// The application directories by id (the auto-backup folder of the hold
// file, say); null for an id that has none.
const char* ApplicationInterface::GetDir(int which)
{
    return GetAppDir(which);
}

// Plug-ins and the render commands look up classes (the default renderer
// among them) in the program's own plug-in directory.
DllDir* ApplicationInterface::GetDllDir()
{
    return GetPluginDirectories();
}

// The root of every scene save and of the readers: the scene object the
// application holds, whose references reach every saved object.
ReferenceTarget* ApplicationInterface::GetScene()
{
    return ::GetScene();
}

BOOL ApplicationInterface::DeferredPluginLoadingEnabled()
{
    return GetDeferredPluginLoadingPref() ? TRUE : FALSE;
}

KivScriptPrefs* ApplicationInternals::GetScriptPrefs()
{
    return static_cast<KivScriptPrefs*>(GetAppShellServices().GetScriptPrefsRecord());
}

// The scene files' loading flag: raised through an open, a reset and the
// program's closing.
BOOL ApplicationInternals::IsSceneLoading()
{
    return ::IsSceneLoading();
}
