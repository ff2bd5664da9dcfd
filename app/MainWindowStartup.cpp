// The main window's creation and the start-up sequence it posts to itself:
// the command-line scene, the most recent file or the start-up scene, the
// menu bar, the start-up utility, a copy of the UI layout and the global
// utility plug-ins.
#include <app/MainWindowIntern.h>

#include <app/Application.h>
#include <app/MainWindowOps.h>
#include <app/MessageLoop.h>
#include <app/RecentFiles.h>
#include <app/Startup.h>

#include <scene/SnapHitDisplay.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/SelectServices.h>
#include <services/ViewportServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <listro/Listro.h>
#include <ombra/Ombra.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Notify.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/ids.h>

#include <app/init/SystemLog.h>

#include <string>

namespace {

constexpr int kSceneFileExtension = 8518;
constexpr int kStartupSceneName = 8522;
constexpr int kSceneLoadFailed = 50121;
constexpr int kStartupSceneDir = 10;
constexpr int kStartupActiveViewport = 3;
constexpr int kMainWindowStartupRedrawAllFlag = 2;
constexpr int kMtlEditorResetFromLibrary = 2;
constexpr int kCreateTaskCommand = 300;
constexpr int kUtilitiesTaskCommand = 305;
constexpr int kCommandFromProgram = 1;
constexpr int kNotifyStartupComplete = 80;
constexpr DWORD kLogError = 1;
const char kDebugMenuText[] = "&Debug";

bool DefaultGlobalUtilityStart()
{
    return !gupManager || gupManager->Init();
}

GlobalUtilityStart s_globalUtilityStart = DefaultGlobalUtilityStart;

// The start-up message runs while the start-up sequence works; a dialog
// it shows (a scene that does not open, say) pumps messages, and so may
// dispatch the "start-up complete" message that WinMain posted.  That
// notification then waits until the sequence ends.
struct StartupProgress {
    bool running = false;
    bool completePending = false;
};
StartupProgress s_startupProgress;

// Marks the sequence running for one start-up message; at its end sends the
// notification that arrived meanwhile, unless the window went.
class StartupRun {
  public:
    explicit StartupRun(HWND window) : m_window(window) { s_startupProgress.running = true; }
    ~StartupRun()
    {
        s_startupProgress.running = false;
        if (!s_startupProgress.completePending)
            return;
        s_startupProgress.completePending = false;
        if (IsWindow(m_window))
            BroadcastNotification(kNotifyStartupComplete);
    }
    StartupRun(const StartupRun&) = delete;
    StartupRun& operator=(const StartupRun&) = delete;

  private:
    HWND m_window;
};

void MainWindowStartupSetSceneActive(int on)
{
    if (Scene* scene = GetScene())
        scene->sceneActive = on;
}

void LogSceneLoadFailure()
{
    if (SystemLog* log = GetSystemLog())
        log->LogEntry(kLogError, FALSE, nullptr, "%s", getResMgr()->getString(kSceneLoadFailed));
}

// Sends WM_CLOSE; answers whether the window is still there (an exit
// callback may refuse), so that the sequence never goes on with a
// destroyed window.
bool CloseAndCheck(HWND window)
{
    SendMessageA(window, WM_CLOSE, 0, 0);
    return IsWindow(window) != FALSE;
}

void LoadStartupScene()
{
    const char* dir = GetAppDir(kStartupSceneDir);
    const std::string path = std::string(dir ? dir : "") + "\\" + getResMgr()->getString(kStartupSceneName);
    if (DoesFileExist(path.c_str())) {
        SetLoadingStartupScene(TRUE);
        SceneIOLoadFromFile(path.c_str(), 0, 1, 0);
        SetLoadingStartupScene(FALSE);
    }
    MtlEditorReset(kMtlEditorResetFromLibrary);
}

// The command-line scene, else the most recent file or the start-up
// scene.  Answers false when the window went.
bool OpenFirstScene(HWND window)
{
    const bool batch = IsAppBatchMode() != FALSE;
    const char* commandLineFile = GetCommandLineFile();
    std::string name = commandLineFile ? commandLineFile : "";
    if (!name.empty() && !DoesFileExist(name.c_str()))
        name += getResMgr()->getString(kSceneFileExtension);
    if (!name.empty() && DoesFileExist(name.c_str())) {
        if (!SceneIOLoadFromFile(name.c_str(), 1, 1, 0)) {
            LogSceneLoadFailure();
            if (batch)
                return CloseAndCheck(window);
        }
        return true;
    }
    if (batch) {
        LogSceneLoadFailure();
        return CloseAndCheck(window);
    }
    Application* app = GetApplication();
    const char* recent = GetRecentFile(0);
    if (app && app->m_loadLastFile && recent && *recent && DoesFileExist(recent))
        SceneIOLoadFromFile(recent, 1, 1, 0);
    else
        LoadStartupScene();
    return true;
}

void RegisterDisplayCallbacks()
{
    RegisterViewportLabelDisplay();
    RegisterCrossHairDisplay();
    RegisterClipSliderDisplay();
    RegisterArcRotateGizmo();
    RegisterSnapDisplayCallback();
}

// Opens the utility the /u switch names in the Utilities task, or goes
// back to the Create task when there is no such utility.
void OpenStartupUtility(HWND window)
{
    const char* utility = GetStartupUtility();
    if (!utility || !*utility)
        return;
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(kUtilitiesTaskCommand, kCommandFromProgram), 0);
    if (!UtilOpenByName(utility, GetStartupUtilityArg()))
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(kCreateTaskCommand, kCommandFromProgram), 0);
}

