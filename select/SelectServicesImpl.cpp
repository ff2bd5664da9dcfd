/*
 * Answers the selection services by passing each call to the function in the Selection namespace
 * that does the work. InstallSelectSubsystem hands over the one static instance and prepares the
 * cursors and the spacing tool. Where a call takes a NodeSelection, null stands for the scene's
 * own selection, mostly resolved by NodesOf. Real logic sits only in the few places where a
 * selection other than the scene's has to be read directly.
 */
#include <select/SelectServicesImpl.h>

#include <select/SpacingTool.h>

#include <select/Groups.h>
#include <select/NodeSelection.h>
#include <select/SelectCommands.h>
#include <select/SelectCursors.h>

#include <services/ModeServices.h>

namespace {

// The selection the set's callers pass; select/ has only the one.
const Tab<INode*>& NodesOf(NodeSelection* selection)
{
    // Returns the selection's own table, not a copy, so the reference follows later changes and
    // must not outlive the selection.
    return (selection ? selection : Selection::GetSelectionSet())->m_nodes;
}

// Static storage keeps the pointer given to InstallSelectServices valid for as long as the program
// runs.
SelectServicesImpl s_selectServices;

} // namespace

// The resource manager has to be available by now, because loading the cursors asks it for each
// handle.
void InstallSelectSubsystem()
{
    InstallSelectServices(&s_selectServices);
    // Once, at start-up: the cursors are asked for on every mouse move.
    Selection::LoadSelectCursors();
    Spacing::SpacingToolInit();
}

// ---- selection: the one node selection and its prompt ----

NodeSelection* SelectServicesImpl::GetSelectionSet()
{
    return Selection::GetSelectionSet();
}

int SelectServicesImpl::NodeSelGetCount(NodeSelection* selection)
{
    return NodesOf(selection).Count();
}

INode* SelectServicesImpl::NodeSelGetNode(NodeSelection* selection, int i)
{
    // The scene's selection, whether given as null or by its own pointer, is answered by the
    // Selection function. Another selection is read from its own table with a range check: with
    // three nodes, index 3 or -1 gives null.
    if (!selection || selection == Selection::GetSelectionSet())
        return Selection::NodeSelGetNode(i);
    return i >= 0 && i < selection->m_nodes.Count() ? selection->m_nodes[i] : nullptr;
}

// The argument is unused: the same prompt update runs whichever selection is passed.
void SelectServicesImpl::UpdateSelectionPrompt(NodeSelection*)
{
    Selection::UpdateSelectionPrompt();
}

ULONG SelectServicesImpl::GetNodeSuperClassID(INode* node, TimeValue t)
{
    return Selection::GetNodeSuperClassID(node, t);
}

const char* SelectServicesImpl::GetSuperClassDisplayName(ULONG superClass, int plural)
{
    return Selection::GetSuperClassDisplayName(superClass, plural);
}

// ---- selection: changing it ----

int SelectServicesImpl::SelectNode(INode* node, int redraw, int ignoreLock, int wholeGroups)
{
    return Selection::SelectNode(node, redraw, ignoreLock, wholeGroups);
}

int SelectServicesImpl::DeselectNode(INode* node, int redraw, int ignoreLock, int wholeGroups)
{
    return Selection::DeselectNode(node, redraw, ignoreLock, wholeGroups);
}

int SelectServicesImpl::SelectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups,
                                    int clearNamedField)
{
    // The table is handed on by reference, so the called function works on the caller's own table
    // and not on a copy. DeselectNodes does the same.
    return Selection::SelectNodes(nodes, redraw, ignoreLock, wholeGroups, clearNamedField);
}

int SelectServicesImpl::DeselectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups,
                                      int clearNamedField)
{
    return Selection::DeselectNodes(nodes, redraw, ignoreLock, wholeGroups, clearNamedField);
}

int SelectServicesImpl::ClearSelection(int redraw, int ignoreLock, int clearNamedField)
{
    return Selection::ClearSelection(redraw, ignoreLock, clearNamedField);
}

void SelectServicesImpl::NodeSelClearFlags()
{
    // Invalidates the same handler that GetNodeSelectionRedrawHandler gives out, so whoever holds
    // that pointer is looking at the object changed here.
    Selection::GetSelectionSet()->m_changeFlag.HandlerInvalidate();
}

void SelectServicesImpl::NodeSelLock()
{
    Selection::NodeSelLock();
}

void SelectServicesImpl::NodeSelUnlock()
{
    Selection::NodeSelUnlock();
}

BOOL SelectServicesImpl::NodeSelIsLocked()
{
    return Selection::NodeSelIsLocked();
}

SceneRedrawHandler* SelectServicesImpl::GetNodeSelectionRedrawHandler()
{
    // The address lies inside the selection set: the caller must not delete it or use it after the
    // set is gone.
    return &Selection::GetSelectionSet()->m_changeFlag;
}

// A new command mode may draw the gizmo differently (another constraint,
// another style): the gizmo rebuilds and redraws when it is shown.
void SelectServicesImpl::InvalidateAxesAndRedraw()
{
    GizmoRefreshIfShown();
}

// ---- selection: what the viewports and modes ask of it ----

