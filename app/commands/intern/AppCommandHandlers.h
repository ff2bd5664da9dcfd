// The handlers of the application's own command rows (AppCommands.cpp),
// one file per family, and what they share.  Private to app/commands.
#pragma once

#include <app/commands/CommandDispatch.h>

#include <windows.h>

// Takes the main window off the drop targets for its lifetime, so that a
// file dropped meanwhile cannot start a second file operation; registers it
// again (with the default handler) at the end.
class DropBracket {
  public:
    // The constructor is explicit, so a plain HWND never turns into a bracket by accident. Give
    // the bracket a name in the scope of the file operation: an unnamed temporary ends at its own
    // semicolon, and the window would accept drops again before the operation starts.
    explicit DropBracket(HWND window);
    // Runs on every normal way out of the scope, early returns included, so a handler that stops
    // halfway needs no cleanup of its own. A drop handler other than the default one does not come
    // back here; whoever installed it has to install it again.
    ~DropBracket();
    // A copy would bring a second destructor for the same window, and the first of the two to run
    // would register it while the other bracket still lives. Declaring this also leaves the class
    // without an implicit move, so a bracket stays in the scope that made it.
    DropBracket(const DropBracket&) = delete;
    // Assignment would overwrite m_window, and the window taken off first would never be
    // registered again.
    DropBracket& operator=(const DropBracket&) = delete;

  private:
    // Kept from construction because the destructor has no other way to know which window to
    // register. The window should outlive the bracket, or the handle no longer names it at the
    // end.
    HWND m_window;
};

// The save-changes question the file commands ask (AskSaveChanges unless a
// test puts another in); FALSE means the command stops.
using SaveQuestion = BOOL (*)();
// Null restores AskSaveChanges; answers the previous one.
SaveQuestion SetSaveQuestion(SaveQuestion question);
// Asks through whichever question SetSaveQuestion put in last. Handlers should call this and not
// AskSaveChanges directly, or a test's replacement is bypassed and the real question comes up.
// BOOL is an int, so compare the answer with FALSE, not with TRUE.
BOOL AskSaveQuestion();

// Position of the File and Edit menus on the menu bar.
constexpr int kFileMenuPosition = 0;
// Positions count from zero, as GetSubMenu does, so 1 is the second menu on the bar. They are not
// command ids: a menu inserted further left shifts them, and both constants must then follow.
constexpr int kEditMenuPosition = 1;

// Command-mode ids the rows test.
constexpr int kModeIdObjectMove = 1;
// The same value as CID_LINK in ViewCommandsIntern.h, as kModeIdObjectMove is the same as
// CID_OBJMOVE. The two headers do not include each other, so the compiler will not notice if one
// side changes alone.
constexpr int kModeIdLink = 100;
// Equal to CID_BINDWSM in ViewCommandsIntern.h; keep the two in step.
constexpr int kModeIdBindSpaceWarp = 110;
constexpr int kModeIdRefCoordPick = 700;
// Equal to kPickModeId in ViewCommandsIntern.h, the mode a cancel also tells to stop; keep the two
// in step.
constexpr int kModeIdInterfacePick = 710;
constexpr int kModeIdGroupAttach = 800;
// The literal does not fit a positive int, so the cast wraps it: 0xFFFF3001 less 2^32 is -53247.
// Test this id for equality; a range test such as id >= 0 would leave it out.
constexpr int kModeIdHierarchyPick = static_cast<int>(0xFFFF3001u);

// Text of string `id` of the default resource module.
const char* CommandString(int id);

