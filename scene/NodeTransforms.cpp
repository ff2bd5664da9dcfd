// The node's transforms and world state as the rest of the program asks for
// them, their invalidation, the object and its derived objects, the
// material, the transform controller and the three tracks.
#include <scene/BaseNode.h>
#include <scene/NodeBones.h>

#include <scene/Scene.h>
#include <scene/NodeTrajectory.h>

#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>

#include <orvane/Control.h>
#include <orvane/CustAttrib.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/Hold.h>
#include <orvane/Notify.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/builtin/Manipulator.h>
#include <orvane/builtin/Mtl.h>

#include <set>

namespace {

// The private message of SetNodeNotifyFlag, its part and class filter.
constexpr RefMessage kNodeNotifyMessage = 0x1214B;
constexpr PartID kNodeNotifyPart = 0x10000000;
// Filters of NotifyDependents: 250 goes to all but superclass -256;
// NotifyNodeDeleted talks to, then drops, the dependents of superclass -255.
constexpr SClass_ID kControlRefFilter = static_cast<SClass_ID>(-256);
constexpr SClass_ID kDeletedNodeWatcher = static_cast<SClass_ID>(-255);
// The Modify task of the command panel.
constexpr int kModifyTaskId = 60001;
// GetTimeRange and MapKeys flags: which part of the node they cover.
constexpr DWORD kRangeSubAnims = 0x8;
constexpr DWORD kRangeChildren = 0x4;
// MapKeys uses other bits than GetTimeRange for the same parts, so the flags of one cannot be
// handed to the other.
constexpr DWORD kMapSubAnims = 0x10;
constexpr DWORD kMapChildren = 0x20;
// A material can be set on geometry and shapes only.
constexpr SClass_ID kShapeSuperClass = 64;
// Value above which the on/off track counts as on.
constexpr float kOnThreshold = 0.5f;

const Matrix3 s_identity;

// The smallest interval that covers both, with the gap between them: [0, 100] and [300, 400] give
// [0, 400]. An empty side is ignored, so a running union can start from NEVER.
Interval Union(const Interval& a, const Interval& b)
{
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    return Interval(a.Start() < b.Start() ? a.Start() : b.Start(), a.End() > b.End() ? a.End() : b.End());
}

// The absolute method asks for the value itself instead of applying it onto the 0 in value. The
// controller also gets the caller's interval, so the time over which the answer holds reaches the
// caller.
float ControllerFloat(Control* control, TimeValue t, Interval& valid)
{
    float value = 0.0f;
    control->GetValue(t, &value, valid, CTRL_ABSOLUTE);
    return value;
}

void SetControllerFloat(Control* control, TimeValue t, float value)
{
    control->SetValue(t, &value, 1, CTRL_ABSOLUTE);
}

// A track is made for a value only when it would change something: a
// value equal to `neutral` outside animate mode, or at time 0, needs none.
bool NeedsNewTrack(TimeValue t, bool isNeutral)
{
    // In animate mode a neutral value at time 160 does make a track, since it may be wanted as a
    // key there. A value that is not neutral makes one at any time.
    return !(isNeutral && (!Animating() || t == 0));
}

// Tells every controller below `anim` (and in its custom attributes) that
// an interactive edit starts at t.
void NotifyControllersOfEdit(Animatable* anim, TimeValue t, std::set<Animatable*>& seen)
{
    // The set ends the walk on loops and keeps a controller shared by several tracks from being
    // told twice.
    if (!anim || !seen.insert(anim).second)
        return;
    // The walk goes on below an entry that is not a controller, because controllers may sit deeper
    // down.
    if (anim->GetInterface(I_CONTROL))
        anim->MouseCycleStarted(t);
    for (int i = 0; i < anim->NumSubs(); ++i)
        NotifyControllersOfEdit(anim->SubAnim(i), t, seen);
    if (CustAttribContainer* attribs = anim->GetCustAttribContainer()) {
        for (int i = 0; i < attribs->GetNumCustAttribs(); ++i)
            NotifyControllersOfEdit(attribs->GetCustAttrib(i), t, seen);
    }
}

class NotifyFlagSetter : public ITreeEnumProc {
  public:
    int callback(INode* node) override
    {
        // Entries that are not a BaseNode are passed over.
        if (BaseNode* base = AsBaseNode(node))
            base->SetNodeNotifyFlag();
        return 0;
    }
};

bool IsMultiMtl(Mtl* mtl)
{
    return mtl && mtl->ClassID() == multiMtlClassID;
}

// Counts the dependents that are nodes; other users of the material do not make it shared in the
// sense of AssignToSubObjectSelection.
int CountNodeUsers(Mtl* mtl)
{
    int users = 0;
    for (int i = 0; i < mtl->NumDependents(); ++i) {
        ReferenceMaker* dep = mtl->GetDependent(i);
        if (dep && dep->SuperClassID() == NODE_CLASS_ID)
            ++users;
    }
    return users;
}

void GrowMulti(Mtl* multi, int count)
{
    // Grows but does not shrink, so sub-materials in higher slots stay. The cast relies on the
    // caller having made sure that this is a multi-material.
    if (multi->NumSubMtls() < count)
        static_cast<MultiMtlBase*>(multi)->SetNumSubMtls(count);
}

} // namespace