BOOL SelectServicesImpl::IsAncestorSelected(NodeSelection* selection, INode* node)
{
    // The scene's selection is answered from the nodes' flags, by depth; the
    // display and every hit test ask it for each selected node.
    if (!selection || selection == Selection::GetSelectionSet())
        return Selection::IsAncestorSelected(node);
    // For another selection, climbs from the node's parent to the root and compares each ancestor
    // with each table entry. The node itself is not tested, and a null node gives FALSE. The cost
    // is depth times selection size: four ancestors and 100 selected nodes take up to 400
    // comparisons.
    for (INode* up = node ? node->GetParentNode() : nullptr; up; up = up->GetParentNode()) {
        const Tab<INode*>& nodes = NodesOf(selection);
        for (int i = 0; i < nodes.Count(); ++i) {
            if (nodes[i] == up)
                return TRUE;
        }
    }
    return FALSE;
}

BOOL SelectServicesImpl::IsNodeInSelection(INode* node)
{
    return Selection::IsNodeInSelection(node);
}

void SelectServicesImpl::LinkSelectionToParent(INode* parent)
{
    Selection::LinkSelectionToParent(parent);
}

void SelectServicesImpl::NotifySelectionChanged()
{
    Selection::NotifySelectionChanged();
}

// ---- transform gizmo: the selection objects, centre and deletion ----

ReferenceTarget* SelectServicesImpl::GetSelectionSetTarget()
{
    // The same object as GetSelectionSet gives, seen through its base class for callers that deal
    // in references.
    return Selection::GetSelectionSet();
}

Point3 SelectServicesImpl::GetSelectionCenter(TimeValue t, ViewExp* vpt, Point3& centre, int worldFlag)
{
    return Selection::GetSelectionCenter(t, vpt, centre, worldFlag);
}

void SelectServicesImpl::DeleteSelectionSets()
{
    Selection::DestroySelectionSets();
}

// ---- groups ----

INode* SelectServicesImpl::FindSingleGroupHead(const Tab<INode*>& nodes)
{
    return Selection::FindSingleGroupHead(nodes);
}

INode* SelectServicesImpl::FindTopGroupHead(const Tab<INode*>& nodes)
{
    return Selection::FindTopGroupHead(nodes);
}

BOOL SelectServicesImpl::SelectionAllowsColorChange(const Tab<INode*>& nodes)
{
    return Selection::SelectionAllowsColorChange(nodes) ? TRUE : FALSE;
}

void SelectServicesImpl::ExpandTabToGroups(Tab<INode*>& nodes, int openMode)
{
    Selection::ExpandTabToGroups(nodes, openMode);
}

void SelectServicesImpl::DeselectHiddenNodes()
{
    // Makes no undo step, so a caller that wants the change undoable must open one around it.
    Selection::DeselectHiddenNodes();
}

void SelectServicesImpl::InvalidateGroupBoxes(INode* node)
{
    Selection::InvalidateGroupBoxes(node);
}

void SelectServicesImpl::SetGroupBoxInvalidation(BOOL on)
{
    Selection::EnableGroupBoxInvalidation(on);
}

void SelectServicesImpl::RecalcGroupHeadBox(INode* head)
{
    // The service carries no time, so the box is recalculated for the current one.
    Selection::RecalcGroupHeadBox(CmdGetTime(), head, FALSE);
}

INode* SelectServicesImpl::FindCommonGroupParent(NodeSelection* selection)
{
    return Selection::FindCommonGroupParent(NodesOf(selection), nullptr);
}

BOOL SelectServicesImpl::HasGroupHead(NodeSelection* selection, BOOL open)
{
    // The comparison turns any non-zero BOOL into true, so an open of 2 still means open. Note
    // that the called function takes the flag before the nodes.
    return Selection::HasGroupHead(open != FALSE, NodesOf(selection), false);
}

BOOL SelectServicesImpl::HasGroupMember(NodeSelection* selection, BOOL open)
{
    return Selection::HasGroupMember(open != FALSE, NodesOf(selection));
}

BOOL SelectServicesImpl::AllNodesInOpenGroups(NodeSelection* selection)
{
    return Selection::AllNodesInOpenGroups(NodesOf(selection));
}

BOOL SelectServicesImpl::CanAttachToGroup(NodeSelection* selection)
{
    return Selection::CanAttachToGroup(NodesOf(selection));
}

BOOL SelectServicesImpl::ExistsOtherGroupHead(NodeSelection* selection)
{
    return Selection::ExistsOtherGroupHead(NodesOf(selection));
}

// ---- selection commands ----

void SelectServicesImpl::DeleteSelection(int keepChildPos, int expandRelated)
{
    // Cancelled clones are deleted by calling this same Selection function with 0 and 0, so a
    // change to its behaviour reaches them too.
    Selection::DeleteSelection(keepChildPos, expandRelated);
}

void SelectServicesImpl::UnlinkSelection()
{
    Selection::UnlinkSelection();
}

void SelectServicesImpl::SelectAllCommand()
{
    // This command and those below make one undo step each, so a caller should not add another for
    // the same change.
    Selection::SelectAllCommand();
}

void SelectServicesImpl::SelectNoneCommand()
{
    Selection::SelectNoneCommand();
}

void SelectServicesImpl::SelectInvertCommand()
{
    Selection::SelectInvertCommand();
}

void SelectServicesImpl::SelectChildrenCommand()
{
    Selection::SelectChildrenCommand();
}

void SelectServicesImpl::DeselectChildrenCommand()
{
    Selection::DeselectChildrenCommand();
}

void SelectServicesImpl::SelectParentLevelCommand()
{
    Selection::SelectParentLevelCommand();
}

void SelectServicesImpl::SelectChildLevelCommand()
{
    Selection::SelectChildLevelCommand();
}
