// The Customize menu and the commands that show, hide and switch the UI:
// layout files, the menu file, expert mode, UI frames, the command panel's
// tasks, the preference dialogs and switches.
#include <app/Preferences.h>
#include <app/commands/intern/AppCommandHandlers.h>

#include <app/Application.h>
#include <app/KeyRouting.h>
#include <app/MainWindow.h>
#include <app/MainWindowOps.h>
#include <app/paths/PathConfigDialog.h>
#include <app/prefs/ClassDefaults.h>
#include <app/prefs/PreferencesDialog.h>

#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <dialma/Dialma.h>
#include <lexari/ResourceManager.h>
#include <listro/Listro.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/controls/CUIFrame.h>

#include <commctrl.h>

namespace {

// Commands 300-305 switch the command panel to tasks 60000-60005.
constexpr int kFirstTaskCommand = 300;
constexpr int kFirstTaskId = 60000;
// wParam of the tab change the main window asks for.
constexpr WPARAM kTaskChangeFromMainWindow = 0xABCD;
// UI frames by name (resource strings).
constexpr int kTabPanelFrameName = 20952;
// Prompts of the switches.
constexpr int kViewportTipsOnText = 20767;
constexpr int kViewportTipsOffText = 20768;
constexpr int kPluginKeysOnText = 30764;
constexpr int kPluginKeysOffText = 30765;
constexpr int kPluginKeysPromptMs = 2000;

// Pairs a toggle command with the string resource id of the frame's name. OnToggleFrame looks
// frames up by that name, so the id has to match the one the frame was registered under.
struct FrameCommand {
    int command;
    int frameName;
};
// 20952 is also kTabPanelFrameName: command 410 hides and shows the same frame whose first tab
// OnFirstTab selects, so the two values have to change together.
const FrameCommand kFrameCommands[] = {{408, 20959}, {410, 20952}, {411, 20949}};

// Counts as off when there is no application object, so the layout commands below stay available
// then.
bool InExpertMode()
{
    Application* app = GetApplication();
    return app && app->m_expertMode;
}

// May return null; the callers test the result before using it.
MenuManager* MenuManagerInterface()
{
    return static_cast<MenuManager*>(GetCOREInterface(kMenuManagerInterfaceId));
}

// Linear search of the table; 0 means that the command has no entry. A new command routed to
// OnToggleFrame therefore needs its line in kFrameCommands as well as its command row.
int FrameNameOf(int command)
{
    for (const FrameCommand& frame : kFrameCommands) {
        if (frame.command == command)
            return frame.frameName;
    }
    return 0;
}

} // namespace

// In expert mode the command is swallowed: nothing is loaded, yet 0 is still returned. The save,
// revert and customize handlers below follow the same rule.
LRESULT OnLoadCustomUI(const CommandMessage&)
{
    if (!InExpertMode())
        LoadCUILayoutAs();
    return 0;
}

LRESULT OnSaveCustomUI(const CommandMessage&)
{
    if (!InExpertMode())
        SaveCUILayout();
    return 0;
}

LRESULT OnSaveCustomUIAs(const CommandMessage&)
{
    if (!InExpertMode())
        SaveCUILayoutAs();
    return 0;
}

LRESULT OnRevertUILayout(const CommandMessage&)
{
    if (!InExpertMode())
        RevertToStartupUILayout();
    return 0;
}

LRESULT OnCustomizeUI(const CommandMessage&)
{
    if (!InExpertMode())
        DoCUICustomizeDialog();
    return 0;
}

// Unlike its neighbours this one doesn't ask for expert mode, so the dialog opens in either state.
LRESULT OnUICustomization(const CommandMessage&)
{
    DoUICustomization(kCustomizeLastShown);
    return 0;
}

LRESULT OnLockUILayout(const CommandMessage&)
{
    SetLockUILayoutPreference(!GetLockUILayoutPreference());
    return 0;
}

LRESULT OnConfigurePaths(const CommandMessage& message)
{
    RunPathConfiguration(message.window);
    return 0;
}

LRESULT OnPreferences(const CommandMessage& message)
{
    RunPreferencesDialog(message.window);
    // The dialog's outcome isn't looked at, so the viewports are redrawn even when nothing was
    // changed.
    RedrawAllViewports(FALSE, TRUE);
    return 0;
}

LRESULT OnViewportConfiguration(const CommandMessage& message)
{
    // Only a nonzero answer from the dialog triggers the layout refresh; otherwise the window is
    // left as it was.
    if (ShowViewportConfigDialog(message.window, getResMgr()->getHInst()))
        MainLayoutRefresh(message.window);
    return 0;
}

LRESULT OnUnitsSetup(const CommandMessage&)
{
    DoUnitsSetupDialog();
    return 0;
}

LRESULT OnGridAndSnapSettings(const CommandMessage& message)
{
    // One command both opens and closes the window, so the open state is asked for afresh each
    // time and never remembered here.
    if (IsGridAndSnapSettingsOpen())
        CloseGridAndSnapSettings();
    else
        ShowGridAndSnapSettings(message.window, getResMgr()->getHInst(), 0);
    return 0;
}

LRESULT OnExpertMode(const CommandMessage&)
{
    if (Application* app = GetApplication())
        app->SetExpertMode(app->m_expertMode ? 0 : 1);
    return 0;
}

