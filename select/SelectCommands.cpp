/*
 * Runs the selection commands on scene nodes: all, none, invert, children, and one level down or
 * up. A command walks the scene with a collector that sorts nodes into one or two lists, and the
 * selection is changed only after the walk is over, so the walk sees one unchanged state. The main
 * toolbar's selection filter supplies the pick mask, except when hidden nodes are deselected.
 * Changes made by the commands are wrapped in a hold as one undo step. All, none and invert go to
 * the current task instead while it is at a sub-object level.
 */
#include <select/SelectCommands.h>

#include <select/Groups.h>
#include <select/NodeSelection.h>

#include <scene/BaseNode.h>
#include <scene/NodeDisplay.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>

#include <orvane/Hold.h>

namespace {

// Undo labels (resource strings).
constexpr int IDS_SELECT_ALL = 10017;
constexpr int IDS_SELECT_INVERT = 10018;
constexpr int IDS_SELECT_NONE = 10019;
constexpr int IDS_SELECT_CHILDREN = 20070;
constexpr int IDS_DESELECT_CHILDREN = 20071;
constexpr int IDS_SELECT_CHILD_LEVEL = 20156;
constexpr int IDS_SELECT_PARENT_LEVEL = 20157;

// The pick bits of the fixed entries of the selection-filter list.
constexpr DWORD kFixedFilterMasks[] = {0x400, 0x800, 0x10000, 0x2000, 0x1000, 0x4000};
// Has to match the length of kFixedFilterMasks, as it bounds the index into that table.
constexpr int kFixedFilterCount = 6;

// What a walk collects.
enum class Collect {
    kAll = 0,
    kInvert = 1,
    kNone = 2,
    kChildren = 3,
    kSelectedChildren = 4,
    kHidden = 5,
    kChildLevel = 6,
    kParentLevel = 7,
};

int HideFlags()
{
    Scene* scene = GetScene();
    return scene ? scene->GetHideByCategoryFlags() : 0;
}

bool IsHidden(INode* node)
{
    return node && node->IsNodeHidden(static_cast<DWORD>(HideFlags())) != FALSE;
}

// Keeps a list free of repeats: a parent is met once for each of its children, but must be listed
// once.
void AppendOnce(Tab<INode*>& nodes, INode* node)
{
    for (int i = 0; i < nodes.Count(); ++i) {
        if (nodes[i] == node)
            return;
    }
    nodes.Append(1, &node);
}

// Collects nodes for one kind of command. listA holds the nodes to act on; kInvert and the two
// level kinds also fill listB with nodes to deselect.
class SelectNodeCollector : public SceneNodeCallback {
  public:
    SelectNodeCollector(Collect kind, DWORD mask) : m_kind(kind), m_mask(mask) {}

    int Proc(INode* node) override
    {
        // Nodes that the filter mask rules out are passed over. Hidden nodes are collected without
        // this test, so the mask given for them has no effect.
        if (m_kind != Collect::kHidden && !IsNodePickable(AsBaseNode(node), m_mask))
            return 0;
        const bool selected = node->IsSelectedNode() != FALSE;
        INode* parent = node->GetParentNode();
        switch (m_kind) {
        case Collect::kAll:
            if (!IsHidden(node) && !node->IsNodeFrozen())
                listA.Append(1, &node);
            break;
        case Collect::kInvert:
            (selected ? listB : listA).Append(1, &node);
            break;
        case Collect::kNone:
            if (selected)
                listA.Append(1, &node);
            break;
        case Collect::kChildren:
            if (!selected && Selection::IsAncestorSelected(node))
                listA.Append(1, &node);
            break;
        case Collect::kSelectedChildren:
            if (selected && Selection::IsAncestorSelected(node))
                listA.Append(1, &node);
            break;
        case Collect::kHidden:
            // A look-at target also counts as hidden when its viewer is.
            if (selected && (IsHidden(node) || (node->IsLookatTarget() && IsHidden(node->GetLookatOwner()))))
                listA.Append(1, &node);
            break;
        case Collect::kChildLevel:
            // For a selected parent with two unselected children, listA gets both children and
            // listB the parent once.
            if (!selected && parent && parent->IsSelectedNode()) {
                AppendOnce(listA, node);
                AppendOnce(listB, parent);
            }
            break;
        case Collect::kParentLevel:
            // A top-level node has only the root above it, so it goes into neither list and stays
            // selected.
            if (selected && parent && !parent->IsRootNode()) {
                AppendOnce(listB, node);
                AppendOnce(listA, parent);
            }
            break;
        }
        return 0;
    }

    Tab<INode*> listA;
    Tab<INode*> listB;

