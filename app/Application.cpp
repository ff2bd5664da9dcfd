/*
 * Builds, configures and takes down the one Application object, and holds the accessors and
 * setters through which other code reaches its state. ConstructApplication runs the constructor,
 * which sets up the scene and reads the command line; DestroyApplication releases everything in a
 * fixed order. They share the pointer s_app, which is set only once the constructor has returned,
 * so accessors called during construction still give their empty answers. The plug-in ini name,
 * display driver choice and deferred loading flag are file variables and work without the object.
 * Some setters also write their value to the configuration.
 */
#include <app/Application.h>

#include <app/CoreCallHooks.h>
#include <app/CrashGuard.h>
#include <app/Startup.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>

#include <scene/SceneWalks.h>
#include <services/AnimationServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/StatusServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/CustCtrl.h>
#include <lexari/ResourceManager.h>
#include <pixmor/BitmapManager.h>
#include <pravel/ConfigManager.h>

#include <cstdlib>
#include <sys/timeb.h>

#include <app/init/AppDirectories.h>
#include <app/init/PluginIni.h>

namespace {

Application* s_app = nullptr;
constexpr int kPerformanceSectionStringId = 20167;

// Kept outside the Application so that a name set before construction survives: ReadCommandLine
// offers it to the parser as the default and stores back the result.
std::string s_pluginIniName = kDefaultPluginIniName;
int s_displayDriverChoice = kNoDisplayDriverChoice;
std::string s_startupUILayoutName;
// Has meaning only between EnterLocalCenterAnimate and LeaveLocalCenterAnimate.
int s_savedCenterType = 0;

// Status-panel and toolbar commands that animate mode touches.
constexpr int kCrossingButtonCommand = 202;
constexpr int kSnapToggleCommand = 40072;
constexpr int kSnapToolbarButtonA = 50002;
constexpr int kSnapToolbarButtonB = 50003;
// RedrawViews type: redraw at the current time.
constexpr int kRedrawNormal = 2;
// The pivot transform centre.
constexpr int kPivotCenter = 0;

TimeValue CurrentTime()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetTime() : 0;
}

// Forces the pivot centre while animating and locks the flyout so that it stays. With centre type
// 2, the 2 is saved, 0 is set and the views are redrawn; with 0 already set, nothing is redrawn,
// but the flyout is locked all the same.
void EnterLocalCenterAnimate()
{
    s_savedCenterType = XformGetCenterType();
    if (s_savedCenterType != kPivotCenter) {
        XformSetCenterType(kPivotCenter);
        RedrawViews(CurrentTime(), kRedrawNormal);
    }
    MainToolbarEnableCenterFlyout(FALSE);
    MtlEditorSetAnimateFlag(1);
}

void LeaveLocalCenterAnimate()
{
    MainToolbarEnableCenterFlyout(TRUE);
    // Compares with the present centre, so the views are redrawn only if restoring changes
    // something.
    if (XformGetCenterType() != s_savedCenterType) {
        XformSetCenterType(s_savedCenterType);
        RedrawViews(CurrentTime(), kRedrawNormal);
    }
    MtlEditorSetAnimateFlag(0);
}

} // namespace

namespace {

int s_deferredPluginLoading = kDeferredPluginLoadingDefault;

} // namespace

int GetDeferredPluginLoadingPref()
{
    return s_deferredPluginLoading;
}

// Changes the value in memory only; WriteDeferredPluginLoadingPref also stores it.
void SetDeferredPluginLoadingPref(int on)
{
    s_deferredPluginLoading = on ? 1 : 0;
}

void WriteDeferredPluginLoadingPref(BOOL on)
{
    const int value = on ? 1 : 0;
    // An unchanged value is not written. Calling SetDeferredPluginLoadingPref first with the same
    // value would therefore make this return before the configuration is touched.
    if (GetDeferredPluginLoadingPref() == value)
        return;
    SetDeferredPluginLoadingPref(value);
    ConfigManager* config = getCfgMgr();
    config->setSection(getResMgr()->getString(kPerformanceSectionStringId));
    config->putInt("DeferredPluginLoading", value);
}

void ApplyCommandLineEffects(const CommandLineSettings& settings)
{
    if (settings.hasUiConfigFile)
        GetCUIFrameMgr()->SetConfigFile(settings.uiConfigFile.c_str());
    if (settings.trackViewNoEraseOff)
        SetTrackViewNoEraseDrawing(0);
    if (settings.solidBrushes)
        MakeBrushesSolid(1);
    if (settings.hasIniFile)
        getCfgMgr()->setIniFile(settings.iniFile.c_str());
}