// Both ways out return the default procedure's result, so a missing menu manager or bar only skips
// the rebuild.
LRESULT OnRebuildMenuBar(const CommandMessage& message)
{
    MenuManager* menus = MenuManagerInterface();
    MainMenuBar* bar = menus ? menus->GetMainMenuBar() : nullptr;
    if (!bar)
        return DefaultCommandResult(message);
    // Installing the new bar destroys the one the window showed.
    bar->Rebuild();
    // The cached m_mainMenu has to be replaced right after this call, since the handle it holds
    // belongs to the bar that Install destroys.
    bar->Install(message.window);
    if (Application* app = GetApplication())
        app->m_mainMenu = bar->GetMenu();
    return DefaultCommandResult(message);
}

LRESULT OnLoadMenuFile(const CommandMessage&)
{
    if (MenuManager* menus = MenuManagerInterface())
        menus->LoadMenuFile();
    return 0;
}

LRESULT OnSaveMenuFile(const CommandMessage&)
{
    if (MenuManager* menus = MenuManagerInterface())
        menus->SaveMenuFile();
    return 0;
}

LRESULT OnSaveMenuFileAs(const CommandMessage&)
{
    if (MenuManager* menus = MenuManagerInterface())
        menus->SaveMenuFileAs();
    return 0;
}

LRESULT OnRevertMenuFile(const CommandMessage&)
{
    if (MenuManager* menus = MenuManagerInterface())
        menus->RevertMenuFile();
    return 0;
}

LRESULT OnCommandPanelTask(const CommandMessage& message)
{
    // The offset in the command range serves as task offset and as tab index: command 303 gives 3,
    // which is compared with task 60003 and sent as idFrom 3.
    const int index = message.id - kFirstTaskCommand;
    // The task is already showing, so no notices are sent and the panel isn't switched again.
    if (GetCurrentTaskId() == kFirstTaskId + index)
        return 0;
    HWND panel = GetCommandPanelWindow();
    if (!panel)
        return 0;
    // The panel takes these as its tab control's own change notices.
    NMHDR header = {};
    // One header on the stack serves all three notices. That works because SendMessage returns
    // only after the panel has handled each one, so its fields can be changed in between.
    header.hwndFrom = panel;
    header.code = static_cast<UINT>(TCN_SELCHANGING);
    SendMessageA(panel, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    header.idFrom = static_cast<UINT_PTR>(index);
    header.code = static_cast<UINT>(TCN_SELCHANGE);
    // The change notice goes out twice with the same header: first with the marker in wParam, by
    // which the panel can tell who asked, then with 0.
    SendMessageA(panel, WM_NOTIFY, kTaskChangeFromMainWindow, reinterpret_cast<LPARAM>(&header));
    SendMessageA(panel, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    return 0;
}

LRESULT OnToggleTrackBar(const CommandMessage&)
{
    SetTrackBarVisible(!IsTrackBarVisible());
    return 0;
}

LRESULT OnToggleFrame(const CommandMessage& message)
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    // The name is resolved from the command id on each call, so commands 408, 410 and 411 can
    // share this handler.
    ICUIFrame* frame = frames->GetICUIFrame(CommandString(FrameNameOf(message.id)));
    if (!frame)
        return 0;
    frame->Hide(!frame->IsHidden());
    // A docked frame takes room from its neighbours, so the layout is recalculated once its
    // visibility has changed. A floating frame takes none and skips this.
    if (frame->GetCurPosition() & CUI_DOCK_MASK) {
        frames->RecalcLayout(TRUE);
        PauseAfterFrameRelayout();
    }
    return 0;
}

LRESULT OnToggleFloaters(const CommandMessage&)
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    // Floaters are hidden unless all of them are hidden already: with some shown and some hidden,
    // the first use hides the rest and the second shows them.
    frames->HideFloaters(frames->AllFloatersAreHidden() ? FALSE : TRUE);
    return 0;
}

LRESULT OnFirstTab(const CommandMessage&)
{
    if (ICUIFrame* frame = GetCUIFrameMgr()->GetICUIFrame(CommandString(kTabPanelFrameName)))
        frame->SetCurrentTab(0);
    return 0;
}

LRESULT OnViewportTips(const CommandMessage&)
{
    // The new state is worked out once, before it is stored, so the preference and the prompt
    // can't disagree.
    const BOOL on = !GetPreference(Preference::ViewportTips);
    SetPreference(Preference::ViewportTips, on);
    StatusReplacePrompt(CommandString(on ? kViewportTipsOnText : kViewportTipsOffText));
    return 0;
}

LRESULT OnPluginKeys(const CommandMessage&)
{
    const BOOL on = !IsPluginKeysEnabled();
    SetPluginKeysEnabled(on);
    // This prompt is temporary, given 2000 ms, whereas the viewport tips switch replaces the
    // standing prompt.
    StatusDisplayTempPrompt(CommandString(on ? kPluginKeysOnText : kPluginKeysOffText), kPluginKeysPromptMs);
    return 0;
}

LRESULT OnClassDefaults(const CommandMessage&)
{
    // The dialog gets the view panel as its window, not the main window that received the command.
    RunClassDefaultsDialog(GetViewPanelWindow());
    return 0;
}