// ---- transforms and world state ----

void BaseNode::UpdateNodeTM(TimeValue t)
{
    if (!m_nodeTMValid.InInterval(t))
        m_nodeTMValid = FOREVER;
}

Matrix3 BaseNode::GetObjectTMCached(TimeValue t, Interval* valid)
{
    return GetNodeTMCachedValid(t, valid);
}

Matrix3 BaseNode::GetNodeTMCached(TimeValue t)
{
    return GetObjectTMCached(t, nullptr);
}

Matrix3 BaseNode::GetNodeTMCachedValid(TimeValue t, Interval* valid)
{
    UpdateNodeTM(t);
    // Narrows the caller's interval instead of setting it: [0, 100] against a validity of [50,
    // 200] becomes [50, 100]. A caller must therefore pass an interval it has already set, FOREVER
    // when there is no other limit.
    if (valid)
        *valid &= m_nodeTMValid;
    return m_nodeTM;
}

Matrix3 BaseNode::GetNodeTransform(TimeValue t, Interval* valid)
{
    return GetNodeTMCachedValid(t, valid);
}

void BaseNode::SetNodeTransform(TimeValue t, const Matrix3& tm)
{
    SetWorldTransform(t, tm);
}

Matrix3 BaseNode::GetObjTransformAfterSpaceWarps(TimeValue t, Interval* valid)
{
    // While the node is marked as being in an object call, the object's own matrix is included;
    // otherwise the node's cached matrix answers without evaluating the world state.
    if (m_flags & NODE_OBJECT_CALL)
        return GetObjectTransform(t, valid);
    return GetObjTransformBeforeSpaceWarps(t, valid);
}

Matrix3 BaseNode::GetObjTransformBeforeSpaceWarps(TimeValue t, Interval* valid)
{
    return GetObjectTMCached(t, valid);
}

Matrix3 BaseNode::GetObjectTransform(TimeValue t, Interval* valid)
{
    Interval local;
    // Gives the narrowing below a target when the caller does not want the interval.
    if (!valid)
        valid = &local;
    const ObjectState& os = EvalWorldStateAt(t);
    if (GetWSMDerivedObject()) {
        // Space warps leave the object in world space.
        *valid &= os.tmValid;
        // The node's matrix is not multiplied in here, as that would place a world-space object
        // twice. A missing matrix means identity.
        return os.tm ? *os.tm : s_identity;
    }
    // Needs all the bits of MAT_IDENT; a matrix that is identity in part still has to be
    // multiplied in.
    if (!os.tm || (os.flags & MAT_IDENT) == MAT_IDENT)
        return GetObjTransformBeforeSpaceWarps(t, valid);
    *valid &= os.tmValid;
    // Row-vector order: the object's own matrix applies first and the node's after it. Swapping
    // the factors would apply the object's offset along world axes.
    return *os.tm * GetObjTransformBeforeSpaceWarps(t, valid);
}

Matrix3 BaseNode::GetParentTransform(TimeValue t)
{
    // A node without a parent is placed relative to the identity.
    return m_parent ? m_parent->GetNodeTMCachedValid(t, nullptr) : s_identity;
}

