// The program entry: start-up in its fixed order, the guarded message loop
// and shutdown.
#include <app/Application.h>
#include <app/ApplicationInterface.h>
#include <app/KivOps.h>
#include <app/CommandLine.h>
#include <app/CrashGuard.h>
#include <app/InfoSwitches.h>
#include <app/MainWindowOps.h>
#include <app/MessageLoop.h>
#include <app/Startup.h>
#include <app/StartupScreen.h>
#include <services/AppShellServices.h>
#include "resource.h"

#include <animation/AnimationSubsystem.h>
#include <cmdpanel/CmdPanelSubsystem.h>
#include <files/FileServicesImpl.h>
#include <modes/ModeSubsystem.h>
#include <render/RenderServicesImpl.h>
#include <select/SelectServicesImpl.h>
#include <status/StatusPanel.h>
#include <viewport/ViewportSubsystem.h>
#include <zirod/ZirodServices.h>

#include <services/FileServices.h>
#include <services/ModeServices.h>

#include <modal/ModalQuestion.h>
#include <aidra/HelpSys.h>
#include <baskel/DebugPrint.h>
#include <ctrla/Ctrla.h>
#include <flockr/Flockr.h>
#include <lexari/ResourceManager.h>
#include <ombra/Ombra.h>
#include <openex/Openex.h>
#include <orvane/CoreInterface.h>
#include <orvane/Log.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <pravel/ConfigManager.h>
#include <quenta/Quenta.h>
#include <tessal/Matrix3.h>

#include <ole2.h>

#include <app/init/InitHost.h>
#include <app/init/SystemLog.h>

