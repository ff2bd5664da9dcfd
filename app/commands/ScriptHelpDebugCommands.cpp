// The scripting, Help and Debug menus' commands.  The Debug menu is taken
// off the menu bar at start-up; its commands stay reachable by id.
#include <app/ShellDialogs.h>
#include <app/commands/intern/AppCommandHandlers.h>

#include <app/Application.h>
#include <app/MessageLoop.h>

#include <scene/Scene.h>
#include <scene/LinkDisplay.h>
#include <scene/PipelineDebug.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <aidra/HelpSys.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/CUIFrame.h>
#include <quenta/MacroRecorder.h>
#include <quenta/Quenta.h>

namespace {

// OnMacroRecorder marks this fixed id and not the id in its message, so the check mark lands on
// this item however the handler is reached.
constexpr int kMacroRecorderCommand = 40471;
// Help topics of the scripting reference.
constexpr DWORD_PTR kScriptHelpReference = 1;
// The topic values travel as the data argument beside HELP_TYPE_SCRIPT, so 0 is a real topic here
// and does not mean "none".
constexpr DWORD_PTR kScriptHelpTopicA = 0;
constexpr DWORD_PTR kScriptHelpTopicB = 2;
// These are string ids, not addresses. CommandString looks the text up in the resource manager at
// each use, so a changed address needs no change here.
constexpr int kSupportAddress = 60044;
constexpr int kPluginInfoAddress = 60107;
const char kAssetBrowserUtility[] = "Asset Browser";
// The speed profile scrubs this many frames.
constexpr int kSpeedProfileFrames = 30;
constexpr DWORD kNullCallbackPauseMs = 500;

// Finds the item by command id, so its position in the menu doesn't matter. When the menu holds no
// such id, CheckMenuItem changes nothing and its -1 result is dropped.
void CheckAppMenuItem(int command, BOOL checked)
{
    CheckMenuItem(GetAppMenu(), static_cast<UINT>(command), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// Answers 0 when there is no help system. The help commands return this value as their own result,
// where most handlers here return a plain 0.
int Help(int type, DWORD_PTR data)
{
    HelpSys* help = getHelpSys();
    return help ? help->help(type, data) : 0;
}

// A callback that does nothing: the debug command times a bare call.
void NullCallback() {}

} // namespace

// ---- scripting ----

LRESULT OnOpenScript(const CommandMessage&)
{
    // Open, New, Run and Listener all start the scripting system first, because the calls that
    // follow work through it.
    init_KIVScript();
    open_script_editor(nullptr);
    return 0;
}

LRESULT OnNewScript(const CommandMessage&)
{
    init_KIVScript();
    new_script_editor();
    return 0;
}

LRESULT OnRunScript(const CommandMessage&)
{
    init_KIVScript();
    filein_script(nullptr);
    return 0;
}

LRESULT OnMacroRecorder(const CommandMessage&)
{
    // Without a recorder the toggle and its check mark are skipped, but the button states below
    // are still refreshed.
    if (macroRecorder) {
        macroRecorder->SetEnabled(!macroRecorder->Enabled());
        // The state is read back from the recorder, so the mark shows what SetEnabled left behind
        // and not what was asked for.
        CheckAppMenuItem(kMacroRecorderCommand, macroRecorder->Enabled());
    }
    GetCUIFrameMgr()->SetMacroButtonStates(FALSE);
    return 0;
}

LRESULT OnListener(const CommandMessage&)
{
    // The wait cursor covers only the start of the scripting system. The previous cursor is put
    // back before the listener window appears.
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    init_KIVScript();
    SetCursor(previous);
    show_listener();
    return 0;
}

LRESULT OnListenerFocus(const CommandMessage&)
{
    ToggleListenerFocus();
    return 0;
}

// ---- help ----

LRESULT OnHelpContents(const CommandMessage&)
{
    return Help(HELP_TYPE_CONTENTS, 0);
}

LRESULT OnHelpScriptTopicA(const CommandMessage&)
{
    return Help(HELP_TYPE_SCRIPT, kScriptHelpTopicA);
}

LRESULT OnHelpScriptReference(const CommandMessage&)
{
    return Help(HELP_TYPE_SCRIPT, kScriptHelpReference);
}

LRESULT OnHelpScriptTopicB(const CommandMessage&)
{
    return Help(HELP_TYPE_SCRIPT, kScriptHelpTopicB);
}

LRESULT OnContextHelp(const CommandMessage& message)
{
    // Sends what the title bar's question mark button sends. The call is synchronous, so the
    // result is the window procedure's own answer.
    return SendMessageA(message.window, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
}

LRESULT OnAdditionalHelp(const CommandMessage& message)
{
    RunAdditionalHelpDialog(message.window);
    return 0;
}

LRESULT OnSupportPage(const CommandMessage&)
{
    OpenInWebBrowser(CommandString(kSupportAddress));
    return 0;
}

LRESULT OnPluginInfoPage(const CommandMessage&)
{
    OpenInWebBrowser(CommandString(kPluginInfoAddress));
    return 0;
}

LRESULT OnAbout(const CommandMessage& message)
{
    RunAboutBox(message.window);
    return 0;
}

LRESULT OnAssetBrowser(const CommandMessage&)
{
    UtilOpenByName(kAssetBrowserUtility, nullptr);
    return 0;
}

// ---- debug ----

LRESULT OnModeStackWindow(const CommandMessage&)
{
    ToggleModeStackWindow();
    return 0;
}

LRESULT OnPipelineDialog(const CommandMessage&)
{
    ShowDebugPipelineDialog();
    return 0;
}

LRESULT OnPipelineTimer(const CommandMessage&)
{
    ShowPipelineTimerDialog();
    return 0;
}

LRESULT OnReduceCaches(const CommandMessage& message)
{
    // The logical not gives exactly 0 or 1, whatever non-zero value the getter returns. Both the
    // switch and the check mark then use that one value, so they can't disagree.
    const BOOL on = !GetReduceCaches();
    SetReduceCaches(on);
    CheckAppMenuItem(message.id, on);
    return 0;
}

LRESULT OnDisplayLinks(const CommandMessage& message)
{
    // One switch is read and the setter applies its opposite to all, so mixed states end up alike.
    const BOOL on = !GetDisplayLinksSwitch();
    SetDisplayLinksAll(on);
    CheckAppMenuItem(message.id, on);
    return 0;
}

LRESULT OnShowSelectedBones(const CommandMessage&)
{
    SetSelectionDisplayFlag(1);
    return 0;
}

LRESULT OnHideSelectedBones(const CommandMessage&)
{
    SetSelectionDisplayFlag(0);
    return 0;
}

LRESULT OnSceneWalk(const CommandMessage&)
{
    // RenderEnd is called directly at the current time, with no redraw around it. Without a scene
    // the command does nothing.
    if (Scene* scene = GetScene())
        scene->RenderEnd(CmdGetTime());
    return 0;
}

LRESULT OnDumpGroupFlags(const CommandMessage&)
{
    DumpNodeGroupFlags();
    return 0;
}

LRESULT OnTrackPick(const CommandMessage& message)
{
    ShowTrackPickDialog(message.window, TrackPickSuperclassFilter, "");
    return 0;
}

LRESULT OnUserPropertiesTest(const CommandMessage&)
{
    ShowUserPropertiesTestDialog();
    return 0;
}

LRESULT OnSpeedProfile(const CommandMessage&)
{
    for (int frame = 0; frame < kSpeedProfileFrames; ++frame) {
        // Times are in ticks, not frames. At 160 ticks a frame, frame 3 gives 480 and the last
        // pass, frame 29, gives 4640, which is where the slider stays.
        const TimeValue t = frame * GetTicksPerFrame();
        TimeSliderSetTime(t, TRUE);
        CmdScrubToTime(t);
    }
    return 0;
}

LRESULT OnNullCallback(const CommandMessage&)
{
    NullCallback();
    // Blocks the calling thread for the half second, so no messages are handled meanwhile.
    Sleep(kNullCallbackPauseMs);
    return 0;
}

// Gives a command id a handler without giving it any work.
LRESULT OnNothing(const CommandMessage&)
{
    return 0;
}
