// The checked, enabled and visible states of the main UI table's commands.
// Most mirror the state the same command switches in the dispatcher.  Each
// table lists the commands with a state of their own; every other command
// is unchecked, enabled and visible.
#include <app/actions/MainUITable.h>

#include <app/Application.h>
#include <app/MainWindowOps.h>
#include <app/RecentFiles.h>
#include <app/actions/ActionsIntern.h>

#include <scene/BaseNode.h>
#include <scene/LightRefs.h>
#include <scene/Scene.h>
#include <scene/NodeTrajectory.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/SelectServices.h>
#include <services/ViewportServices.h>

#include <orvane/ClassDirectory.h>
#include <orvane/INode.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/services/UnitChoices.h>

#include <quenta/MacroRecorder.h>
#include <revoka/UndoManager.h>

namespace {

using StateTest = BOOL (*)(int command);

// Both ends of the range are included, so a single command has first equal to last. The test
// receives the command, which lets one function serve several rows.
struct StateRow {
    int first;
    int last;
    StateTest test;
};

// Scans in order and lets the first matching row decide. Command 411 among the checked rows passes
// the 408 row, falls in 410 to 411 and calls FrameShown(411). The result is reduced to TRUE or
// FALSE, so tests may return other nonzero values; without a match the caller's default applies.
BOOL FindState(const StateRow* rows, size_t count, int command, BOOL otherwise)
{
    for (size_t i = 0; i < count; ++i) {
        if (command >= rows[i].first && command <= rows[i].last)
            return rows[i].test(command) ? TRUE : FALSE;
    }
    return otherwise;
}

// ---- checked ----

// The UI frames that commands 408, 410 and 411 show and hide, by name.
int FrameNameId(int command)
{
    switch (command) {
    case 408:
        return 20959;
    case 410:
        return 20952;
    // Stands for 411, the one remaining command that the rows send here.
    default:
        return 20949;
    }
}

// The frame is looked up by its resource text. An empty name or a frame that does not exist counts
// as not shown, so the command is unchecked.
BOOL FrameShown(int command)
{
    const char* name = ActionString(FrameNameId(command));
    if (!*name)
        return FALSE;
    ICUIFrame* frame = GetCUIFrameMgr()->GetICUIFrame(name);
    return frame && !frame->IsHidden();
}

// Bit of the scene's hide-by-category flags that each of 40185-40191 flips.
DWORD HideCategoryBit(int command)
{
    // Indexed by distance from 40185: 40187 takes entry 2, which is 0x10, and 40191 takes the last
    // entry, 0x02. There is no range check, so the row that calls this must stay within 40185 to
    // 40191.
    static const DWORD kBits[] = {0x08, 0x04, 0x10, 0x20, 0x80, 0x01, 0x02};
    return kBits[command - 40185];
}

// An empty mode stack gives 0 in place of a class.
int CurrentModeClass()
{
    CommandMode* mode = ModeStackGetTop();
    return mode ? mode->Class() : 0;
}

// Without an application the value is 0, so 40131 then shows as checked and 40132 does not.
int Crossing()
{
    Application* app = GetApplication();
    return app ? app->m_crossing : 0;
}

// Commands 340 and 40078 both show the active viewport's home grid, the
// switch command 340 flips.
constexpr int kHomeGridCommand = 340;

// The ranges do not overlap, so the order of rows has no effect; keep that when adding one, as the
// first match wins. Commands 101 and 370 are checked while their setting is off, and 412 is
// checked while at least one floater is not hidden.
const StateRow kCheckedRows[] = {
    {101, 101, [](int) -> BOOL { return !GetViewportTipsPref(); }},
    {340, 340, [](int) { return IsActiveViewportSwitchOn(kHomeGridCommand); }},
    {40078, 40078, [](int) { return IsActiveViewportSwitchOn(kHomeGridCommand); }},
    {369, 369, IsActiveViewportSwitchOn},
    {371, 371, IsActiveViewportSwitchOn},
    {59230, 59230, IsActiveViewportSwitchOn},
    {370, 370, [](int command) -> BOOL { return !IsActiveViewportSwitchOn(command); }},
    {372, 372, [](int) { return GetHideFrozenObjects(); }},
    {407, 407, [](int) { return IsTrackBarVisible(); }},
    {408, 408, FrameShown},
    {410, 411, FrameShown},
    {409, 409, [](int) -> BOOL { return GetLockUILayoutPref() != 0; }},
    // Expert mode shows its own flag; the layout lock is 409's.
    {40264, 40264, [](int) -> BOOL { return GetApplication() && GetApplication()->m_expertMode; }},
    {412, 412, [](int) -> BOOL { return !GetCUIFrameMgr()->AllFloatersAreHidden(); }},
    {40105, 40105, [](int) { return IsAxisTripodShown(); }},
    {40131, 40131, [](int) -> BOOL { return Crossing() == 0; }},
    {40132, 40132, [](int) -> BOOL { return Crossing() == 1; }},
    {40139, 40139, [](int) { return ModifyGetShowDependencies(); }},
    {40185, 40191, [](int command) -> BOOL { return (GetHideByCategoryMask() & HideCategoryBit(command)) != 0; }},
    {40212, 40212, IsViewPanelSwitchOn},
    {40313, 40313, IsViewPanelSwitchOn},
    {40276, 40276, [](int) { return GetShowKeyTimes(); }},
    {40314, 40314, [](int) { return GetSpinDragNotify(); }},
    {40471, 40471, [](int) -> BOOL { return macroRecorder && macroRecorder->Enabled(); }},
    {50001, 50001, [](int) -> BOOL { return CurrentModeClass() == MOVE_COMMAND; }},
    {50002, 50002, [](int) -> BOOL { return CurrentModeClass() == ROTATE_COMMAND; }},
    {50003, 50003,
     [](int) -> BOOL {
         // One command covers three scaling modes, so any of the three classes checks it.
         const int kind = CurrentModeClass();
         return kind == SCALE_COMMAND || kind == USCALE_COMMAND || kind == SQUASH_COMMAND;
     }},
    {59225, 59225, [](int) { return IsManipulateModeOn(); }},
};

// ---- enabled ----

constexpr SClass_ID kImporterSuperClass = 0xA10;
constexpr SClass_ID kExporterSuperClass = 0xA20;
// Public classes only.
constexpr int kPublicClassesMask = 1;

// A missing directory or class list counts as having no classes, which greys the import and export
// commands that depend on it.
bool HasClassOf(SClass_ID superClass)
{
    ClassDirectory* directory = GetSecondWord();
    SubClassList* classes = directory ? directory->GetClassList(superClass) : nullptr;
    return classes && classes->Count(kPublicClassesMask) > 0;
}

int SelectionCount()
{
    return NodeSelGetCount(GetSelectionSet());
}

// The root node itself does not count: a scene with nothing beneath it is empty, and so is a
// missing scene.
bool SceneHasNodes()
{
    Scene* scene = GetScene();
    BaseNode* root = scene ? scene->GetRootNode() : nullptr;
    return root && root->NumberOfChildren() > 0;
}

// Level 0 is the object level. The group commands ask this first, so they are greyed while a
// sub-object level is being edited.
bool AtObjectLevel()
{
    return TaskGetSubObjectLevel() == 0;
}

// View types 8 to 15 are views through objects; of them only type 10 can
// be saved.
constexpr int kFirstObjectViewType = 8;
constexpr int kLastObjectViewType = 15;
constexpr int kSavableObjectViewType = 10;

// Index -1 means that no viewport is active, which is settled before the view type is asked for.
// Types 7 and 16 pass because they lie outside the range, 9 fails, and 10 passes as the exception.
bool ActiveViewCanBeSaved()
{
    if (GetActiveViewportIndex() == -1)
        return false;
    const int type = GetActiveViewType();
    return type < kFirstObjectViewType || type > kLastObjectViewType || type == kSavableObjectViewType;
}

// The state is read only after the getter has succeeded, and all five conditions must hold. A
// background taken from the environment leaves the command greyed even if it is displayed, locked
// and has a file.
bool BackgroundCanBeReset()
{
    ViewportBkgState state;
    if (!GetActiveViewportBkgState(&state))
        return false;
    return state.display && state.hasFile && !state.environment && state.lock && state.projection == 1;
}

// A viewport with the one-light flag set never qualifies. Otherwise a scene without lights does,
// and a scene with 3 lights does only while the viewport's default-lights flag is set.
bool CanAddDefaultLights()
{
    BOOL oneLight = FALSE;
    BOOL defaultLights = FALSE;
    if (!GetActiveViewportLightFlags(&oneLight, &defaultLights))
        return false;
    return !oneLight && (GetSceneLightCount() == 0 || defaultLights);
}

// The standard modes the transform commands push: enabled unless the mode
// for id 600 stands in for them.
constexpr int kStandInModeId = 600;

// Compares the mode objects themselves: if both ids return the same one, the command for this id
// is greyed.
bool StdModeDiffers(int id)
{
    return GetStdCommandMode(kStandInModeId) != GetStdCommandMode(id);
}

// A missing undo manager or a disabled undo menu greys both directions, whatever the manager could
// undo or redo.
bool CanUndoScene(bool redo)
{
    UndoManager* undo = getUndoMgr();
    if (!undo || IsUndoMenuDisabled())
        return false;
    return redo ? undo->canRedo() != 0 : undo->canUndo() != 0;
}

// While the selection is locked, the commands that would change it are
// greyed; Select All, None, Invert and select by colour ask this.
BOOL s_selectionLockGreys = FALSE;
// Must list the same commands as the rows below that test s_selectionLockGreys.
// SetSelectionLockGreying refreshes just these menu items, so a new row that tests the flag needs
// its command added here too.
const int kSelectionLockCommands[] = {40021, 40043, 40044, 40109};

// Commands without a row are enabled. The tests run on each query and read the current state, so
// apart from the selection lock flag there is nothing here to keep up to date.
const StateRow kEnabledRows[] = {
    {319, 319, [](int) { return HasRenderFrameBuffer(); }},
    {40008, 40008, [](int) -> BOOL { return SelectionCount() > 0; }},
    {40022, 40022, [](int) -> BOOL { return SelectionCount() > 0; }},
    {40213, 40213, [](int) -> BOOL { return SelectionCount() > 0; }},
    {40010, 40010, [](int) -> BOOL { return HasClassOf(kImporterSuperClass); }},
    {40011, 40011, [](int) -> BOOL { return HasClassOf(kExporterSuperClass); }},
    {40373, 40373, [](int) -> BOOL { return HasClassOf(kExporterSuperClass) && SelectionCount() > 0; }},
    {40015, 40015, [](int) -> BOOL { return CanUndoScene(false); }},
    {40016, 40016, [](int) -> BOOL { return CanUndoScene(true); }},
    {40021, 40021, [](int) -> BOOL { return SceneHasNodes() && !s_selectionLockGreys; }},
    {40043, 40044, [](int) -> BOOL { return SceneHasNodes() && !s_selectionLockGreys; }},
    {40109, 40109, [](int) -> BOOL { return SceneHasNodes() && !s_selectionLockGreys; }},
    {40083, 40083, [](int) -> BOOL { return !IsHomeGridActive(); }},
    {40173, 40173, [](int) -> BOOL { return !IsHomeGridActive(); }},
    {40084, 40084,
     [](int) -> BOOL {
         // Requires a single selected grid that is not the active one already; with no such
         // selection the pointer is null and the command is greyed.
         INode* grid = GetSingleSelectedGrid();
         return grid && grid != GridGetActiveNode();
     }},
    {40088, 40088, [](int) { return HoldFileExists(); }},
    {40101, 40101, [](int) { return ActiveViewCanRedo(); }},
    {40104, 40104, [](int) { return ActiveViewCanUndo(); }},
    {40140, 40140, [](int) -> BOOL { return AtObjectLevel() && FindCommonGroupParent(GetSelectionSet()) != nullptr; }},
    {40141, 40142, [](int) -> BOOL { return AtObjectLevel() && HasGroupHead(GetSelectionSet(), FALSE); }},
    {40145, 40145, [](int) -> BOOL { return AtObjectLevel() && HasGroupHead(GetSelectionSet(), FALSE); }},
    {40143, 40143,
     [](int) -> BOOL {
         // The level check comes first, so the selection is not examined while a sub-object level
         // is active.
         NodeSelection* selection = GetSelectionSet();
         return AtObjectLevel() && (HasGroupHead(selection, TRUE) || HasGroupMember(selection, TRUE));
     }},
    {40144, 40144, [](int) -> BOOL { return AtObjectLevel() && AllNodesInOpenGroups(GetSelectionSet()); }},
    {40146, 40146,
     [](int) -> BOOL {
         NodeSelection* selection = GetSelectionSet();
         return AtObjectLevel() && CanAttachToGroup(selection) && ExistsOtherGroupHead(selection);
     }},
    {40227, 40227, [](int) -> BOOL { return ActiveViewCanBeSaved(); }},
    {40228, 40228, [](int) -> BOOL { return ActiveViewCanBeSaved() && HasSavedActiveView(); }},
    {40249, 40249, [](int) { return CanMatchCameraToView(); }},
    {40278, 40278, [](int) { return CanAddSavedTrackView(); }},
    {40279, 40279, [](int) { return HasClosedSavedTrackView(); }},
    {50025, 50025, [](int) -> BOOL { return CanAddSavedTrackView() || HasClosedSavedTrackView(); }},
    {40321, 40321,
     [](int) -> BOOL {
         // Asks merely for a displayed background, a weaker condition than the one for 40337.
         ViewportBkgState state;
         return GetActiveViewportBkgState(&state) && state.display;
     }},
    {40337, 40337, [](int) -> BOOL { return BackgroundCanBeReset(); }},
    {40340, 40340, [](int) -> BOOL { return CanMergeAnimation(); }},
    {40379, 40379, [](int) -> BOOL { return CanAddDefaultLights(); }},
    {50001, 50001, [](int) -> BOOL { return StdModeDiffers(1); }},
    {50002, 50002, [](int) -> BOOL { return StdModeDiffers(2); }},
    {50003, 50003, [](int) -> BOOL { return StdModeDiffers(4) && StdModeDiffers(3) && StdModeDiffers(5); }},
};

// ---- visible ----

constexpr int kFirstRecentCommand = 203;
// Entry n uses the string with id 20140 + n as its ini key.
constexpr int kFirstRecentKeyId = 20140;
const char kRecentSection[] = "Filelist";
constexpr int kFirstTrackViewCommand = 40280;

// Commands outside these two ranges are visible. Both ranges are fixed sets of menu slots, shown
// as far as there is something to fill them.
const StateRow kVisibleRows[] = {
    {203, 211,
     [](int command) -> BOOL {
         // Command 205 is entry 2: it needs a recent-file count of at least 3 and the ini key
         // named by string 20142.
         const int entry = command - kFirstRecentCommand;
         if (entry >= GetRecentFileCount())
             return FALSE;
         ConfigManager* config = getCfgMgr();
         // The section has to be current while the key is looked up. The return value is computed
         // before the scope ends and restores the previous section.
         IniSectionScope section(config, kRecentSection);
         return config->keyExists(ActionString(kFirstRecentKeyId + entry));
     }},
    {40280, 40292, [](int command) -> BOOL { return command - kFirstTrackViewCommand < GetNumSavedTrackViews(); }},
};

} // namespace