namespace {

constexpr int kMatrixSelfTestText = 61127;
constexpr int kStartupCaption = 31225;
// Resource modules whose dialogs use the custom controls.
const int kControlResourceModules[] = {2, 1, 6};
const char kDebugMenuText[] = "&Debug";
const char kCrashHandlerVariable[] = "DISABLE_KIV_CRASH_HANDLER";
// A value of up to 31 characters fits with its terminator; CrashGuardWanted treats a longer one as
// not set.
constexpr DWORD kCrashHandlerVariableSize = 32;

using CustomUIFn = void(__cdecl*)(HINSTANCE);
using MakeWranglerFn = void (*)();

// An export of a library by name; null when the library or entry is missing.
template <class Fn> Fn ProcAddress(HMODULE module, const char* name)
{
    // A failed LoadLibraryA arrives here as null, so LoadCtrla and ShutdownCtrla can pass their
    // handle on unchecked.
    if (!module)
        return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Kept from LoadCtrla to ShutdownCtrla, which looks up the shutdown entry in the same module; null
// when the library did not load.
HMODULE s_ctrla = nullptr;
HMODULE s_flockr = nullptr;
MakeWranglerFn s_makeWrangler = nullptr;

void CloseOpenexScreen()
{
    OpenexCloseSplash(0);
}

void InstallStartupScreen()
{
    StartupScreenCalls calls;
    calls.close = CloseOpenexScreen;
    calls.setStatus = OpenexSetStatus;
    SetStartupScreenCalls(&calls);
}

bool IsBatchForInit()
{
    return IsAppBatchMode() != 0;
}

// The host gets functions rather than values because this runs before the application and its
// window exist: batch mode and the main window are looked up when they are asked for.
void InstallInitHost()
{
    InitHost host;
    host.isBatchMode = IsBatchForInit;
    host.mainWindow = GetAppWindow;
    host.closeStartupScreen = CloseStartupScreen;
    SetInitHost(&host);
    SetCoreLog(GetSystemLog());
}

// Copies an identity matrix row by row, with its flags, and compares the two through the library's
// own operator==. A false answer makes WinMain show an error and stop before OLE, the controls or
// the application are set up.
bool MatrixSelfTest()
{
    Matrix3 source;
    source.IdentityMatrix();
    Matrix3 copy(FALSE);
    for (int row = 0; row < 4; ++row)
        copy.m[row] = source.m[row];
    copy.flags = source.flags;
    return copy == source;
}

// A missing library and a missing entry end in the same fallback, the colour manager's default
// colours, so start-up goes on either way.
void LoadCtrla()
{
    s_ctrla = LoadLibraryA("Ctrla.dll");
    auto init = ProcAddress<CustomUIFn>(s_ctrla, CTRLA_INITIALIZE_ENTRY);
    if (init)
        init(getResMgr()->getHInst(0));
    else
        GetColorManager()->ResetDefaultColors();
}

void ShutdownCtrla()
{
    auto shutdown = ProcAddress<CustomUIFn>(s_ctrla, CTRLA_SHUTDOWN_ENTRY);
    if (shutdown)
        shutdown(getResMgr()->getHInst(0));
}

void LoadFlockr()
{
    s_flockr = LoadLibraryA("Flockr.dll");
    // The library is optional: without it s_makeWrangler stays null and start-up goes on.
    if (!s_flockr)
        return;
    s_makeWrangler = ProcAddress<MakeWranglerFn>(s_flockr, FLOCKR_MAKE_WRANGLER);
    if (s_makeWrangler)
        s_makeWrangler();
}

HWND CreateMainWindow(Application& app, const MainWindowPlacement& placement)
{
    // The batch flag travels as the creation parameter, so handlers of WM_NCCREATE and WM_CREATE
    // can read it before CreateWindowExA returns.
    HWND window = CreateWindowExA(0, AppString(IDS_MAIN_WINDOW_CLASS), nullptr, WS_OVERLAPPEDWINDOW, placement.x,
                                  placement.y, placement.width, placement.height, nullptr, nullptr, app.m_instance,
                                  reinterpret_cast<void*>(static_cast<INT_PTR>(app.m_batchMode ? 1 : 0)));
    if (!window)
        return nullptr;
    app.m_mainWindow = window;
    // Index 0 is the window's own extra memory, so the window class has to reserve at least a
    // LONG_PTR there.
    SetWindowLongPtrA(window, 0, app.m_batchMode ? 1 : 0);
    SetMainWindowTitle(nullptr);
    return window;
}

void RemoveDebugMenu()
{
    HMENU menu = GetAppMenu();
    // The entry is found by its text, so its place in the menu bar may change; a negative position
    // means there is none and nothing is deleted.
    const int position = FindMenuItemByText(menu, kDebugMenuText);
    if (position >= 0)
        DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
}

bool CrashGuardWanted(const Application& app)
{
    char value[kCrashHandlerVariableSize] = "";
    const DWORD length = GetEnvironmentVariableA(kCrashHandlerVariable, value, sizeof value);
    // The call answers 0 for a missing or empty variable, the length without the terminator when
    // the value fits, and the needed size when it does not. A value of 31 characters gives 31 and
    // is used; one of 32 gives 33 and counts as not set.
    const bool set = length > 0 && length < sizeof value;
    return DecideCrashGuard(set ? value : nullptr, IsDebugging() != FALSE, app.m_batchMode != 0);
}

// Gives PreTranslateAppMessage the void pointer signature that RunGuarded calls; the pointer must
// be a MSG.
void PreTranslateCall(void* message)
{
    PreTranslateAppMessage(static_cast<MSG*>(message));
}

// Runs the loop; answers the wParam of the last message GetMessage
// delivered.
WPARAM RunMessageLoop(HINSTANCE instance, bool guarded)
{
    MSG message{};
    // The comparison with 0 ends the loop on WM_QUIT, which gives 0, and also on an error, which
    // gives -1 and would pass a plain truth test.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!guarded) {
            PreTranslateAppMessage(&message);
            continue;
        }
        // The first failure of either kind ends the loop after the emergency save; no further
        // message is taken. Shutdown still follows, because WinMain calls it however the loop
        // ended.
        const GuardResult result = RunGuarded(PreTranslateCall, &message);
        if (result == GuardResult::OutOfMemory) {
            EmergencySave(instance, IDS_OUT_OF_MEMORY_CAPTION, IDS_OUT_OF_MEMORY_QUESTION,
                          IDS_OUT_OF_MEMORY_NO_CHANGES);
            break;
        }
        if (result == GuardResult::Failure) {
            EmergencySave(instance, IDS_ERROR_CAPTION, IDS_ERROR_QUESTION, IDS_ERROR_NO_CHANGES);
            break;
        }
    }
    return message.wParam;
}