// s_app does not point to this object yet, so code called from here must not count on
// GetApplication to find it.
Application::Application(HINSTANCE instance, const char* commandLine, int showCommand)
    : m_instance(instance), m_showCommand(showCommand), m_commandLine(commandLine ? commandLine : "")
{
    SetCurrentScene(&m_scene);
    ConstructScene(&m_scene);
    InstallAppExceptionFilter();
    InstallSceneGuard(RunSceneGuarded);
    ReadCommandLine();
    // Must follow ReadCommandLine, which may have replaced the configuration file whose name is
    // taken here.
    if (ICUIFrameMgr* frames = GetCUIFrameMgr())
        s_startupUILayoutName = frames->GetConfigFile() ? frames->GetConfigFile() : "";
    GetCoreCallHooks().InitObjectDataReaders();
    _timeb now;
    _ftime(&now);
    // The seed is the millisecond part of the time, 0 to 999, so rand has at most a thousand
    // different sequences.
    std::srand(now.millitm);
}

Application::~Application() = default;

void Application::ReadCommandLine()
{
    CommandLineSettings settings;
    // The present values go in as defaults, so an option that is absent from the command line
    // leaves them as they were when they are copied back below.
    settings.showCommand = m_showCommand;
    settings.pluginIniName = s_pluginIniName;
    ParseCommandLine(__argc, __argv, settings);
    ApplyCommandLineEffects(settings);
    m_commandLineFile = settings.sceneFile;
    m_askGraphicsDriver = settings.askGraphicsDriver;
    m_loadLastFile = settings.loadLastFile ? 1 : 0;
    m_showCommand = settings.showCommand;
    s_pluginIniName = settings.pluginIniName;
    m_startupUtility = settings.startupUtility;
    m_startupUtilityArg = settings.startupUtilityArg;
    s_displayDriverChoice = settings.displayDriver;
}

Application* ConstructApplication(HINSTANCE instance, const char* commandLine, int showCommand)
{
    s_app = new Application(instance, commandLine, showCommand);
    return s_app;
}

namespace {

// The sub-object hit log of each of the panel's four viewports.
void ClearViewportHitLogs()
{
    for (int slot = 0; slot < kViewportSlotCount; ++slot) {
        // A slot without a view gives null and is skipped.
        if (ViewExp* view = ViewExpOfViewport(GetLayoutViewport(slot)))
            view->ClearSubObjHitList();
    }
}

} // namespace

// Use this and not a plain delete, which would skip the ordered release below. Null is accepted.
void DestroyApplication(Application* app)
{
    if (!app)
        return;
    CoreCallHooks& core = GetCoreCallHooks();
    // The tasks hold references into the scene: they go first.
    if (app->m_commandPanel) {
        DeleteCommandPanelFrame(app->m_commandPanel);
        // s_app is still set here, so GetCommandPanel would hand out the deleted panel to later
        // steps if the pointer were not cleared.
        app->m_commandPanel = nullptr;
    }
    CloseBMM();
    DestroySceneOsnapManager(&app->m_scene);
    ClearActionTables();
    core.UninitBezFontManager();
    core.ShapeObjectUninit();
    if (app->m_shapeViewTracker) {
        DeleteShapeViewTracker(app->m_shapeViewTracker);
        app->m_shapeViewTracker = nullptr;
    }
    if (app->m_mainWindow) {
        ClearViewportHitLogs();
        FreeRecentFileList();
    }
    core.UnRegisterNamedSelClipsForReset();
    core.DestroyObjectDataReaders();
    core.UnregisterObjectConverters();
    if (app->m_uiFont)
        DeleteObject(app->m_uiFont);
    // The scene holds objects of plug-in classes: they are released through
    // their libraries' code, so the libraries go last.
    DestroyScene(&app->m_scene);
    // Another scene may have been made current since; only this Application's own is withdrawn.
    if (GetScene() == &app->m_scene)
        SetCurrentScene(nullptr);
    app->m_dllDir.UnloadAllDlls();
    if (s_app == app)
        s_app = nullptr;
    delete app;
}

Application* GetApplication()
{
    return s_app;
}

// Switches the pointer and the current scene together, so that the two agree. The previous
// Application is not deleted.
void SetApplication(Application* app)
{
    s_app = app;
    SetCurrentScene(app ? &app->m_scene : nullptr);
}

void SetAnimateMode(int on)
{
    Application* app = GetApplication();
    // Read before the new mode is stored, because the local centre steps below must run on a
    // change only. Entering twice would save the forced pivot centre over the user's own, which
    // could then not be restored.
    const int wasOn = app ? app->m_animateMode : 0;
    if (app)
        app->m_animateMode = on;
    if (on)
        AnimateOn();
    else
        AnimateOff();
    TimeSliderRefreshAnimateColor();
    if (GetLocalCenterAnimate()) {
        if (on && !wasOn)
            EnterLocalCenterAnimate();
        else if (!on && wasOn)
            LeaveLocalCenterAnimate();
    }
    if (on) {
        // Switching on greys the snap toggle only while object snap is active and one of its two
        // toolbar buttons is checked; switching off enables it in every case.
        if (IsOsnapActive() &&
            (MainToolbarIsButtonChecked(kSnapToolbarButtonA) || MainToolbarIsButtonChecked(kSnapToolbarButtonB)))
            StatusEnableButton(kSnapToggleCommand, FALSE);
    } else {
        StatusEnableButton(kSnapToggleCommand, TRUE);
    }
}