const ObjectState& BaseNode::EvalWorldStateAt(TimeValue t, BOOL evalHidden)
{
    UpdateWorldState(t, evalHidden);
    // The answer refers to the node's own state, which the next evaluation or invalidation
    // overwrites; copy what must outlive that.
    return m_worldState;
}

void BaseNode::SetWorldTransform(TimeValue t, const Matrix3& tm)
{
    if (!m_tmControl)
        return;
    SetXFormPacket packet;
    packet.command = XFORM_SET;
    // The packet carries the wanted matrix together with the parent's, from which the controller
    // can work out a value relative to the parent.
    packet.tmParent = GetParentTransform(t);
    packet.tmAxis = tm;
    packet.q = Quat();
    m_tmControl->SetValue(t, &packet, 1, CTRL_ABSOLUTE);
}

void BaseNode::SetLocalTransform(TimeValue t, const Matrix3& tm)
{
    if (m_tmControl) {
        SetXFormPacket packet;
        packet.command = XFORM_SET;
        // With the identity as parent, tm is taken as the local matrix as it stands, wherever the
        // real parent is.
        packet.tmParent = s_identity;
        packet.tmAxis = tm;
        packet.q = Quat();
        m_tmControl->SetValue(t, &packet, 1, CTRL_ABSOLUTE);
    }
    // Done even without a controller, and for the subtree, because the children's matrices build
    // on this one.
    InvalidateSubtreeTransforms();
}

BOOL BaseNode::NeedsUpdateOver(TimeValue t, Interval interval)
{
    EvalNodeForDisplay(t);
    // Validity is a single interval, so testing both ends covers all between them. A state valid
    // over [0, 100] answers FALSE for [20, 80] and TRUE for [20, 120].
    const bool covered = m_worldStateValid.InInterval(interval.Start()) && m_worldStateValid.InInterval(interval.End());
    return covered ? FALSE : TRUE;
}

// ---- invalidation ----

void BaseNode::DamageIfDrawn()
{
    // An empty interval means no evaluated state, and so no drawn area to repaint.
    if (m_worldStateValid.Empty())
        return;
    InvalidateNodeRect(0, TRUE, kAllViewports);
    MarkNodeForRedraw(kAllViewports);
}

void BaseNode::InvalidateDisplayState()
{
    // Must come before the interval is emptied: DamageIfDrawn tests that interval and would skip
    // the old area.
    DamageIfDrawn();
    m_worldStateValid.SetEmpty();
    // Without an object nothing may go on pointing at the one the last evaluation answered.
    if (!m_object)
        m_worldState = ObjectState();
    // Repeated here for the node that DamageIfDrawn skipped, so that it is drawn for the first
    // time too.
    MarkNodeForRedraw(kAllViewports);
    if (m_object && !(m_flags2 & NODE2_NO_BASE_NOTICE)) {
        // The notice goes to the object at the bottom of the pipeline, not to the derived objects
        // above it.
        if (Object* base = m_object->FindBaseObject())
            base->NotifyDisplayCacheStale();
    }
}

void BaseNode::InvalidateWorldState()
{
    // Goes further than InvalidateDisplayState: the object validity and the state itself are
    // dropped as well, which a change in the object pipeline needs.
    m_objectValid.SetEmpty();
    m_worldState = ObjectState();
    InvalidateDisplayState();
}

void BaseNode::InvalidateNodeTM()
{
    m_nodeTMValid.SetEmpty();
    InvalidateNodeTrajectory(this);
    // Space warps work in world space, so moving the node changes what they produce and the object
    // must be evaluated again. Without them the object's shape does not depend on the node's
    // place.
    if (Object* wsm = GetWSMDerivedObject()) {
        m_objectValid.SetEmpty();
        static_cast<DerivedObject*>(wsm)->InvalidateTM();
    }
    InvalidateDisplayState();
    if (m_tmControl)
        m_tmControl->InvalidateCache();
    // Sent last, so a dependent that asks the node for its matrix in answer finds the caches
    // already marked stale.
    NotifyDependents(FOREVER, PART_TM, REFMSG_CHANGE);
}

Interval BaseNode::GetMaterialValidity(TimeValue t)
{
    // A missing material sets no limit on the time.
    return m_material ? m_material->Validity(t) : FOREVER;
}