// ---- files ----
LRESULT OnFileOpen(const CommandMessage& message);
// The handlers share one signature, so a command row can hold any of them through the same
// function pointer type. The message comes by const reference: a handler reads it but cannot
// change it for its caller.
LRESULT OnFileNew(const CommandMessage& message);
LRESULT OnFileReset(const CommandMessage& message);
LRESULT OnFileSave(const CommandMessage& message);
LRESULT OnFileSaveAs(const CommandMessage& message);
LRESULT OnFileSaveSelected(const CommandMessage& message);
LRESULT OnFileSaveIncrement(const CommandMessage& message);
LRESULT OnRecentFile(const CommandMessage& message);
LRESULT OnFileMerge(const CommandMessage& message);
LRESULT OnFileReplace(const CommandMessage& message);
LRESULT OnMergeAnimation(const CommandMessage& message);
LRESULT OnXRefObjects(const CommandMessage& message);
LRESULT OnAddXRefObjects(const CommandMessage& message);
LRESULT OnXRefScenes(const CommandMessage& message);
LRESULT OnBrowseXRefScene(const CommandMessage& message);
LRESULT OnImport(const CommandMessage& message);
LRESULT OnExport(const CommandMessage& message);
LRESULT OnExportSelected(const CommandMessage& message);
LRESULT OnArchive(const CommandMessage& message);
LRESULT OnSummaryInfo(const CommandMessage& message);
LRESULT OnFileProperties(const CommandMessage& message);
LRESULT OnViewFile(const CommandMessage& message);
LRESULT OnExit(const CommandMessage& message);

// ---- edit and selection ----
LRESULT OnUndo(const CommandMessage& message);
// Separate from OnRedoViewChange in ViewCommandsIntern.h, just as OnUndo is from OnUndoViewChange;
// a change to one does not reach the other.
LRESULT OnRedo(const CommandMessage& message);
LRESULT OnHold(const CommandMessage& message);
LRESULT OnFetch(const CommandMessage& message);
LRESULT OnDelete(const CommandMessage& message);
LRESULT OnBackspace(const CommandMessage& message);
LRESULT OnClone(const CommandMessage& message);
LRESULT OnSelectAll(const CommandMessage& message);
LRESULT OnSelectNone(const CommandMessage& message);
LRESULT OnSelectInvert(const CommandMessage& message);
LRESULT OnSelectByColor(const CommandMessage& message);
LRESULT OnSelectByName(const CommandMessage& message);
LRESULT OnRegionWindow(const CommandMessage& message);
LRESULT OnRegionCrossing(const CommandMessage& message);
LRESULT OnToggleCrossing(const CommandMessage& message);
LRESULT OnSelectChildren(const CommandMessage& message);
LRESULT OnDeselectChildren(const CommandMessage& message);
LRESULT OnSelectParentLevel(const CommandMessage& message);
LRESULT OnSelectChildLevel(const CommandMessage& message);
LRESULT OnSelectTarget(const CommandMessage& message);
LRESULT OnEditNamedSelections(const CommandMessage& message);
LRESULT OnNamedSelectionCombo(const CommandMessage& message);
LRESULT OnClearSelectionFlags(const CommandMessage& message);
LRESULT OnSelectionLock(const CommandMessage& message);
LRESULT OnObjectProperties(const CommandMessage& message);

// ---- groups ----
LRESULT OnGroup(const CommandMessage& message);
// Handler names must be unique across both command headers. These are global functions with
// identical parameters, so they cannot be overloaded, and a second definition under a name already
// taken in the other family files fails at link time.
LRESULT OnUngroup(const CommandMessage& message);
LRESULT OnOpenGroup(const CommandMessage& message);
LRESULT OnCloseGroup(const CommandMessage& message);
LRESULT OnDetachGroup(const CommandMessage& message);
LRESULT OnExplodeGroup(const CommandMessage& message);
LRESULT OnAttachGroup(const CommandMessage& message);

// ---- tools ----
LRESULT OnTransformTypeIn(const CommandMessage& message);
LRESULT OnDisplayFloater(const CommandMessage& message);
LRESULT OnSelectionFloater(const CommandMessage& message);
LRESULT OnMirror(const CommandMessage& message);
LRESULT OnArray(const CommandMessage& message);
LRESULT OnSnapshot(const CommandMessage& message);
LRESULT OnSpacingTool(const CommandMessage& message);
LRESULT OnArrayFlyout(const CommandMessage& message);
LRESULT OnAlign(const CommandMessage& message);
LRESULT OnNormalAlign(const CommandMessage& message);
LRESULT OnPlaceHighlight(const CommandMessage& message);
LRESULT OnAlignCamera(const CommandMessage& message);
LRESULT OnAlignToView(const CommandMessage& message);
LRESULT OnAlignFlyout(const CommandMessage& message);
LRESULT OnMaterialEditor(const CommandMessage& message);
LRESULT OnMaterialBrowser(const CommandMessage& message);
LRESULT OnDeactivateMaps(const CommandMessage& message);
LRESULT OnAddDefaultLights(const CommandMessage& message);
LRESULT OnSpaceBarAction(const CommandMessage& message);
LRESULT OnParticleView(const CommandMessage& message);