  private:
    Collect m_kind;
    DWORD m_mask;
};

// Walks the scene with the current selection filter.
void Walk(SelectNodeCollector& collector)
{
    EnumSceneNodes(&collector, 1, 0);
}

DWORD CurrentFilterMask()
{
    return Selection::GetSelectFilterMask(MainToolbarGetSelectFilter());
}

bool AtSubObjectLevel()
{
    // Level 0 is the object level, where the commands work on nodes.
    return GetCurrentTask() != 0 && TaskGetSubObjectLevel() > 0;
}

// The common shape: collect, then select or deselect list A under one step.
void ChangeByWalk(Collect kind, bool select, int label)
{
    theHold.Begin();
    SelectNodeCollector collector(kind, CurrentFilterMask());
    Walk(collector);
    if (collector.listA.Count() > 0) {
        if (select)
            Selection::SelectNodes(collector.listA, 0, 0, 1, 1);
        else
            Selection::DeselectNodes(collector.listA, 0, 0, 1, 1);
        Selection::NotifySelectionChanged();
    }
    theHold.Accept(label);
}

// Moves the selection one level by deselecting listB and then selecting listA. The order matters
// going up: with G over P over C and both P and C selected, listB is {P, C} and listA is {G, P}. P
// is in both and must end up selected.
void ChangeLevel(Collect kind, int ignoreLock, int label)
{
    // A locked selection is unlocked for the change and locked again at the end. An early return
    // added in between would leave it unlocked.
    const bool wasLocked = Selection::NodeSelIsLocked();
    if (wasLocked)
        Selection::NodeSelUnlock();
    theHold.Begin();
    SelectNodeCollector collector(kind, CurrentFilterMask());
    Walk(collector);
    Tab<INode*>& toSelect = collector.listA;
    Tab<INode*>& toDeselect = collector.listB;
    if (toDeselect.Count() > 0) {
        // The deselect is the first step of a two-step change: one
        // announcement for both.
        const bool quiet = toSelect.Count() > 0;
        if (quiet)
            Selection::SetSelectionNotify(FALSE);
        Selection::DeselectNodes(toDeselect, 0, ignoreLock, 1, 1);
        // Turned on again before the select, so that the second step is the one announced.
        if (quiet)
            Selection::SetSelectionNotify(TRUE);
    }
    if (toSelect.Count() > 0)
        Selection::SelectNodes(toSelect, 0, ignoreLock, 1, 1);
    if (toSelect.Count() > 0 || toDeselect.Count() > 0)
        Selection::NotifySelectionChanged();
    theHold.Accept(label);
    if (wasLocked)
        Selection::NodeSelLock();
}

} // namespace

namespace Selection {

// Maps a row of the filter list to pick bits: first the fixed entries, then the combinations. A
// negative index gives 0.
DWORD GetSelectFilterMask(int filterIndex)
{
    if (filterIndex < 0)
        return 0;
    if (filterIndex < kFixedFilterCount)
        return kFixedFilterMasks[filterIndex];
    const int combinations = SelectFilterComboCount();
    // Also keeps the modulo below from dividing by zero.
    if (combinations <= 0)
        return 0;
    // Indexes past the end wrap around: with 3 combinations, index 8 gives (8 - 6) % 3 = 2 and
    // index 10 gives 4 % 3 = 1.
    return SelectFilterComboHitFlags((filterIndex - kFixedFilterCount) % combinations);
}

void SelectAllCommand()
{
    if (AtSubObjectLevel()) {
        TaskSelectAllSubObjects();
        return;
    }
    theHold.Begin();
    // Inside the hold, so that one undo restores the earlier selection, and before the walk, so
    // that nodes outside the filter don't stay selected.
    Selection::ClearSelection(0, 1, 1);
    SelectNodeCollector collector(Collect::kAll, CurrentFilterMask());
    Walk(collector);
    if (collector.listA.Count() > 0) {
        Selection::SelectNodes(collector.listA, 0, 0, 1, 1);
        NotifySelectionChanged();
    }
    theHold.Accept(IDS_SELECT_ALL);
}

void SelectNoneCommand()
{
    if (AtSubObjectLevel()) {
        TaskSelectNoSubObjects();
        return;
    }
    ChangeByWalk(Collect::kNone, false, IDS_SELECT_NONE);
}

void SelectInvertCommand()
{
    if (AtSubObjectLevel()) {
        TaskInvertSubObjectSelection();
        return;
    }
    theHold.Begin();
    SelectNodeCollector collector(Collect::kInvert, CurrentFilterMask());
    // Both lists are complete before anything changes; flipping nodes during the walk could
    // disturb later tests.
    Walk(collector);
    if (collector.listB.Count() > 0)
        Selection::DeselectNodes(collector.listB, 0, 0, 1, 1);
    if (collector.listA.Count() > 0)
        Selection::SelectNodes(collector.listA, 0, 0, 1, 1);
    NotifySelectionChanged();
    theHold.Accept(IDS_SELECT_INVERT);
}

void SelectChildrenCommand()
{
    // Takes descendants at any depth and keeps the selected ancestors, unlike
    // SelectChildLevelCommand, which goes down one level and drops the parents.
    ChangeByWalk(Collect::kChildren, true, IDS_SELECT_CHILDREN);
}

void DeselectChildrenCommand()
{
    ChangeByWalk(Collect::kSelectedChildren, false, IDS_DESELECT_CHILDREN);
}

void SelectChildLevelCommand()
{
    ChangeLevel(Collect::kChildLevel, 0, IDS_SELECT_CHILD_LEVEL);
}

void SelectParentLevelCommand()
{
    ChangeLevel(Collect::kParentLevel, 1, IDS_SELECT_PARENT_LEVEL);
}

// Opens no hold of its own, unlike the commands above.
void DeselectHiddenNodes()
{
    SelectNodeCollector collector(Collect::kHidden, 0);
    Walk(collector);
    if (collector.listA.Count() > 0) {
        Selection::DeselectNodes(collector.listA, 0, 0, 1, 1);
        NotifySelectionChanged();
    }
}

// Uses the same walk as DeselectChildrenCommand, so it gives the number of nodes that command
// would act on. CountUnselectedDescendants does the same for SelectChildrenCommand.
int CountSelectedDescendants()
{
    SelectNodeCollector collector(Collect::kSelectedChildren, CurrentFilterMask());
    Walk(collector);
    return collector.listA.Count();
}

int CountUnselectedDescendants()
{
    SelectNodeCollector collector(Collect::kChildren, CurrentFilterMask());
    Walk(collector);
    return collector.listA.Count();
}

} // namespace Selection