Interval BaseNode::GetVisibilityValidity(TimeValue t)
{
    Interval valid = FOREVER;
    // Called for the interval alone; the visibility value itself is not needed.
    GetInheritedVisibilityValid(t, &valid);
    return valid;
}

// ---- the object and its derived objects ----

Object* BaseNode::GetObjectBelowSpaceWarps()
{
    // The space-warp object sits on top of the pipeline, so what it refers to is the object with
    // its ordinary modifiers.
    if (Object* wsm = GetWSMDerivedObject())
        return static_cast<DerivedObject*>(wsm)->GetObjRef();
    return m_object;
}

Object* BaseNode::GetWSMDerivedObject()
{
    // Testing the top object is enough, since the space-warp object is held directly in the node's
    // object reference.
    if (m_object && m_object->ClassID() == WSMDerivObjClassID)
        return m_object;
    return nullptr;
}

Object* BaseNode::GetOrCreateWSMDerivedObject()
{
    if (!m_object)
        return nullptr;
    if (Object* wsm = GetWSMDerivedObject())
        return wsm;
    DerivedObject* wsm = new DerivedObject(m_object, true);
    // The node does not hold the new wrapper yet, so this call takes the branch that replaces the
    // node's own reference instead of putting the wrapper beneath another one.
    SetNodeObjectRef(wsm);
    wsm->InvalidateTM();
    return wsm;
}