// ---- customisation and UI ----
LRESULT OnLoadCustomUI(const CommandMessage& message);
// LRESULT is as wide as a pointer, 8 bytes in a 64-bit build, so passing a handler's result
// through an int or a long can cut it short.
LRESULT OnSaveCustomUI(const CommandMessage& message);
LRESULT OnSaveCustomUIAs(const CommandMessage& message);
LRESULT OnRevertUILayout(const CommandMessage& message);
LRESULT OnCustomizeUI(const CommandMessage& message);
LRESULT OnUICustomization(const CommandMessage& message);
LRESULT OnLockUILayout(const CommandMessage& message);
LRESULT OnConfigurePaths(const CommandMessage& message);
LRESULT OnPreferences(const CommandMessage& message);
LRESULT OnViewportConfiguration(const CommandMessage& message);
LRESULT OnUnitsSetup(const CommandMessage& message);
LRESULT OnGridAndSnapSettings(const CommandMessage& message);
LRESULT OnExpertMode(const CommandMessage& message);
LRESULT OnRebuildMenuBar(const CommandMessage& message);
LRESULT OnLoadMenuFile(const CommandMessage& message);
LRESULT OnSaveMenuFile(const CommandMessage& message);
LRESULT OnSaveMenuFileAs(const CommandMessage& message);
LRESULT OnRevertMenuFile(const CommandMessage& message);
LRESULT OnCommandPanelTask(const CommandMessage& message);
LRESULT OnToggleTrackBar(const CommandMessage& message);
LRESULT OnToggleFrame(const CommandMessage& message);
LRESULT OnToggleFloaters(const CommandMessage& message);
LRESULT OnFirstTab(const CommandMessage& message);
LRESULT OnViewportTips(const CommandMessage& message);
LRESULT OnPluginKeys(const CommandMessage& message);
LRESULT OnClassDefaults(const CommandMessage& message);

// ---- scripting ----
LRESULT OnOpenScript(const CommandMessage& message);
LRESULT OnNewScript(const CommandMessage& message);
LRESULT OnRunScript(const CommandMessage& message);
LRESULT OnMacroRecorder(const CommandMessage& message);
LRESULT OnListener(const CommandMessage& message);
LRESULT OnListenerFocus(const CommandMessage& message);

// ---- help ----
LRESULT OnHelpContents(const CommandMessage& message);
LRESULT OnHelpScriptTopicA(const CommandMessage& message);
LRESULT OnHelpScriptReference(const CommandMessage& message);
LRESULT OnHelpScriptTopicB(const CommandMessage& message);
LRESULT OnContextHelp(const CommandMessage& message);
LRESULT OnAdditionalHelp(const CommandMessage& message);
LRESULT OnSupportPage(const CommandMessage& message);
LRESULT OnPluginInfoPage(const CommandMessage& message);
LRESULT OnAbout(const CommandMessage& message);
LRESULT OnAssetBrowser(const CommandMessage& message);

// ---- debug ----
LRESULT OnModeStackWindow(const CommandMessage& message);
// A declaration here does nothing by itself: a new handler also needs its definition in the
// family's file and a row in AppCommands.cpp. If the definition is left out, the linker complains
// only once a row or another caller names the handler.
LRESULT OnPipelineDialog(const CommandMessage& message);
LRESULT OnPipelineTimer(const CommandMessage& message);
LRESULT OnReduceCaches(const CommandMessage& message);
LRESULT OnDisplayLinks(const CommandMessage& message);
LRESULT OnShowSelectedBones(const CommandMessage& message);
LRESULT OnHideSelectedBones(const CommandMessage& message);
LRESULT OnSceneWalk(const CommandMessage& message);
LRESULT OnDumpGroupFlags(const CommandMessage& message);
LRESULT OnTrackPick(const CommandMessage& message);
LRESULT OnUserPropertiesTest(const CommandMessage& message);
LRESULT OnSpeedProfile(const CommandMessage& message);
LRESULT OnNullCallback(const CommandMessage& message);
LRESULT OnNothing(const CommandMessage& message);