int SwapAnimateMode(int on)
{
    const int previous = GetAnimateMode();
    SetAnimateMode(on);
    return previous;
}

void SetCrossing(int crossing)
{
    if (Application* app = GetApplication())
        app->m_crossing = crossing;
    // The button shows the opposite of the setting: crossing 1 leaves it unchecked, 0 checks it.
    StatusSetButtonCheck(kCrossingButtonCommand, !crossing);
    ConfigManager* config = getCfgMgr();
    config->setSection("Performance");
    config->putInt("Crossing", crossing);
}

void SetFlyOffTime(int milliseconds)
{
    Application* app = GetApplication();
    // Without an Application, or with the same time, nothing is written to the configuration.
    if (!app || app->m_flyOffTime == milliseconds)
        return;
    app->m_flyOffTime = milliseconds;
    ConfigManager* config = getCfgMgr();
    config->setSection("Performance");
    config->putInt("FlyOffTime", milliseconds);
}

void SetArchiveProgram(const char* program)
{
    // Kept in memory only, unlike the arguments set by SetArchiveArgs, which are also written to
    // the configuration.
    if (Application* app = GetApplication())
        app->m_archiveProgram = program ? program : "";
}

void SetArchiveArgs(const char* arguments)
{
    Application* app = GetApplication();
    if (!app)
        return;
    app->m_archiveArgs = arguments ? arguments : "";
    ConfigManager* config = getCfgMgr();
    config->setSection("Performance");
    config->putString("ArchiveArgs", app->m_archiveArgs.c_str());
}

const char* GetCommandLineFile()
{
    return s_app ? s_app->m_commandLineFile.c_str() : "";
}

void SetStartupUtility(const char* name)
{
    if (s_app)
        s_app->m_startupUtility = name ? name : "";
}

const char* GetStartupUtility()
{
    return s_app ? s_app->m_startupUtility.c_str() : "";
}

void SetStartupUtilityArg(const char* argument)
{
    if (s_app)
        s_app->m_startupUtilityArg = argument ? argument : "";
}

const char* GetStartupUtilityArg()
{
    return s_app ? s_app->m_startupUtilityArg.c_str() : "";
}

const char* GetFrontEndName()
{
    return s_app ? s_app->m_frontEndName.c_str() : "";
}

void SetPluginIniName(const char* name)
{
    s_pluginIniName = name ? name : "";
}

const char* GetPluginIniName()
{
    return s_pluginIniName.c_str();
}

int GetDisplayDriverChoice()
{
    return s_displayDriverChoice;
}

bool GetAskGraphicsDriver()
{
    return s_app && s_app->m_askGraphicsDriver;
}

// Does nothing before ConstructApplication has returned, so built-in classes have to be added
// after it.
void AddBuiltinClass(ClassDesc* cd)
{
    if (s_app && cd)
        s_app->m_dllDir.ClassDir().AddClass(cd, BUILTIN_DLL_INDEX, 0, true);
}

HWND GetAppWindow()
{
    return s_app ? s_app->m_mainWindow : nullptr;
}

HMENU GetAppMenu()
{
    return s_app ? s_app->m_mainMenu : nullptr;
}

HINSTANCE GetAppInstance()
{
    return s_app ? s_app->m_instance : nullptr;
}

HFONT GetAppFont()
{
    return s_app ? s_app->m_uiFont : nullptr;
}

const char* GetProgramDir()
{
    return s_app ? s_app->m_programDir : "";
}

const char* GetAppDir(int id)
{
    // Null when unavailable, whereas GetProgramDir answers an empty string.
    return s_app && s_app->m_directories ? s_app->m_directories->GetAppDir(id) : nullptr;
}

int GetAnimateMode()
{
    return s_app ? s_app->m_animateMode : 0;
}

MouseManager* GetMouseManager()
{
    // Points to a member of the Application: callers must not delete it or keep it past
    // DestroyApplication.
    return s_app ? &s_app->m_mouseManager : nullptr;
}

DllDir* GetPluginDirectories()
{
    return s_app ? &s_app->m_dllDir : nullptr;
}

CommandPanelFrame* GetCommandPanel()
{
    return s_app ? s_app->m_commandPanel : nullptr;
}

ViewPanel* GetViewportLayout()
{
    return s_app ? s_app->m_viewPanel : nullptr;
}

StatusPanel* GetStatusPanel()
{
    return s_app ? s_app->m_statusPanel : nullptr;
}

int GetHideByCategoryMask()
{
    return s_app ? s_app->m_scene.GetHideByCategoryFlags() : 0;
}

ClassDirectory* GetSecondWord()
{
    return s_app ? &s_app->m_dllDir.ClassDir() : nullptr;
}

void SetAppBatchMode()
{
    if (s_app)
        s_app->m_batchMode = 1;
}

void PushPromptById(int id)
{
    // AppString keeps each text for the whole run, so the pointer stays valid while the prompt is
    // up. An id without a string gives an empty prompt.
    StatusPushPrompt(AppString(static_cast<UINT>(id)));
}
