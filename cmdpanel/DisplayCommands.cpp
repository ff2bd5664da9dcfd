// The display commands on the selection and the scene: each is one undo
// step.
#include <cmdpanel/intern/DisplayAttributes.h>

#include <scene/BaseNode.h>
#include <scene/LightRefs.h>
#include <scene/NodeTrajectory.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/Hold.h>

#include <quenta/MacroRecorder.h>

#include <algorithm>
#include <iterator>

namespace {

// Undo labels (resource strings).
constexpr int IDS_HIDE_SELECTED = 20079;
constexpr int IDS_UNHIDE = 20082;
constexpr int IDS_FREEZE_SELECTED = 20085;
constexpr int IDS_UNFREEZE = 20086;
constexpr int IDS_HIDE_UNSELECTED = 20427;
constexpr int IDS_FREEZE_UNSELECTED = 20428;
constexpr const char* kTrajectoryLabel = "Show Trajectory";

// Macro ids and script texts.
constexpr int kNoMacro = -1;
constexpr int kMacroHide = 55;
constexpr int kMacroFreeze = 56;
constexpr int kMacroUnhideAll = 46;
constexpr int kMacroUnfreezeAll = 40;
constexpr const char* kScriptHide = "hide";
constexpr const char* kScriptFreeze = "freeze";
constexpr const char* kScriptUnhideAll = "unhide objects";
constexpr const char* kScriptUnfreezeAll = "unfreeze objects";

// The command mode of a running node pick.
constexpr int kPickModeId = 710;
constexpr int kStandardModeId = 1;

constexpr int kExpandClosedGroups = 0;
constexpr int kExpandAllGroups = 1;

// One property of the selection: its code, and per direction the value
// applied, the undo label and the macro id.
struct PropertyRow {
    DisplayAttrib::SelectionProperty property;
    int code;
    bool inverted; // the user-facing switch is the attribute's inverse
    int labelOn;
    int labelOff;
    int macro;
};

using DisplayAttrib::SelectionProperty;
// FindProperty searches by the property field, so the order of these rows is free. An inverted row
// names the attribute that must be off for the switch to be on: edges only is on when kAllEdges is
// 0.
const PropertyRow kPropertyRows[] = {
    {SelectionProperty::kBoxMode, DisplayAttrib::kBoxMode, false, 20093, 20094, 43},
    {SelectionProperty::kFrozenGray, DisplayAttrib::kFrozenNotGray, true, 20094, 20093, kNoMacro},
    {SelectionProperty::kBackfaceCull, DisplayAttrib::kBackfaceCull, false, 20095, 20096, 44},
    {SelectionProperty::kSeeThrough, DisplayAttrib::kSeeThrough, false, 20923, 20924, kNoMacro},
    {SelectionProperty::kIgnoreExtents, DisplayAttrib::kIgnoreExtents, false, 20942, 20943, kNoMacro},
    {SelectionProperty::kEdgesOnly, DisplayAttrib::kAllEdges, true, 20153, 20152, 176},
    {SelectionProperty::kVertexTicks, DisplayAttrib::kVertexTicks, false, 20769, 20770, kNoMacro},
    {SelectionProperty::kVertexColors, DisplayAttrib::kVertexColors, false, 20879, 20880, kNoMacro},
    {SelectionProperty::kShadedVertexColors, DisplayAttrib::kShadedVertexColors, false, 20881, 20882, kNoMacro},
    {SelectionProperty::kDisplayLinks, DisplayAttrib::kDisplayLinks, false, 20328, 20329, kNoMacro},
    {SelectionProperty::kLinkReplacesObject, DisplayAttrib::kLinkReplacesObject, false, 20330, 20331, kNoMacro},
};

// Acts only when the pick is the top mode, so a command started during some other mode doesn't
// throw the user out of it.
void EndNodePick()
{
    if (ModeStackGetTopID() == kPickModeId)
        ModeStackSetStd(kStandardModeId);
}

// Collects by the code's rule and switches what was collected, with its
// record; answers the collected nodes.
Tab<INode*> SwitchCollected(int code, int value, int expandMode = -1)
{
    // Nothing is switched here. The collector gathers the nodes and the caller passes them to
    // ApplyWithRecord, which changes and records them. With the default expandMode of -1 the
    // groups are not widened.
    DisplayAttrib::DisplayAttribCollector collector(code, value);
    EnumSceneNodes(&collector, 1, 0);
    Tab<INode*> nodes = collector.nodes;
    if (expandMode >= 0 && nodes.Count() > 0)
        ExpandTabToGroups(nodes, expandMode);
    return nodes;
}

// An empty tab leaves the hold without a record, though the callers still accept it. The same
// nodes, code and value go to the change and to the record, so the two must stay in step.
void ApplyWithRecord(Tab<INode*>& nodes, int code, int value)
{
    if (nodes.Count() == 0)
        return;
    DisplayAttrib::SetDisplayAttribute(nodes, code, value);
    theHold.Put(new DisplayAttrib::AttribRestore(nodes, code, value));
}

// The notification is sent only when there were nodes to deselect.
void DeselectChanged(Tab<INode*>& nodes)
{
    if (nodes.Count() == 0)
        return;
    DeselectNodes(nodes, 0, 0, 1, 1);
    NotifySelectionChanged();
}

// Hides or freezes the selection widened to its groups, deselecting it.
void HideOrFreezeSelection(int code, bool deselect, int label)
{
    EndNodePick();
    theHold.Begin();
    Tab<INode*> nodes = SwitchCollected(code, 1, kExpandAllGroups);
    // The selection lock is lifted before DeselectChanged runs, and this happens even when nothing
    // was collected or no deselecting was asked for.
    if (NodeSelIsLocked())
        NodeSelUnlock();
    // The tab already contains the group nodes added by the expansion, so they are changed,
    // recorded and deselected together with the selected ones.
    ApplyWithRecord(nodes, code, 1);
    if (deselect)
        DeselectChanged(nodes);
    // Hiding can affect which lights count, while freezing leaves the light list alone.
    if (code == DisplayAttrib::kHidden)
        ResetSceneLightList();
    theHold.Accept(label);
}

// Hides or freezes the nodes the collector code picks among the others.
void HideOrFreezeOthers(int collectCode, int code, int label)
{
    EndNodePick();
    theHold.Begin();
    Tab<INode*> nodes = SwitchCollected(collectCode, 1);
    ApplyWithRecord(nodes, code, 1);
    if (code == DisplayAttrib::kHidden)
        ResetSceneLightList();
    theHold.Accept(label);
    UpdateSelectionFloater();
}

// Shows or unfreezes, node by node during the walk, the hidden or frozen
// nodes (the selected ones only when asked).  Only the nodes it changed go
// into the record, so undo touches nothing else.
class ClearDuringWalk : public SceneNodeCallback {
  public:
    ClearDuringWalk(int code, bool selectedOnly) : m_code(code), m_selectedOnly(selectedOnly) {}
    int Proc(INode* node) override
    {
        BaseNode* base = AsBaseNode(node);
        // Nodes whose attribute is already off are passed over, which keeps them out of the
        // changed list and so out of the undo record.
        if (!base || (m_selectedOnly && !node->IsSelectedNode()) || !IsOn(base))
            return 0;
        if (m_code == DisplayAttrib::kHidden) {
            // Showing a node also drops its world state, so it is evaluated again; unfreezing has
            // no need of that.
            base->SetNodeHidden(FALSE);
            base->InvalidateWorldState();
        } else {
            base->SetNodeFrozen(FALSE);
        }
        base->InvalidateNodeRect(CmdGetTime(), 1, kAllViewports);
        changed.Append(1, &node);
        return 0;
    }

