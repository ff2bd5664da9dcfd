// Closing the main window (the only way the program ends), its destruction,
// and the end of the Windows session.
#include <app/MainWindowIntern.h>

#include <app/Application.h>
#include <app/MainWindowOps.h>

#include <scene/SceneServices.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <modal/ModalQuestion.h>
#include <aidra/HelpSys.h>
#include <dialma/Dialma.h>
#include <lexari/ResourceManager.h>
#include <listro/Listro.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Hold.h>
#include <orvane/Notify.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/ColorPick.h>
#include <orvane/ids.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/services/SceneState.h>
#include <pravel/ConfigManager.h>
#include <quenta/Quenta.h>
#include <revoka/UndoManager.h>

namespace {

constexpr int kMainWindowCloseWindowStateSection = 20166;
const char kMainWindowClosePlaceKey[] = "Place";
const char kMainWindowCloseMaximizedKey[] = "Maximized";
constexpr int kUnsavedAtSessionEnd = 20753;
constexpr int kNotifySystemShutdown = 73;
constexpr int kNotifyMainWindowGone = 82;

void SavePlacement(HWND window)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement))
        return;
    const int place[2] = {placement.rcNormalPosition.left, placement.rcNormalPosition.top};
    ConfigManager* config = getCfgMgr();
    config->setSection(getResMgr()->getString(kMainWindowCloseWindowStateSection));
    config->putIntArray(kMainWindowClosePlaceKey, place, 2);
    config->putInt(kMainWindowCloseMaximizedKey, placement.showCmd == SW_SHOWMAXIMIZED ? 1 : 0);
}

// What closing keeps whether or not the user then cancels: the placement,
// the UI layout, the menus and the colours.
void SaveUIState(HWND window)
{
    Application* app = GetApplication();
    if (!IsAppBatchMode())
        SavePlacement(window);
    if (app && app->m_expertMode)
        app->SetExpertMode(0);
    if (app && app->m_saveUIOnExit && LayoutFileMayBeWritten())
        GetCUIFrameMgr()->WriteConfig();
    if (auto* menus = static_cast<MenuManager*>(GetCOREInterface(MENU_MANAGER_INTERFACE_ID)))
        menus->WriteToFile(nullptr);
    SaveColors();
}

// Once closing is certain: the scene-wide state is dropped before the
// window goes.
void TearDown()
{
    SetAppExiting(TRUE);
    SetLoadingFlag(1);
    BroadcastNotification(kNotifySystemShutdown);
    while (theHold.Holding())
        theHold.Accept("");
    if (UndoManager* undo = getUndoMgr())
        undo->reset(1, 0);
    if (GetCurrentTask() == kUtilitiesTaskId)
        UtilCloseCurrent();
    DeleteHostedWindows();
    DestroyAllTrackViewWindows();
    DestroyMtlBrowsers();
    drop_KIVScript_refs();
    ResetSceneGlobals(1);
    MtlLibDeleteAll();
    ModeStackSetStd(kObjectSelectModeId);
    SetCurColPick(nullptr);
}

} // namespace

LRESULT OnClose(HWND window)
{
    // A modal dialog is open over the window (its owner is disabled while
    // it runs): the task or plug-in that opened it is still inside its
    // handler, so the scene and the panels must outlive it.  The close
    // waits for the dialog to end.
    if (!IsWindowEnabled(window)) {
        GetMainWindowState().closeWaiting = 1;
        return 0;
    }
    GetMainWindowState().closeWaiting = 0;
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    // A time slider drag is running: closing now would pull the scene from
    // under it.
    CommandMode* mode = ModeStackGetTop();
    if (mode && mode->ID() == kPlayAnimationModeId)
        return 0;
    SaveUIState(window);
    if (!AskSaveChanges())
        return 0;
    if (!AskAppExitCallbacks(window))
        return 0;
    TearDown();
    DestroyWindow(window);
    return 1;
}

LRESULT OnEnable(HWND window, WPARAM enabled)
{
    SetCUIWindowsEnabled(static_cast<BOOL>(enabled));
    MainWindowState& state = GetMainWindowState();
    if (enabled && state.closeWaiting) {
        state.closeWaiting = 0;
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    return 0;
}

LRESULT OnDestroy(HWND window)
{
    getHelpSys()->help(HELP_TYPE_QUIT, 0);
    EnableDragAndDrop(window, FALSE);
    // Plug-in objects die here, before the plug-in libraries are unloaded
    // with the application after the message loop.
    if (Scene* scene = GetScene()) {
        scene->DeleteRootNode();
        scene->DeleteAllRefsFromMe();
    }
    BroadcastNotification(kNotifyMainWindowGone);
    DestroyViewControlPanel();
    StatusPanelDestroy();
    MainToolbarDestroy();
    PostQuitMessage(0);
    return 0;
}

LRESULT OnQueryEndSession()
{
    if (!IsSaveRequired())
        return 1;
    ModalMessageBoxA(GetAppWindow(), getResMgr()->getString(kUnsavedAtSessionEnd), AppTitle(), MB_OK);
    return 0;
}
