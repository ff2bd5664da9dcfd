// Placing dropped objects: the drop-placement mode holds the new nodes in
// a temporary group that follows the surface under the mouse until a click
// puts it down (the group is then dissolved); a cancel deletes everything
// the drop brought in.
#include <select/DragAndDrop.h>

#include <select/GroupCommands.h>
#include <select/NodeSelection.h>
#include <select/SelectCommands.h>

#include <scene/SceneServices.h>

#include <services/ModeServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/ViewExp.h>

namespace DragDrop {

namespace {

constexpr int kRedrawWhilePlacing = 2;
constexpr int kRedrawAfterPlacing = 4;
constexpr ULONG kPlaceHitFlags = 4;

struct Placement {
    TimeValue time = 0;
    INode* placed = nullptr;
    Matrix3 start;
    bool aborted = false;
    bool grouped = false;
    // The press the drop handler sends at the drop point has come.
    bool started = false;
};

Placement& ThePlacement()
{
    static Placement placement;
    return placement;
}

void EndPlacementMode()
{
    ModeStackSetStd(MODE_ID_MOVE);
    ModeStackRemoveStd(MODE_ID_DROP_PLACE);
}

void PlaceAt(Placement& p, const Matrix3& surface)
{
    if (!p.placed)
        return;
    p.placed->SetNodeTM(p.time, p.start * surface);
}

} // namespace

void BeginDropPlacement(MouseCallBack*, BYTE singleNode)
{
    Placement& p = ThePlacement();
    p = Placement();
    p.time = CmdGetTime();
    if (singleNode) {
        if (Selection::NodeSelGetCount() != 1) {
            EndPlacementMode();
            return;
        }
        p.placed = Selection::NodeSelGetNode(0);
        p.start = p.placed->GetNodeTM(p.time);
        return;
    }
    Tab<INode*> nodes;
    for (int i = 0; i < Selection::NodeSelGetCount(); ++i) {
        INode* node = Selection::NodeSelGetNode(i);
        nodes.Append(1, &node);
    }
    INode* head = nullptr;
    if (nodes.Count() > 0) {
        CStr name(kPlaceGroupName);
        if (Interface* ip = GetCOREInterface())
            ip->MakeNameUnique(name);
        head = Selection::GroupNodes(nodes, name.data(), true);
    }
    if (!head) {
        EndPlacementMode();
        return;
    }
    p.grouped = true;
    p.placed = head;
    p.start = head->GetNodeTM(p.time);
}

void EndDropPlacement(MouseCallBack*)
{
    Placement& p = ThePlacement();
    if (p.aborted) {
        Selection::DeleteSelection(1, 1);
    } else if (p.grouped && p.placed) {
        Tab<INode*> heads;
        INode* head = p.placed;
        heads.Append(1, &head);
        Selection::UngroupNodes(heads);
    }
    p.placed = nullptr;
    p.grouped = false;
    RedrawViews(p.time, kRedrawAfterPlacing);
}

int DropPlaceMouseProc(MouseCallBack*, HWND hwnd, int msg, int, int flags, IPoint2 m)
{
    Placement& p = ThePlacement();
    if (p.aborted)
        return 0;
    if (msg == MOUSE_ABORT || msg == MOUSE_RIGHTCLICK) {
        p.aborted = true;
        EndPlacementMode();
        return 0;
    }
    // The press at the drop point starts the placement: the nodes go to
    // the point and follow the mouse, with the button up (the drop ended
    // the user's drag), until the next click puts them down.  A one-point
    // mode's press ends the mouse manager's interaction at once, so the
    // moves after it come as free moves.
    if (msg == MOUSE_POINT && !p.started) {
        p.started = true;
        msg = MOUSE_MOVE;
    } else if (msg == MOUSE_FREEMOVE && p.started) {
        msg = MOUSE_MOVE;
    }
    if (msg != MOUSE_MOVE && msg != MOUSE_POINT)
        return 1;
    Interface* ip = GetCOREInterface();
    ViewExp* vpt = ip ? ip->GetViewExp(hwnd) : nullptr;
    Matrix3 surface;
    if (vpt) {
        if (msg == MOUSE_MOVE) {
            vpt->TrackImplicitGrid(m, &surface, kPlaceHitFlags);
        } else {
            vpt->CommitImplicitGrid(m, flags, &surface);
            vpt->ReleaseImplicitGrid();
        }
        ip->ReleaseViewExp(vpt);
    }
    PlaceAt(p, surface);
    if (msg == MOUSE_MOVE) {
        RedrawViews(p.time, kRedrawWhilePlacing);
        return 1;
    }
    EndPlacementMode();
    return 0;
}

} // namespace DragDrop
