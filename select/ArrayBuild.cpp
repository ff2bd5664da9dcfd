// Building an array: each copy is made from the previous one by a clone
// pass over the selection and moved, turned and scaled by one increment;
// rows of the second and third dimension start from the selection as it
// was, displaced by the row offsets.  The whole run is one undo step.
#include <select/ArrayTool.h>

#include <select/CloneNodes.h>
#include <select/NodeSelection.h>

#include <scene/LightRefs.h>

#include <services/ModeServices.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/Reference.h>

#include <tessal/Quat.h>

#include <vector>

namespace Selection {

namespace {

constexpr int kArrayUndoNameId = 20289;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr int kTransformCentreOrigin = 2;

void AppendNode(INodeTab& tab, INode* node)
{
    tab.Append(1, &node);
}

// Whether a selected ancestor carries the node when it moves.
bool CarriedByAncestor(INode* node, int affectChildren)
{
    Control* control = node->GetTMController();
    if (!affectChildren || !control || !control->InheritsParentTransform())
        return false;
    // The walk goes to the top of the tree, so a selected grandparent counts even when the parent
    // between is not selected.
    for (INode* up = node->GetParentNode(); up; up = up->GetParentNode()) {
        if (up->IsSelectedNode())
            return true;
    }
    return false;
}

// Displaces a row's first copies along the world axes, since the axis matrix is the identity.
// Nodes carried by a selected ancestor are skipped, or they would get the offset twice.
void MoveSelectionByOffset(const Point3& offset)
{
    const int affectChildren = GetModeServices().GetAffectChildren();
    const TimeValue t = CmdGetTime();
    for (int i = 0; i < NodeSelGetCount(); ++i) {
        INode* node = NodeSelGetNode(i);
        if (!CarriedByAncestor(node, affectChildren))
            node->Move(t, Matrix3(), offset, FALSE, affectChildren, 0, FALSE);
    }
}

void ApplyArrayIncrement(const ArrayParams& p)
{
    const int affectChildren = GetModeServices().GetAffectChildren();
    const TimeValue t = CmdGetTime();
    const int count = NodeSelGetCount();
    // All axes are read before any node is changed, because transforming one node could shift the
    // axis computed for the next.
    std::vector<Matrix3> axes(count);
    int localOrigin = 0;
    for (int i = 0; i < count; ++i)
        axes[i] = GetNodeTransformAxis(i, -1, &localOrigin);
    Matrix3 turn;
    turn.RotateX(p.incrRotate[0] * kDegreesToRadians);
    turn.RotateY(p.incrRotate[1] * kDegreesToRadians);
    turn.RotateZ(p.incrRotate[2] * kDegreesToRadians);
    const Quat rotation(turn);
    const bool originCentre = XformGetCenterType() == kTransformCentreOrigin;
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(i);
        if (CarriedByAncestor(node, affectChildren))
            continue;
        node->Scale(t, axes[i], Point3(p.incrScale[0], p.incrScale[1], p.incrScale[2]), localOrigin, affectChildren, 0,
                    FALSE);
        // Taken after the scaling, so the difference measured below is the turn's alone and the
        // scale survives when this matrix is put back.
        const Matrix3 before = node->GetNodeTM(t);
        node->Rotate(t, axes[i], rotation, localOrigin, affectChildren, 0, FALSE);
        // Without reorienting, only the displacement of the turn is kept. A node at (10, 0, 0)
        // turned 90 degrees about Z around the origin lands at (0, 10, 0), so delta is (-10, 10,
        // 0).
        if (!p.reorient) {
            // Where the turn carried it, with its old orientation.
            const Point3 delta = node->GetNodeTM(t).GetTrans() - before.GetTrans();
            node->SetNodeTM(t, before);
            node->Move(t, originCentre ? Matrix3() : axes[i], delta, FALSE, affectChildren, 0, FALSE);
        }
        node->Move(t, axes[i], Point3(p.incrMove[0], p.incrMove[1], p.incrMove[2]), FALSE, affectChildren, 0, FALSE);
    }
}

// One clone pass over the current selection; the copies become the
// selection.
void ArrayPass(ArrayParams& p, bool firstPass, const Point3& offset, bool applyIncrement)
{
    Cloning::SceneRedrawOff redrawOff;
    Cloning::ClearWorkFlags();
    SelectRelatedNodes(0, 0);
    theHold.DisableUndo();
    theHold.Suspend();
    // Restores undo and holding when the function is left. The temporary switch for the first pass
    // further down must therefore end suspended and disabled again, or the calls would no longer
    // balance.
    struct Resume {
        ~Resume()
        {
            theHold.Resume();
            theHold.EnableUndo();
        }
    } resume;

    const int count = NodeSelGetCount();
    // Done once per row: the name cache and the light flag are kept in `p` for the later passes,
    // and BuildArrayRow destroys the cache when the row ends.
    if (firstPass) {
        NameCacheFill(p.nameCache);
        p.lightAmongSources = 0;
        for (int i = 0; i < count; ++i)
            p.lightAmongSources = p.lightAmongSources || Cloning::IsLight(NodeSelGetNode(i));
    }
    INodeTab set;
    std::vector<bool> selected;
    Cloning::CollectSelectionSet(set, selected);
    if (firstPass)
        p.firstPassSources = set;

    INodeTab sources;
    p.newSelection.ZeroCount();
    for (int i = 0; i < set.Count(); ++i) {
        INode* source = set[i];
        const BOOL parentCloned = p.cloneMode ? Cloning::IsParentCloned(source) : FALSE;
        Node* clone = Cloning::CloneOne(source, parentCloned, *p.remap, p.nameCache);
        // A source whose clone failed is left out of both lists, so that sources[k] and
        // passClones[k] stay a pair for AttachClones.
        if (!clone)
            continue;
        if (source == p.nameSource)
            clone->SetNodeNameRaw(p.name);
        AppendNode(sources, source);
        AppendNode(p.passClones, clone);
        // The set can hold nodes that were not selected themselves; they are cloned, but their
        // copies do not join the new selection.
        if (selected[i])
            AppendNode(p.newSelection, clone);
    }
    Cloning::AttachClones(sources, p.passClones);
    Cloning::RemapClones(p.passClones, *p.remap);
    Cloning::NameTargetsAfterLookAt(p.passClones);

    // Every pass clears the selection; only the first pass's clearing is
    // recorded, so undo selects the sources again.
    if (firstPass) {
        theHold.Resume();
        theHold.EnableUndo();
        Selection::ClearSelection(0, 1, 1);
        theHold.Suspend();
        theHold.DisableUndo();
    } else {
        Selection::ClearSelection(0, 1, 1);
    }
    // The copies are now the selection, so the next pass clones them in turn and the increments
    // add up: a move of 10 puts copies at 10, 20 and 30.
    Selection::SelectNodes(p.newSelection, 0, 1, 1, 1);
    // Plain cloning leaves the copies in place. In an array, the first pass of a later row gets
    // only the row offset, because that copy stands where the row begins.
    if (!p.cloneMode) {
        if (firstPass) {
            MoveSelectionByOffset(offset);
            if (applyIncrement)
                ApplyArrayIncrement(p);
        } else {
            ApplyArrayIncrement(p);
        }
    }
    p.remap->Backpatch();
    if (firstPass && p.lightAmongSources)
        ResetSceneLightList();
}

void FinishArrayPass(ArrayParams& p, bool firstPass)
{
    Cloning::FinishClones(p.passClones, p.cloneType, p.cloneMode ? p.controllerOption : 0, firstPass, *p.remap);
}

void BuildArrayRow(ArrayParams& p, const Point3& offset, bool first)
{
    // The count includes the originals, which fill the first place of the first row only. With a
    // count of 5 the first row makes 4 passes and every other row 5; a count of 1 leaves nothing
    // to do in the first row.
    const int n = p.cloneMode ? p.copies : p.count[0] - (first ? 1 : 0);
    if (n < 1)
        return;
    p.remap = NewRemapDir(FALSE);
    ArrayPass(p, true, offset, first);
    theHold.Suspend();
    FinishArrayPass(p, true);
    theHold.Resume();
    Cloning::PutCloneRestores(p.passClones);
    for (int g = 0; g < n - 1; ++g) {
        p.passClones.ZeroCount();
        // Selection notices are held back for all but the last pass. With n = 4, g runs from 0 to
        // 2 and only g = 2 notifies.
        if (g != n - 2)
            SetSelectionNotify(FALSE);
        ArrayPass(p, false, offset, true);
        SetSelectionNotify(TRUE);
        theHold.Suspend();
        InvalidateTransformAxes();
        FinishArrayPass(p, false);
        theHold.Resume();
        Cloning::PutCloneRestores(p.passClones);
    }
    if (p.lightAmongSources) {
        theHold.Suspend();
        ResetSceneLightList();
        theHold.Resume();
    }
    // The passes selected their copies while recording was suspended, so the final selection is
    // recorded here, after the restores of the clones themselves.
    if (p.newSelection.Count() > 0)
        theHold.Put(new SelectRestore(p.newSelection, 0));
    theHold.EnableUndo();
    p.newSelection.ZeroCount();
    p.passClones.ZeroCount();
    p.firstPassSources.ZeroCount();
    DestroyNameCache(p.nameCache);
    // The remap directory is created for each row and freed here; together with the emptied lists
    // this keeps one row's copies out of the next.
    p.remap->DeleteThis();
    p.remap = nullptr;
}

} // namespace