    Tab<INode*> changed;

  private:
    bool IsOn(BaseNode* node) const
    {
        return m_code == DisplayAttrib::kHidden ? node->IsNodeHidden(0, FALSE) != FALSE : node->IsNodeFrozen() != FALSE;
    }
    int m_code;
    bool m_selectedOnly;
};

// The record can be built only after the walk, because the walk finds out which nodes change. When
// none did, no record is put, but the hold is still closed and the views are still refreshed.
// Groups are not expanded here.
void ClearOnNodes(int code, bool selectedOnly, int label)
{
    EndNodePick();
    theHold.Begin();
    ClearDuringWalk walk(code, selectedOnly);
    EnumSceneNodes(&walk, 1, 0);
    if (walk.changed.Count() > 0)
        theHold.Put(new DisplayAttrib::AttribRestore(walk.changed, code, 0));
    theHold.Accept(label);
    if (code == DisplayAttrib::kHidden)
        ResetSceneLightList();
    DisplayAttrib::RefreshAfterDisplayChange();
    UpdateSelectionFloater();
}

// Answers null for a property without a row, and SetSelectionProperty then leaves before it
// records a macro or opens a hold.
const PropertyRow* FindProperty(SelectionProperty property)
{
    const PropertyRow* row = std::find_if(std::begin(kPropertyRows), std::end(kPropertyRows),
                                          [property](const PropertyRow& r) { return r.property == property; });
    return row == std::end(kPropertyRows) ? nullptr : row;
}

// Whether some selected node has the attribute on.
bool AnySelectedWith(int code)
{
    NodeSelection* selection = GetSelectionSet();
    for (int i = 0; i < NodeSelGetCount(selection); ++i) {
        if (DisplayAttrib::IsOn(NodeSelGetNode(selection, i), code))
            return true;
    }
    return false;
}

} // namespace