void BaseNode::SetNodeObjectRef(Object* obj)
{
    if (Object* wsm = GetWSMDerivedObject()) {
        // The new object goes beneath the space warps, so the node keeps its bindings.
        static_cast<DerivedObject*>(wsm)->ReferenceObject(obj);
    } else {
        if (m_object)
            m_object->TargetNotify(TARGETMSG_REPLACED, this);
        ReplaceReference(NODE_REF_OBJECT, obj);
    }
    InvalidateWorldState();
    NotifyDependents(FOREVER, PART_NONE, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    // The new object hears of the node after the reference and the invalidation are in place.
    if (obj)
        obj->TargetNotify(TARGETMSG_NODE_CHANGED, this);
}

BOOL BaseNode::DerivedObjectListContains(Tab<Object*>* list, Object* obj)
{
    if (!list)
        return FALSE;
    for (int i = 0; i < list->Count(); ++i) {
        if ((*list)[i] == obj)
            return TRUE;
    }
    return FALSE;
}

// Answers 0 when nothing was added, 1 when the modifier went into an existing derived object, and
// 2 when a new one was made. In single mode, transfer decides whether the other users of the
// object follow; otherwise list remembers the derived objects served, so nodes sharing one get the
// modifier once.
int BaseNode::NodeAddModifier(Modifier* mod, ModContext* mc, BOOL single, BOOL transfer, Tab<Object*>* list)
{
    if (!m_object)
        return 0;
    Object* below = GetObjectBelowSpaceWarps();
    const bool isDerived = below && below->ClassID() == derivObjClassID;
    DerivedObject* target = nullptr;
    int answer = 1;
    if (single) {
        // Without transfer a new derived object is made even above an existing one, so that the
        // modifier reaches this node alone.
        if (!isDerived || !transfer) {
            target = new DerivedObject();
            answer = 2;
            if (transfer) {
                // Everyone who used the object now uses the new derived
                // object, which then takes the object itself.
                TransferReferences(below, target, FALSE);
                target->ReferenceObject(below);
            } else {
                target->ReferenceObject(below);
                SetNodeObjectRef(target);
            }
        } else {
            target = static_cast<DerivedObject*>(below);
        }
    } else {
        // Say nodes A and B share a box. The call for A makes a derived object, moves B onto it
        // and lists it; the call for B then finds that object in the list and answers 0.
        if (DerivedObjectListContains(list, below))
            return 0;
        if (isDerived) {
            target = static_cast<DerivedObject*>(below);
        } else {
            target = new DerivedObject();
            answer = 2;
            TransferReferences(below, target, FALSE);
            // Only after the transfer: a reference taken before it would be redirected with the
            // others and leave the derived object pointing at itself.
            target->ReferenceObject(below);
        }
        if (list) {
            Object* added = target;
            list->Append(1, &added);
        }
    }
    target->AddModifier(mod, mc);
    // The pipeline changed: the cached object state is stale too.
    InvalidateWorldState();
    return answer;
}

void BaseNode::NodeAddSpaceWarpModifier(Modifier* mod)
{
    // Makes the space-warp object for the first binding; a node without an object gets none, and
    // the modifier is not added.
    Object* wsm = GetOrCreateWSMDerivedObject();
    if (!wsm)
        return;
    static_cast<DerivedObject*>(wsm)->AddModifier(mod, nullptr);
    InvalidateDisplayState();
}

void BaseNode::ManipulatorsUpdate(TimeValue t)
{
    Tab<ReferenceTarget*>* manips = m_manipulators.manipulators;
    if (!manips)
        return;
    for (int i = 0; i < manips->Count(); ++i) {
        // The table holds plain reference targets; the cast passes over null entries and those
        // that are not manipulators.
        if (Manipulator* manip = dynamic_cast<Manipulator*>((*manips)[i]))
            manip->UpdateShapes(t);
    }
}

// ---- material ----

namespace {

// Puts `mtl` into the node's multi-material at the slot of the current
// object's sub-object selection; answers the material the node should take
// instead of `mtl`, or `mtl` itself when no sub-material assignment applies.
Mtl* AssignToSubObjectSelection(BaseNode* node, Mtl* mtl)
{
    // Applies in the Modify task with the preference on; elsewhere the material goes to the whole
    // node.
    if (GetPanelTaskId() != kModifyTaskId || !GetAutoSubMtlAssignmentPref())
        return mtl;
    Object* current = CommandPanelCurrentObject();
    int slot = 0;
    if (!current || !FindSubMtlIndex(node, current, slot))
        return mtl;
    auto* faces = static_cast<IFaceMtlID*>(current->GetInterface(I_FACE_MTLID));
    if (!faces || slot < 0 || !faces->AcceptsFaceMtlID(static_cast<MtlID>(slot)))
        return mtl;

    Mtl* multi = node->m_material;
    if (!multi) {
        // Room for the highest face id in use and for the slot, both counted from 0. With a
        // highest id of 4, slot 1 gives 5 sub-materials and slot 7 gives 8.
        const int highest = faces->HighestFaceMtlID() + 1;
        theHold.Suspend();
        multi = NewDefaultMultiMtl(highest > slot + 1 ? highest : slot + 1);
        theHold.Resume();
    } else if (!IsMultiMtl(multi)) {
        // A plain material moves to slot 0 of a new pair and the new one goes to slot 1, whatever
        // slot the selection had.
        Mtl* old = multi;
        multi = NewDefaultMultiMtl(2);
        multi->SetSubMtl(0, old);
        slot = 1;
    } else {
        // This node is one of the users counted, so more than one means others share it. They keep
        // the old multi-material; this node gets a new one holding the same sub-materials.
        if (CountNodeUsers(multi) > 1) {
            Mtl* shared = multi;
            multi = NewDefaultMultiMtl(shared->NumSubMtls());
            for (int i = 0; i < shared->NumSubMtls(); ++i)
                multi->SetSubMtl(i, shared->GetSubMtl(i));
        }
        for (int i = 0; i < multi->NumSubMtls(); ++i) {
            // A material that is already in a slot is used from there, so the multi-material does
            // not hold it twice.
            if (multi->GetSubMtl(i) == mtl) {
                slot = i;
                break;
            }
        }
        // Slot 5 in a multi-material of 3 grows it to 6.
        GrowMulti(multi, slot + 1);
    }
    multi->SetSubMtl(slot, mtl);
    // The scene core's face-material interface takes the id alone (no
    // new-multi-material flag).
    faces->SetSelFaceMtlID(static_cast<MtlID>(slot));
    multi->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return multi;
}

} // namespace

void BaseNode::SetNodeMaterial(Mtl* mtl)
{
    // The evaluated object decides, not the referenced one. A node that evaluates to no object
    // gets class 0 and is refused.
    const ObjectState& os = EvalWorldStateAt(CmdGetTime());
    const SClass_ID superClass = os.obj ? os.obj->SuperClassID() : 0;
    if (superClass != GEOMOBJECT_CLASS_ID && superClass != kShapeSuperClass)
        return;
    // Setting the node's own material again must skip this step, which could otherwise put a
    // multi-material into one of its own slots.
    if (mtl != m_material)
        mtl = AssignToSubObjectSelection(this, mtl);
    if (mtl)
        NameUnnamedMtls(mtl);
    // Listeners still find the old material on the node here, and the new one at the matching
    // broadcast below.
    BroadcastNotification(NOTIFY_NODE_PRE_MTL, this);
    ReplaceReference(NODE_REF_MATERIAL, mtl);
    if (mtl && IsInScene()) {
        // Adding to the scene's material list is kept out of the undo record. A node outside the
        // scene does not add its material.
        theHold.Suspend();
        AddSceneMaterial(mtl);
        theHold.Resume();
    }
    NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_NODE_MTL_SET);
    BroadcastNotification(NOTIFY_NODE_POST_MTL, this);
    if (mtl)
        FixActiveMapFlags(mtl);
}