BOOL MainUIIsChecked(int command)
{
    return FindState(kCheckedRows, sizeof kCheckedRows / sizeof kCheckedRows[0], command, FALSE);
}

BOOL MainUIIsEnabled(int command)
{
    return FindState(kEnabledRows, sizeof kEnabledRows / sizeof kEnabledRows[0], command, TRUE);
}

// Stores the lock state and brings the affected menu items in line with it. Unlocking does not
// simply enable them, because each is evaluated again: in an empty scene they stay greyed.
void SetSelectionLockGreying(BOOL locked)
{
    // Set before the loop, because MainUIIsEnabled reads this flag for the listed commands.
    s_selectionLockGreys = locked ? TRUE : FALSE;
    // The menu bar shows it at once; the accelerators read the menu's state.
    HMENU menu = GetAppMenu();
    // Without a menu the flag is still kept, so later queries answer correctly.
    if (!menu)
        return;
    for (int command : kSelectionLockCommands)
        EnableMenuItem(menu, command, MF_BYCOMMAND | (MainUIIsEnabled(command) ? MF_ENABLED : MF_GRAYED));
}

BOOL MainUIIsVisible(int command)
{
    return FindState(kVisibleRows, sizeof kVisibleRows / sizeof kVisibleRows[0], command, TRUE);
}