// Takes down what WinMain set up. The application is destroyed while the animation and render
// subsystems still stand, and OleUninitialize comes last to balance the OleInitialize of start-up.
// Keep that order when adding a step.
void Shutdown()
{
    if (gupManager)
        CloseGUP();
    uninit_KIVScript();
    DestroyApplication(GetApplication());
    ShutdownAnimationSubsystem();
    ShutdownRenderSubsystem();
    DeleteModeSelDependency();
    ShutdownTransformGizmo();
    if (s_flockr)
        FreeLibrary(s_flockr);
    s_flockr = nullptr;
    ShutdownCtrla();
    DestroyClassBrushWindows();
    ReleaseSingleInstance();
    OleUninitialize();
}

// Zero is the value WinMain is expected to return when it ends before entering the message loop.
int FailStartup()
{
    CloseStartupScreen();
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand)
{
    // Comes first because FailStartup, used by the checks just below, closes the start-up screen
    // through these calls.
    InstallStartupScreen();
    {
        // Read from the default ini file even when /i names another.
        ConfigManager defaultIni(ConfigManager::getDefaultIniFile().c_str());
        ApplyHeapThreshold(ReadHeapThreshold(defaultIni));
    }
    if (HandleInfoSwitches(instance, __argc, __argv))
        return FailStartup();
    if (!CommandLineFileNamesFit(__argc, __argv, ProgramDirectoryOf(instance)))
        return FailStartup();

    SetCOREInterface(&GetApplicationInterface());
    SetIAppInternal(&GetApplicationInternals());
    ConstructKivOpsInterface();
    InstallApplicationShell();
    InstallModeSubsystem({PumpPendingMessages, SetPlaybackStartWrap, GetMouseManager});
    InstallViewportSubsystem();
    InstallInitHost();
    InstallSceneFileServices();
    InstallSelectSubsystem();
    InstallCmdPanelSubsystem();
    InstallRenderSubsystem();
    InstallMtlEditorSubsystem();
    InstallAnimationSubsystem();
    InstallStatusSubsystem();
    if (!MatrixSelfTest()) {
        // The screen is closed before the message box opens, so that it does not stay up while the
        // box waits for an answer.
        CloseStartupScreen();
        ModalMessageBoxA(nullptr, getResMgr()->getString(kMatrixSelfTestText), getResMgr()->getString(kStartupCaption),
                         MB_TASKMODAL | MB_ICONERROR);
        return 0;
    }
    getHelpSys()->setExportedFunctionPointers(EnableAccelerators, DisableAccelerators, AcceleratorsEnabled);
    OleInitialize(nullptr);
    if (!CheckSingleInstance())
        return 0;
    LoadCtrla();
    InitCustomControls(instance);
    // The controls are set up for the program's own instance above and then once for each listed
    // resource module.
    for (int module : kControlResourceModules)
        InitCustomControls(getResMgr()->getHInst(module));

    Application* app = ConstructApplication(instance, commandLine, showCommand);
    // Read back from the application, since its construction may have settled on another value
    // than the one passed in.
    showCommand = app->m_showCommand;
    if (!app->InitApplication(previousInstance)) {
        DestroyApplication(app);
        return FailStartup();
    }
    LoadFlockr();

    const MainWindowPlacement placement = ReadMainWindowPlacement(*getCfgMgr());
    HWND window = CreateMainWindow(*app, placement);
    if (!window) {
        DestroyApplication(app);
        return FailStartup();
    }
    getHelpSys()->setHelpHWnd(window);
    RemoveDebugMenu();
    showCommand = ResolveShowCommand(placement.maximized, showCommand);
    CloseStartupScreen();
    ShowWindow(window, showCommand);
    // UpdateWindow paints at once instead of waiting for the loop; a hidden window has nothing to
    // paint.
    if (showCommand != SW_HIDE)
        UpdateWindow(window);
    post_init_KIVScript_message();
    CloseSplash();
    // Posted rather than sent, so it waits in the queue until messages are next pumped, normally
    // by the loop below, when the remaining start-up steps are done.
    PostMessageA(window, kStartupCompleteMessage, 0, 0);
    const bool guarded = CrashGuardWanted(*app);
    CreateClassBrushWindows();

    const WPARAM exitCode = RunMessageLoop(instance, guarded);
    Shutdown();
    return static_cast<int>(exitCode);
}
