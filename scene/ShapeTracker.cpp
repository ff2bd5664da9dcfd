/*
 * Picks the node the shape views show and remembers it until something makes the choice stale.
 * NotifyRefChanged only lowers m_valid and tells the dependents; the new choice is made later,
 * when ShapeViewTrackerGetNode runs ShapeViewTrackerUpdate. That first tries to keep the followed
 * node and otherwise searches the selection. Storing a node in SetReference raises m_valid again,
 * so a search that finds nothing is repeated on the next request.
 */
#include <scene/ShapeTracker.h>

#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/INode.h>
#include <orvane/Object.h>

#include <tessal/BitArray.h>

namespace {

// The world-state object of the node, hidden nodes included.
Object* EvaluatedObject(INode* node, TimeValue t)
{
    return node->EvalWorldState(t, TRUE).obj;
}

// Index of the lowest set bit, or -1 when no bit is set: bits 0,0,1,1 give 2.
int FirstSelectedShape(Object* object)
{
    const BitArray selection = object->ContainedShapeSelection();
    for (int i = 0; i < selection.GetSize(); ++i) {
        if (selection[i])
            return i;
    }
    return -1;
}

} // namespace

SceneShapeViewTracker::SceneShapeViewTracker()
{
    if (ReferenceTarget* selection = GetSelectionSetTarget())
        MakeRefByID(FOREVER, kSelectionRef, selection);
}

SceneShapeViewTracker::~SceneShapeViewTracker()
{
    // Done here because virtual calls reach this class's GetReference and SetReference only while
    // its own destructor runs.
    DeleteAllRefsFromMe();
}

RefTargetHandle SceneShapeViewTracker::GetReference(int i)
{
    if (i == kSelectionRef)
        return m_selection;
    if (i == kNodeRef)
        return dynamic_cast<RefTargetHandle>(m_node);
    return nullptr;
}

void SceneShapeViewTracker::SetReference(int i, RefTargetHandle target)
{
    if (i == kSelectionRef) {
        m_selection = target;
    } else if (i == kNodeRef) {
        m_node = dynamic_cast<INode*>(target);
        // Clearing the node leaves the flag alone, so code that drops the node because the choice
        // is stale lowers m_valid itself.
        if (m_node)
            m_valid = true;
    }
}

RefResult SceneShapeViewTracker::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    if (message == REFMSG_TARGET_DELETED) {
        if (target && target == GetReference(kNodeRef)) {
            ShapeViewTrackerDropNode();
            m_valid = false;
            Tell(kRefMsgShapeViewNodeDeleted);
        }
    } else if (message == REFMSG_CHANGE) {
        if (target && target == m_selection) {
            ShapeViewTrackerDropNode();
            // Lowered before the dependents are told, so one that asks for the node from inside
            // the notification gets a fresh choice.
            m_valid = false;
            Tell(kRefMsgShapeViewDropped);
        }
    } else if (message == kRefMsgShapeViewSubShapeMoved) {
        Tell(kRefMsgShapeViewSubShapeChanged);
    } else if (message == kRefMsgShapeViewRecheck || message == kRefMsgShapeViewRecheckAll) {
        // Unlike a selection change, this keeps the node, so KeepFollowedNode can let it stand if
        // its shape is still selected.
        m_valid = false;
        Tell(kRefMsgShapeViewDropped);
    }
    return REF_SUCCEED;
}

// Null also when a node is followed but none of its contained shapes is chosen; FollowedNode still
// returns that node.
INode* SceneShapeViewTracker::ShapeViewTrackerGetNode()
{
    ShapeViewTrackerUpdate();
    if (m_mode == kContainedShape && m_index < 0)
        return nullptr;
    return m_node;
}

Matrix3 SceneShapeViewTracker::ShapeViewTrackerGetSplineTM(TimeValue t)
{
    Matrix3 tm;
    if (!m_node || m_mode != kContainedShape)
        return tm;
    if (Object* object = EvaluatedObject(m_node, CmdGetTime()))
        object->GetContainedShapeMatrix(t, m_index, tm);
    return tm;
}

void SceneShapeViewTracker::ShapeViewTrackerSetNode(INode* node, int mode, int index)
{
    if (node && node == m_node) {
        m_index = index;
        return;
    }
    // Mode and index are set after the old node is dropped and before the new reference is made,
    // so they already describe the new node when SetReference stores it.
    ShapeViewTrackerDropNode();
    m_mode = mode;
    m_index = index;
    if (node)
        MakeRefByID(FOREVER, kNodeRef, dynamic_cast<RefTargetHandle>(node));
}

void SceneShapeViewTracker::ShapeViewTrackerDropNode()
{
    if (GetReference(kNodeRef))
        DeleteReference(kNodeRef);
    m_node = nullptr;
}

void SceneShapeViewTracker::ShapeViewTrackerUpdate()
{
    if (m_valid)
        return;
    if (m_node && KeepFollowedNode())
        return;
    ChooseFromSelection();
}

// False sends the update on to ChooseFromSelection. The node itself is dropped only when it is
// deselected or has no object; a lost shape just resets the index to -1.
bool SceneShapeViewTracker::KeepFollowedNode()
{
    if (!m_node->Selected()) {
        ShapeViewTrackerDropNode();
        return false;
    }
    if (m_mode == kWholeShape)
        return true;
    Object* object = m_node->GetObjectRef();
    if (!object) {
        ShapeViewTrackerDropNode();
        return false;
    }
    if (object->NumContainedShapes() < 1 || m_index < 0) {
        m_index = -1;
        return false;
    }
    const BitArray selection = object->ContainedShapeSelection();
    // The size test comes first because the object may have fewer shapes than before: index 2 with
    // a selection of size 2 fails here without reading a bit.
    if (m_index < selection.GetSize() && selection[m_index])
        return true;
    m_index = -1;
    return false;
}

void SceneShapeViewTracker::ChooseFromSelection()
{
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    const TimeValue t = CmdGetTime();
    INode* found = nullptr;
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        Object* object = node ? EvaluatedObject(node, t) : nullptr;
        if (!object)
            continue;
        // The first match in selection order wins, so an object with a selected contained shape
        // that comes before a whole shape is the one followed.
        if (object->SuperClassID() == SHAPE_CLASS_ID) {
            ShapeViewTrackerSetNode(node, kWholeShape, 0);
            Tell(kRefMsgShapeViewShapeChosen);
            return;
        }
        const int shapes = object->NumContainedShapes();
        // A negative count rules the object out, while zero still makes it a candidate for the
        // lone-object case below.
        if (shapes < 0)
            continue;
        found = node;
        const int chosen = shapes > 0 ? FirstSelectedShape(object) : -1;
        if (chosen >= 0) {
            ShapeViewTrackerSetNode(node, kContainedShape, chosen);
            Tell(kRefMsgShapeViewSubShapeChosen);
            return;
        }
    }
    // No message is sent here, since with index -1 there is no shape to show.
    if (count == 1 && found)
        ShapeViewTrackerSetNode(found, kContainedShape, -1);
}

void SceneShapeViewTracker::Tell(RefMessage message)
{
    NotifyDependents(FOREVER, PART_NONE, message, NOTIFY_ALL, TRUE);
}
