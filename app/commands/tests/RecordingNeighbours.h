// The neighbours the command rows call, as one recording double installed
// for every set a row reaches: each call appends "Name" or "Name:args" to
// `calls`.  The answers a test needs are fields.
#pragma once

#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralFileServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralMtlEditorServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/neutral/NeutralViewportServices.h>

#include <orvane/Hold.h>
#include <orvane/INode.h>

#include <set>
#include <string>
#include <vector>

// An undo record that restores nothing.
class NeighbourNote : public RestoreObj {
  public:
    void Restore(int) override {}
    void Redo() override {}
};

// Deriving from the neutral sets leaves the calls that are not overridden here to their neutral
// versions, which write nothing to `calls`. A new row test often needs just one more override.
class RecordingNeighbours : public NeutralFileServices,
                            public NeutralModeServices,
                            public NeutralSelectServices,
                            public NeutralCmdPanelServices,
                            public NeutralAnimationServices,
                            public NeutralMtlEditorServices,
                            public NeutralViewportServices,
                            public NeutralStatusServices,
                            public NeutralAppShellServices {
  public:
    // Declaring an object is enough to install it. The installed sets are global, so two objects
    // must not overlap: the first to be destroyed would also remove the other one's services.
    RecordingNeighbours()
    {
        InstallFileServices(this);
        InstallModeServices(this);
        InstallSelectServices(this);
        InstallCmdPanelServices(this);
        InstallAnimationServices(this);
        InstallMtlEditorServices(this);
        InstallViewportServices(this);
        InstallStatusServices(this);
        InstallAppShellServices(this);
    }
    // Clears the sets, so that no service pointer is left to a destroyed object.
    ~RecordingNeighbours() override
    {
        InstallFileServices(nullptr);
        InstallModeServices(nullptr);
        InstallSelectServices(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallAnimationServices(nullptr);
        InstallMtlEditorServices(nullptr);
        InstallViewportServices(nullptr);
        InstallStatusServices(nullptr);
        InstallAppShellServices(nullptr);
    }
    // A copy would not install itself, yet its destructor would still uninstall the original's
    // services.
    RecordingNeighbours(const RecordingNeighbours&) = delete;
    RecordingNeighbours& operator=(const RecordingNeighbours&) = delete;

    // Kept in the order of the calls, across all the sets; tests compare it whole, clear it, or
    // count in it.
    std::vector<std::string> calls;
    BOOL batchMode = FALSE;
    // Returned by ModeStackGetTop and replaced by ModeStackPush. It is a borrowed pointer that is
    // not deleted here.
    CommandMode* topMode = nullptr;
    Viewport* activeViewport = nullptr;
    // A node counts as selected, or as having a selected ancestor, when the test has put it in the
    // set concerned.
    std::set<INode*> inSelection;
    std::set<INode*> ancestorSelected;
    // Returned for whatever id is asked about; -1, the default, leaves the command without an
    // index.
    int commandIndex = -1;
    HWND commandPanel = nullptr;
    int currentTask = 0;
    BOOL trackBarVisible = FALSE;
    BOOL selectionLocked = FALSE;

    void Record(const std::string& call) { calls.push_back(call); }
    // A std::string must not be built from a null pointer, so null becomes the word "null", as in
    // "ImpExpExportFile:null,0,1,0".
    static std::string Text(const char* text) { return text ? text : "null"; }
    // A node call, marked when it ran inside a hold.
    void RecordNode(const char* name, INode* node)
    {
        // A node named Box linked inside a hold gives "LinkSelectionToParent:Box (held)". A null
        // node gives "null" as its name, and the mark is missing when no hold is open.
        Record(std::string(name) + ":" + Text(node ? node->GetNodeName() : nullptr) +
               (theHold.Holding() ? " (held)" : ""));
    }

    // ---- shell ----
    BOOL IsAppBatchMode() override { return batchMode; }
    int MainCommandIndexFromId(int) override { return commandIndex; }

    // ---- files ----
    void OpenSceneCommand() override { Record("OpenSceneCommand"); }
    // The argument is kept because it tells whether the reset may still prompt: a 0 here does not
    // suppress it.
    void ResetSceneCommand(int noPrompt) override { Record("ResetSceneCommand:" + std::to_string(noPrompt)); }
    int SaveSceneCommand() override
    {
        Record("SaveSceneCommand");
        return 1;
    }
    int ImpExpExportFile(const char* path, BOOL quiet, DWORD flags, DWORD options) override
    {
        Record("ImpExpExportFile:" + Text(path) + "," + std::to_string(quiet) + "," + std::to_string(flags) + "," +
               std::to_string(options));
        return 1;
    }
    int SceneIOLoadFromFile(const char* path, int, int, int) override
    {
        // Just the path is noted; the three numbers after it are dropped, so a test cannot check
        // them here.
        Record("SceneIOLoadFromFile:" + Text(path));
        return 1;
    }
    void DumpNodeGroupFlags() override { Record("DumpNodeGroupFlags"); }

    // ---- modes ----
    void FileNew() override { Record("FileNew"); }
    void SnapshotCommand() override { Record("SnapshotCommand"); }
    void AlignCommand() override { Record("AlignCommand"); }
    void DoUnitsSetupDialog() override { Record("DoUnitsSetupDialog"); }
    int ModeStackGetTopID() override { return 0; }
    CommandMode* ModeStackGetTop() override { return topMode; }
    // Not a real stack: a push overwrites the one mode held and leaves no entry in `calls`. A pop
    // is recorded but leaves topMode as it is.
    void ModeStackPush(CommandMode* mode) override { topMode = mode; }
    void ModeStackPop() override { Record("ModeStackPop"); }
    void ModeStackSetStd(int id) override { Record("ModeStackSetStd:" + std::to_string(id)); }
    void CmdFlashNodes(TimeValue, Tab<INode*>& nodes) override
    {
        std::string names;
        // The names are joined with commas, so nodes A and B flashed inside a hold give
        // "CmdFlashNodes:A,B (held)".
        for (int i = 0; i < nodes.Count(); ++i)
            names += (i ? "," : "") + Text(nodes[i]->GetNodeName());
        Record("CmdFlashNodes:" + names + (theHold.Holding() ? " (held)" : ""));
    }

    // ---- selection ----
    BOOL enableDragAndDrop(HWND, BOOL on, DragAndDropHandler*) override
    {
        // "drop:0" switches drag and drop off and "drop:1" switches it on; a command between the
        // two has run inside the bracket.
        Record("drop:" + std::to_string(on));
        return TRUE;
    }
    void SelectAllCommand() override { Record("SelectAllCommand"); }
    void DoArray(HWND, int cloneOnce) override { Record("DoArray:" + std::to_string(cloneOnce)); }
    void CloseGroups(INodeTab&, BOOL reselect) override { Record("CloseGroups:" + std::to_string(reselect)); }
    BOOL NodeSelIsLocked() override { return selectionLocked; }
    void NodeSelLock() override
    {
        Record("NodeSelLock");
        // The state is kept as well as recorded, so a toggle that asks NodeSelIsLocked next time
        // goes the other way.
        selectionLocked = TRUE;
    }
    void NodeSelUnlock() override
    {
        Record("NodeSelUnlock");
        selectionLocked = FALSE;
    }
    void UpdateSelectionPrompt(NodeSelection*) override {}
    BOOL IsNodeInSelection(INode* node) override { return inSelection.count(node) ? TRUE : FALSE; }
    BOOL IsAncestorSelected(NodeSelection*, INode* node) override
    {
        return ancestorSelected.count(node) ? TRUE : FALSE;
    }
    // The link and the bind put a record, as the real ones do, so that the
    // hold around them hands its step over under its name.
    void LinkSelectionToParent(INode* parent) override
    {
        RecordNode("LinkSelectionToParent", parent);
        theHold.Put(new NeighbourNote);
    }

    // ---- command panel ----
    HWND GetCommandPanelWindow() override { return commandPanel; }
    int GetCurrentTaskId() override { return currentTask; }
    int UtilOpenByName(const char* name, const char*) override
    {
        Record("UtilOpenByName:" + Text(name));
        return 1;
    }
    void BindSelectionToSpaceWarp(INode* warp) override
    {
        RecordNode("BindSelectionToSpaceWarp", warp);
        theHold.Put(new NeighbourNote);
    }
    // Puts no undo record, unlike the link and the space warp bind, so a hold around it finds
    // nothing from this call.
    void HierarchyBindToNode(INode* node) override { RecordNode("HierarchyBindToNode", node); }

    // ---- animation ----
    BOOL IsTrackBarVisible() override { return trackBarVisible; }
    // Records the request without touching trackBarVisible. A toggle dispatched twice therefore
    // records 1 both times, unless the test changes the field.
    void SetTrackBarVisible(BOOL visible) override { Record("SetTrackBarVisible:" + std::to_string(visible)); }

    // ---- material editor ----
    void OpenMtlEditor() override { Record("OpenMtlEditor"); }

    // ---- viewports ----
    void OpenInWebBrowser(const char* address) override { Record("OpenInWebBrowser:" + Text(address)); }
    int FindFocusedHostedIndex() override { return -1; }
    Viewport* GetActiveViewport() override { return activeViewport; }

    // ---- status panel and toolbar ----
    BOOL MainToolbarSetFlyout(int command, int entry) override
    {
        // Both numbers are noted, so the flyout command 60120 set to entry 1 gives
        // "MainToolbarSetFlyout:60120,1".
        Record("MainToolbarSetFlyout:" + std::to_string(command) + "," + std::to_string(entry));
        return TRUE;
    }
    void ToggleListenerFocus() override { Record("ToggleListenerFocus"); }
    void AddRefCoordSysNode(INode* node) override { RecordNode("AddRefCoordSysNode", node); }

    // ---- scene hooks ----
};