BOOL BaseNode::IsInScene()
{
    Scene* scene = GetScene();
    if (!scene || !scene->rootNode)
        return FALSE;
    // Starts at the parent, so the root node itself answers FALSE, as does a branch not yet linked
    // to the root.
    for (BaseNode* p = m_parent; p; p = p->m_parent) {
        if (static_cast<INode*>(p) == scene->rootNode)
            return TRUE;
    }
    return FALSE;
}

// ---- the transform controller and the tracks ----

void BaseNode::SetNodeTMController(Control* control)
{
    // The caches are marked stale after the swap and before the messages, so dependents that ask
    // back are answered through the new controller.
    ReplaceReference(NODE_REF_TM, control);
    InvalidateDisplayState();
    InvalidateSubtreeTransforms();
    NotifyDependents(FOREVER, PART_NONE, REFMSG_CONTROLREF_CHANGE, kControlRefFilter, FALSE);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

BOOL BaseNode::SetTMControllerRaw(Control* control)
{
    // Swaps the reference and nothing more; the invalidation and messages of SetNodeTMController
    // are left to the caller.
    return ReplaceReference(NODE_REF_TM, control);
}

void BaseNode::SetVisibilityController(Control* control)
{
    ReplaceReference(NODE_REF_VISIBILITY, control);
    NotifyDependents(FOREVER, PART_NONE, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    // Visibility changes how the node looks, so its area is repainted; the two setters below send
    // messages only.
    InvalidateNodeRect(CmdGetTime(), TRUE, kAllViewports);
}

void BaseNode::SetFloatTrackController(Control* control)
{
    ReplaceReference(NODE_REF_FLOAT_TRACK, control);
    NotifyDependents(FOREVER, PART_NONE, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

void BaseNode::SetOnOffController(Control* control)
{
    ReplaceReference(NODE_REF_ONOFF, control);
    NotifyDependents(FOREVER, PART_NONE, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

float BaseNode::GetOwnVisibility(TimeValue t)
{
    return GetOwnVisibilityValid(t, nullptr);
}

float BaseNode::GetOwnVisibilityValid(TimeValue t, Interval* valid)
{
    // No track means fully visible at all times, so the caller's interval is left as it is.
    if (!m_visControl)
        return 1.0f;
    Interval local = FOREVER;
    return ControllerFloat(m_visControl, t, valid ? *valid : local);
}

float BaseNode::GetInheritedVisibility(TimeValue t)
{
    return GetInheritedVisibilityValid(t, nullptr);
}

float BaseNode::GetInheritedVisibilityValid(TimeValue t, Interval* valid)
{
    float visibility = GetOwnVisibilityValid(t, valid);
    // Multiplies up the chain while the nodes ask to inherit: 0.5 here under a parent at 0.8 gives
    // 0.4. The interval is narrowed at each level, and the scene root takes no part.
    if ((m_flags2 & NODE2_INHERIT_VIS) && m_parent && !m_parent->IsSceneRoot())
        visibility *= m_parent->GetInheritedVisibilityValid(t, valid);
    return visibility;
}

float BaseNode::GetViewVisibility(TimeValue t)
{
    return GetViewVisibilityIn(t, nullptr, nullptr);
}

float BaseNode::GetViewVisibilityIn(TimeValue t, ViewExp* view, Interval* valid)
{
    const bool hasParent = m_parent && !m_parent->IsSceneRoot();
    float inherited = 1.0f;
    // Taken before the own track is looked at, so a node without one still fades with its parent.
    if ((m_flags2 & NODE2_INHERIT_VIS) && hasParent)
        inherited = m_parent->GetViewVisibilityIn(t, view, valid);
    if (!m_visControl)
        return inherited;
    // The controller sees the view and the parent's deformed box in world
    // space (a visibility that depends on where the parent stands).
    Box3 parentBox;
    // The box is gathered even when the node does not inherit visibility; it stays as constructed
    // when there is no parent or the parent has no object.
    if (hasParent) {
        const ObjectState& os = m_parent->EvalWorldStateAt(t);
        if (os.obj) {
            Matrix3 objectTM = m_parent->GetObjectTransform(t);
            os.obj->GetDeformBBox(t, parentBox, &objectTM, FALSE);
        }
    }
    Interval local = FOREVER;
    return m_visControl->GetViewVisibility(t, view, parentBox, valid ? *valid : local) * inherited;
}

void BaseNode::SetVisibilityValue(TimeValue t, float value)
{
    if (!m_visControl) {
        if (!NeedsNewTrack(t, value == 1.0f))
            return;
        Control* control = NewDefaultFloatController();
        // Attaches the controller to the node, which sets m_visControl for the last line of this
        // method.
        SetVisibilityController(control);
        // The baseline is the whole track, not a key.
        SuspendAnimate();
        SetControllerFloat(control, t, 1.0f);
        ResumeAnimate();
    }
    SetControllerFloat(m_visControl, t, value);
}

float BaseNode::GetFloatTrackValue(TimeValue t)
{
    if (!m_floatTrack)
        return 1.0f;
    Interval valid = FOREVER;
    return ControllerFloat(m_floatTrack, t, valid);
}

void BaseNode::SetFloatTrackValue(TimeValue t, float value)
{
    if (!m_floatTrack) {
        if (!NeedsNewTrack(t, value == 1.0f))
            return;
        SetFloatTrackController(NewDefaultFloatController());
    }
    SetControllerFloat(m_floatTrack, t, value);
}

BOOL BaseNode::GetOnOff(TimeValue t)
{
    if (!m_onOffTrack)
        return TRUE;
    Interval valid = FOREVER;
    // The track is read as a float even when made by the bool controller; exactly 0.5 counts as
    // off.
    return ControllerFloat(m_onOffTrack, t, valid) > kOnThreshold ? TRUE : FALSE;
}

void BaseNode::SetOnOff(TimeValue t, BOOL on)
{
    if (!m_onOffTrack) {
        // On is the neutral value, because GetOnOff answers TRUE without a track.
        if (!NeedsNewTrack(t, on != FALSE))
            return;
        SetOnOffController(NewDefaultBoolController());
    }
    SetControllerFloat(m_onOffTrack, t, on ? 1.0f : 0.0f);
}

// ---- animation queries ----

BOOL BaseNode::IsAnimated()
{
    for (int i = 0; i < NumSubs(); ++i) {
        Animatable* sub = SubAnim(i);
        if (sub && sub->IsAnimated())
            return TRUE;
    }
    // Descends through the children, so a node with no animation of its own answers TRUE for an
    // animated descendant.
    for (int i = 0; i < m_children.Count(); ++i) {
        if (m_children[i] && m_children[i]->IsAnimated())
            return TRUE;
    }
    return FALSE;
}

Interval BaseNode::GetTimeRange(DWORD flags)
{
    // NEVER is empty and drops out of the first union. Own tracks over [0, 100] and a child over
    // [200, 300] answer [0, 300].
    Interval range = NEVER;
    if (flags & kRangeSubAnims) {
        for (int i = 0; i < NumSubs(); ++i) {
            if (Animatable* sub = SubAnim(i))
                range = Union(range, sub->GetTimeRange(flags));
        }
    }
    if (flags & kRangeChildren) {
        for (int i = 0; i < m_children.Count(); ++i) {
            // The flags go down unchanged, so the children's children are covered too.
            if (m_children[i])
                range = Union(range, m_children[i]->GetTimeRange(flags));
        }
    }
    return range;
}

void BaseNode::MapKeys(TimeMap* map, DWORD flags)
{
    // The two bits are independent: with neither set no key is mapped.
    if (flags & kMapSubAnims) {
        for (int i = 0; i < NumSubs(); ++i) {
            if (Animatable* sub = SubAnim(i))
                sub->MapKeys(map, flags);
        }
    }
    if (flags & kMapChildren) {
        for (int i = 0; i < m_children.Count(); ++i) {
            if (m_children[i])
                m_children[i]->MapKeys(map, flags);
        }
    }
}

// ---- the foreground mark and notifications ----

void BaseNode::SetNodeForeground(BOOL on)
{
    // Turning the mark off is not done here; FALSE has no effect.
    if (on)
        SetNodeForegroundAt(CmdGetTime(), FALSE);
}

void BaseNode::SetNodeForegroundAt(TimeValue t, BOOL alsoKeys)
{
    if (m_flags & NODE_IN_BACKGROUND) {
        // Leaving the background needs a repaint of the node's area before the flag goes.
        InvalidateNodeRect(t, FALSE, kAllViewports);
        MarkNodeForRedraw(kAllViewports);
        m_flags &= ~NODE_IN_BACKGROUND;
    }
    // Ends the calls up the hierarchy below at nodes already marked. It also means that a marked
    // node does not tell its controllers again, even if this call asks for keys.
    if (m_flags & NODE_FOREGROUND)
        return;
    m_flags |= NODE_FOREGROUND;
    if (alsoKeys && m_tmControl)
        m_tmControl->MouseCycleStarted(t);
    if (m_flags & NODE_GROUP_MEMBER_OPEN) {
        // Goes all the way up, so the heads of nested groups are marked as well.
        for (BaseNode* p = m_parent; p; p = p->m_parent) {
            if (p->IsGroupHeadNode())
                p->SetNodeForegroundAt(t, alsoKeys);
        }
    }
    // Repeats from bone to parent bone: marking the last of three linked bones marks all three. A
    // parent without bone data ends the chain.
    if (m_parent && HasBoneData(this) && HasBoneData(m_parent))
        m_parent->SetNodeForegroundAt(t, alsoKeys);
    if (alsoKeys) {
        std::set<Animatable*> seen;
        // The node itself counts as seen, so a controller whose tracks lead back to it does not
        // restart the walk.
        seen.insert(this);
        for (int i = 0; i < NumSubs(); ++i)
            NotifyControllersOfEdit(SubAnim(i), t, seen);
    }
}

void BaseNode::NotifyNodeDeleted()
{
    // What the watchers do in answer to the message is kept out of the undo record.
    theHold.Suspend();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_DELETED, kDeletedNodeWatcher, FALSE);
    theHold.Resume();
    // Runs backwards because each removal shortens the list; going forwards would skip the entry
    // after a removed one.
    for (int i = NumDependents() - 1; i >= 0; --i) {
        ReferenceMaker* dep = GetDependent(i);
        if (dep && dep->SuperClassID() == kDeletedNodeWatcher)
            RemoveDependent(dep);
    }
}

void BaseNode::SetNodeNotifyFlag()
{
    // The message goes out once for as long as the mark stays set.
    if (TestAFlag(NODE_AFLAG_NOTIFY_MARK))
        return;
    // Set before sending, so a dependent that leads back to this node ends at the test above
    // instead of looping.
    SetAFlag(NODE_AFLAG_NOTIFY_MARK);
    NotifyDependents(FOREVER, kNodeNotifyPart, kNodeNotifyMessage, NOTIFY_FILTER_NODES, TRUE);
}

void BaseNode::MarkHierarchyNotify()
{
    BaseNode* top = this;
    // Climbs to the ancestor just below the scene root, so the whole hierarchy is marked whichever
    // member the call starts from.
    while (top->m_parent && !top->m_parent->IsSceneRoot())
        top = top->m_parent;
    NotifyFlagSetter setter;
    top->EnumNodeTree(&setter);
}

namespace {
// A plain switch, not a count: after two calls to set it, one call to clear it ends the state.
BOOL s_transformInProgress = FALSE;
}

void SetTransformInProgress()
{
    s_transformInProgress = TRUE;
}

void ClearTransformInProgress()
{
    s_transformInProgress = FALSE;
}

BOOL IsTransformInProgress()
{
    return s_transformInProgress;
}