void RunArray(ArrayParams& p)
{
    const int total = p.cloneMode ? p.copies : p.count[0] * p.count[1] * p.count[2];
    if (total < 1)
        return;
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    theHold.Begin();
    theHold.EnableUndo();
    if (p.cloneMode) {
        BuildArrayRow(p, Point3(0.0f, 0.0f, 0.0f), true);
    } else {
        // The starting nodes are copied out because each row replaces the selection with its own
        // copies.
        INodeTab start;
        for (int i = 0; i < NodeSelGetCount(); ++i)
            AppendNode(start, NodeSelGetNode(i));
        const int rows = p.dimension >= 2 ? p.count[1] : 1;
        const int layers = p.dimension >= 3 ? p.count[2] : 1;
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < layers; ++j) {
                // The row before left its last copies selected, so the originals are selected
                // again before the next row is cloned from them.
                Selection::ClearSelection(0, 1, 1);
                Selection::SelectNodes(start, 0, 1, 1, 1);
                // Row offsets are counted from the originals, not from the previous row. With i =
                // 2, j = 1 and offsets (0, 50, 0) and (0, 0, 30), the row starts at (0, 100, 30).
                BuildArrayRow(p, p.rowOffset2D * static_cast<float>(i) + p.rowOffset3D * static_cast<float>(j),
                              i == 0 && j == 0);
            }
        }
    }
    theHold.Accept(p.cloneMode ? Cloning::kCloneUndoNameId : kArrayUndoNameId);
    // SetCursor returned null if there was no cursor before; the arrow is used then.
    SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
}

} // namespace Selection