// A copy of the UI layout as it was at start-up, for "Revert to Startup
// Layout".
void KeepStartupLayoutCopy()
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    const std::string current = frames->GetConfigFile() ? frames->GetConfigFile() : "";
    const std::string copy = StartupLayoutCopyPath();
    frames->SetConfigFile(copy.c_str());
    frames->WriteConfig();
    SaveGridColors(copy.c_str());
    frames->SetConfigFile(current.c_str());
    RememberStartupLayout(current.c_str(), copy.c_str());
}

} // namespace

void SetGlobalUtilityStart(GlobalUtilityStart start)
{
    s_globalUtilityStart = start ? start : DefaultGlobalUtilityStart;
}

void InstallMainMenuBar(HWND window)
{
    auto* menus = static_cast<MenuManager*>(GetCOREInterface(MENU_MANAGER_INTERFACE_ID));
    MainMenuBar* bar = menus ? menus->GetMainMenuBar() : nullptr;
    if (!bar) {
        DebugPrint("FIXME: the main window found no main menu bar to install\n");
        return;
    }
    bar->Install(window);
    // The debug menu is for our own builds; a menu file may still hold it.
    HMENU menu = GetMenu(window);
    const int debug = FindMenuItemByText(menu, kDebugMenuText);
    if (debug >= 0)
        DeleteMenu(menu, static_cast<UINT>(debug), MF_BYPOSITION);
    if (Application* app = GetApplication())
        app->m_mainMenu = menu;
    DrawMenuBar(window);
}

LRESULT OnCreate(HWND window)
{
    Application* app = GetApplication();
    if (app) {
        app->m_mainWindow = window;
        app->m_mainMenu = GetMenu(window);
    }
    EnableDragAndDrop(window, TRUE);
    if (app)
        app->CreateMainPanels(window);
    ResizeViewPanel();
    PostMessageA(window, kStartupMessage, 0, 0);
    return 0;
}

LRESULT OnStartup(HWND window)
{
    StartupRun run(window);
    MainWindowStartupSetSceneActive(0);
    InitTransformGizmo();
    InitCommandModes();
    LoadAnimationPreferences();
    RegisterDisplayCallbacks();
    SetActiveViewportIndex(kStartupActiveViewport);
    MainWindowStartupSetSceneActive(1);
    if (!OpenFirstScene(window))
        return 0;

    InvalidateAllViewports();
    RedrawViews(CmdGetTime(), kMainWindowStartupRedrawAllFlag);
    LoadDefaultMatLibFile();
    InstallMainMenuBar(window);

    if (IsAppBatchMode()) {
        InvalidateRect(window, nullptr, TRUE);
        if (!CloseAndCheck(window))
            return 0;
    } else {
        OpenStartupUtility(window);
    }
    KeepStartupLayoutCopy();
    RaiseMainWindowChildren();
    if (!s_globalUtilityStart() && !CloseAndCheck(window))
        return 0;
    SetStartupComplete(TRUE);
    FocusActiveViewportIfEnabled();
    return 0;
}

LRESULT OnStartupComplete()
{
    if (s_startupProgress.running)
        s_startupProgress.completePending = true;
    else
        BroadcastNotification(kNotifyStartupComplete);
    return 0;
}
