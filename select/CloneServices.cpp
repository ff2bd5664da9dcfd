// The cloning block of select/'s services.
#include <select/SelectServicesImpl.h>

#include <select/ArrayTool.h>
#include <select/CloneNodes.h>
#include <select/SelectionClones.h>
#include <select/SpacingTool.h>

// Forwards the services interface's calls for cloning, selection clones, the array tool and the
// spacing tool to the free functions in Cloning, Selection and Spacing. It holds no state of its
// own: the caller passes the clone state by reference through the make, cancel, finish and accept
// calls.
BOOL SelectServicesImpl::DoCloneNodes(INodeTab& nodes, const Point3& offset, BOOL expandHierarchy, int cloneType,
                                      INodeTab* actualNodes, INodeTab* newNodes)
{
    return Cloning::DoCloneNodes(nodes, offset, expandHierarchy, cloneType, actualNodes, newNodes);
}

void SelectServicesImpl::MakeSelectionClones(SelCloneState& state, int initial)
{
    Selection::MakeSelectionClones(state, initial);
}

void SelectServicesImpl::CancelSelectionClones(SelCloneState& state)
{
    Selection::CancelSelectionClones(state);
}

void SelectServicesImpl::FinishSelectionClones(SelCloneState& state, int cloneKind)
{
    Selection::FinishSelectionClones(state, cloneKind);
}

void SelectServicesImpl::AcceptSelectionClones(SelCloneState& state)
{
    Selection::AcceptSelectionClones(state);
}

void SelectServicesImpl::DoArray(HWND owner, int cloneMode)
{
    Selection::DoArray(owner, cloneMode);
}

// Resets in place the parameter object that GetArrayParams returns, so the caller needs no access
// to it.
void SelectServicesImpl::ResetArrayParams()
{
    Selection::ResetArrayParams(Selection::GetArrayParams());
}

int SelectServicesImpl::ShowSpacingTool(HWND owner, void* settings)
{
    // The cast is unchecked: settings must point to a SpacingToolState or be null.
    return Spacing::ShowSpacingTool(owner, static_cast<SpacingToolState*>(settings));
}

void SelectServicesImpl::ResetSpacingTool()
{
    Spacing::ResetSpacingTool();
}