namespace DisplayAttrib {

void SetSelectionProperty(SelectionProperty property, bool on)
{
    const PropertyRow* row = FindProperty(property);
    if (!row)
        return;
    // The switch is turned into the attribute's value, flipped for inverted rows. Box mode on
    // gives 1; edges only on gives 0, which clears kAllEdges, and edges only off gives 1.
    const int value = (on != row->inverted) ? 1 : 0;
    // The macro is recorded before the nodes are collected, so it is written even when no node
    // ends up changed.
    if (row->macro != kNoMacro)
        RecordDisplayMacro(row->macro, nullptr, -1);
    theHold.Begin();
    Tab<INode*> nodes = SwitchCollected(row->code, value);
    ApplyWithRecord(nodes, row->code, value);
    theHold.Accept(on ? row->labelOn : row->labelOff);
    RefreshAfterDisplayChange();
}

void HideSelectedNodes(BOOL deselect)
{
    RecordDisplayMacro(kMacroHide, kScriptHide, mr_sel);
    HideOrFreezeSelection(kHidden, deselect != FALSE, IDS_HIDE_SELECTED);
}

void HideUnselected()
{
    // The test stands before anything else, so a refusal leaves the command mode and the hold
    // untouched.
    if (!NoOpenGroupSelected())
        return;
    HideOrFreezeOthers(kUnselectedVisible, kHidden, IDS_HIDE_UNSELECTED);
}

void FreezeSelection()
{
    RecordDisplayMacro(kMacroFreeze, kScriptFreeze, mr_sel);
    HideOrFreezeSelection(kFrozen, true, IDS_FREEZE_SELECTED);
}

void FreezeUnselected()
{
    HideOrFreezeOthers(kUnselectedFreezable, kFrozen, IDS_FREEZE_UNSELECTED);
}

void UnfreezeSelectedNodes()
{
    // Unlike UnfreezeAll, the selected-only form records no macro.
    ClearOnNodes(kFrozen, true, IDS_UNFREEZE);
}

void UnfreezeAll()
{
    RecordDisplayMacro(kMacroUnfreezeAll, kScriptUnfreezeAll, -1);
    ClearOnNodes(kFrozen, false, IDS_UNFREEZE);
}

void UnhideSelectedNodes()
{
    ClearOnNodes(kHidden, true, IDS_UNHIDE);
}

void UnhideAll()
{
    RecordDisplayMacro(kMacroUnhideAll, kScriptUnhideAll, -1);
    ClearOnNodes(kHidden, false, IDS_UNHIDE);
}

// Every selected node gets its record, whatever its state.
void SetTrajectoryOnSelection(BOOL on)
{
    theHold.Begin();
    NodeSelection* selection = GetSelectionSet();
    for (int i = 0; i < NodeSelGetCount(selection); ++i) {
        BaseNode* node = AsBaseNode(NodeSelGetNode(selection, i));
        if (!node)
            continue;
        // The record is handed just the node and no value, so it has to be made before the switch,
        // while the node still has its old state.
        theHold.Put(new TrajectoryRestore(node));
        SetNodeTrajectoryDisplay(node, on);
    }
    theHold.Accept(kTrajectoryLabel);
    UpdateDisplayTaskControls();
}

// With kAllEdges on in at least one selected node, the switch goes on and the value 0 clears it on
// the selection. With none, the switch goes off and the value 1 sets kAllEdges. A mixed selection
// therefore ends up uniform after one call.
void ToggleEdgesOnlyOnSelection()
{
    // No selected node shows all edges: every one shows only its edges.
    SetSelectionProperty(SelectionProperty::kEdgesOnly, AnySelectedWith(kAllEdges));
    UpdateDisplayTaskControls();
}

// One selected node with ticks is enough to turn them off for the selection; they go on only when
// no selected node has them.
void ToggleVertexTicksOnSelection()
{
    SetSelectionProperty(SelectionProperty::kVertexTicks, !AnySelectedWith(kVertexTicks));
    UpdateDisplayTaskControls();
}

} // namespace DisplayAttrib
