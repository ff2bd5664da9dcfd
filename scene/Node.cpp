/*
 * Keeps a node's transforms and its evaluated object cached, each with the interval over which it
 * holds. UpdateWorldState is the way in for the object: it calls UpdateTMCaches when the node
 * transform is stale, then evaluates the object, or puts a shared placeholder in its place for a
 * hidden node. UpdateTMCaches works from the parent's transform through the controller to the node
 * transform, then adds bone stretch and the object offset to get the object transform. The offset
 * setters record undo state first and invalidate afterwards, so the next request rebuilds the
 * caches.
 */
#include <scene/Node.h>
#include <scene/NodeBones.h>

#include <scene/NodeTMRestore.h>
#include <scene/Scene.h>

#include <services/ModeServices.h>

#include <drawsy/GraphicsWindow.h>
#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/TriObject.h>

namespace {

// The world-state change message goes to every dependent: superclass filter
// -16 is the "all" filter.
constexpr SClass_ID kWorldStateFilter = static_cast<SClass_ID>(-16);
// The evaluated superclass cached for a geometric particle system.
constexpr SClass_ID kParticleSuperClass = static_cast<SClass_ID>(-253);

// Owns the shared placeholder object for the life of the program.
class NullObjectHolder {
  public:
    NullObjectHolder() = default;
    NullObjectHolder(const NullObjectHolder&) = delete;
    NullObjectHolder& operator=(const NullObjectHolder&) = delete;
    ~NullObjectHolder()
    {
        if (m_object)
            m_object->DeleteThis();
    }

    Object* Get()
    {
        // Created on first request and locked, then shared by all hidden nodes; code tells it
        // apart by comparing pointers.
        if (!m_object) {
            TriObject* object = CreateNewTriObject();
            object->SetObjectFlag(OBJECT_LOCKED);
            m_object = object;
        }
        return m_object;
    }

  private:
    Object* m_object = nullptr;
};

NullObjectHolder s_nullObject;

// An exact comparison: its purpose is to skip needless work, and a value that is merely close
// still goes through the full calculation.
bool IsIdentityRotation(const Quat& q)
{
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
}

bool IsIdentityScale(const Point3& s)
{
    return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f;
}

} // namespace

Object* GetNullNodeObject()
{
    return s_nullObject.Get();
}

// ---- construction ----

Node::Node() = default;

Node::~Node()
{
    delete[] displayMaterials;
    displayMaterials = nullptr;
    displayMaterialCount = 0;
}

void Node::NodeInitTransform(BOOL keepHandle)
{
    // A clone arrives with the field copied from its original; it must not
    // release a controller it never referenced.
    m_tmControl = nullptr;
    // With keepHandle the node stays under its present number; otherwise it takes the scene's next
    // count, or keeps what it has when there is no scene.
    if (!keepHandle) {
        if (Scene* scene = GetScene())
            m_handle = static_cast<ULONG>(scene->TakeNextCount());
    }
    SetNodeTMController(NewDefaultMatrix3Controller());
    objectTM.IdentityMatrix();
    float identity[kOffsetFloats];
    InitObjectOffsetRecord(identity);
    SetObjectOffsetBlock(identity);
}

// ---- the object offset ----

void Node::InitObjectOffsetRecord(float block[kOffsetFloats])
{
    // The layout shared by the block functions: position at 0 to 2, rotation at 3 to 6, scale at 7
    // to 9, scale axes at 10 to 13. Quaternions are stored x, y, z, w, hence the 1 at 6 and 13.
    const float identity[kOffsetFloats] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1};
    for (int i = 0; i < kOffsetFloats; ++i)
        block[i] = identity[i];
}

void Node::GetObjectOffsetBlock(float block[kOffsetFloats]) const
{
    const Point3& p = objectOffsetPosition;
    const Quat& r = objectOffsetRotation;
    const ScaleValue& s = objectOffsetScale;
    const float values[kOffsetFloats] = {p.x,   p.y,   p.z,   r.x,   r.y,   r.z,   r.w,
                                         s.s.x, s.s.y, s.s.z, s.q.x, s.q.y, s.q.z, s.q.w};
    for (int i = 0; i < kOffsetFloats; ++i)
        block[i] = values[i];
}

// Writes the fields directly, with no undo record and no invalidation, unlike the three setters
// below.
void Node::SetObjectOffsetBlock(const float block[kOffsetFloats])
{
    objectOffsetPosition = Point3(block[0], block[1], block[2]);
    objectOffsetRotation = Quat(block[3], block[4], block[5], block[6]);
    objectOffsetScale.s = Point3(block[7], block[8], block[9]);
    objectOffsetScale.q = Quat(block[10], block[11], block[12], block[13]);
}

void Node::HoldObjectOffset()
{
    // One record serves a whole hold: the flag turns away further calls, so a drag that sets the
    // position many times adds a single record. Setters must call this before they change a field.
    if (!theHold.Holding() || TestAFlag(NODE_AFLAG_OFFSET_HELD))
        return;
    theHold.Put(new NodeTMRestore(this));
    SetAFlag(NODE_AFLAG_OFFSET_HELD);
}

void Node::SetObjOffsetPos(const Point3& position)
{
    HoldObjectOffset();
    objectOffsetPosition = position;
    InvalidateNodeTM();
}

void Node::SetObjOffsetRot(const Quat& rotation)
{
    HoldObjectOffset();
    objectOffsetRotation = rotation;
    InvalidateNodeTM();
}

void Node::SetObjOffsetScale(const ScaleValue& scale)
{
    HoldObjectOffset();
    objectOffsetScale = scale;
    InvalidateNodeTM();
}

// ---- the node and object transforms ----

void Node::UpdateTMCaches(TimeValue t)
{
    bool changed = false;
    if (!m_nodeTMValid.InInterval(t)) {
        m_cachedRectViewport = nullptr;
        if (m_tmControl) {
            // FOREVER is the neutral start for an interval that the parent and the controller may
            // narrow.
            Interval valid = FOREVER;
            if (m_parent)
                m_nodeTM = m_parent->GetNodeTMCachedValid(t, &valid);
            else
                m_nodeTM.IdentityMatrix();
            // The matrix goes in holding the parent's transform and comes out as the node's, so it
            // must be filled before this call.
            m_tmControl->GetValue(t, &m_nodeTM, valid, CTRL_RELATIVE);
            m_nodeTMValid = valid;
        }
        changed = true;
    }
    // The bone code below asks for transforms and may land here again.
    if (TestAFlag(NODE_AFLAG_OBJECT_TM_BUSY))
        return;
    if (!changed && !IsBoneDirty(this))
        return;

    objectTM = m_nodeTM;
    // Set aside because the stretch is handed the cached interval itself and may re-enter this
    // function; both are put back so the node cache describes the node alone.
    const Matrix3 keptTM = m_nodeTM;
    const Interval keptValid = m_nodeTMValid;
    SetAFlag(NODE_AFLAG_OBJECT_TM_BUSY);
    ApplyBoneStretch(this, t, objectTM, m_nodeTMValid);
    ClearAFlag(NODE_AFLAG_OBJECT_TM_BUSY);
    m_nodeTM = keptTM;
    m_nodeTMValid = keptValid;

    // Each step goes in front of the ones before, so a vertex meets the rotation before the
    // position. An offset of (10, 0, 0) therefore puts the object's origin 10 along the node's x
    // axis whatever the rotation.
    objectTM.PreTranslate(objectOffsetPosition);
    if (!IsIdentityRotation(objectOffsetRotation))
        objectTM = RotateMatrix(objectOffsetRotation) * objectTM;
    // With factors of 1 the scale axes make no difference, so only the factors are looked at.
    if (!IsIdentityScale(objectOffsetScale.s))
        ApplyScaling(objectTM, objectOffsetScale);
    // Cleared before the message goes out, so a dependent that asks for the transform in reply
    // finds the cache clean.
    ClearBoneDirty(this);
    NotifyDependents(m_nodeTMValid, PART_TM, REFMSG_NODE_TRANSFORM, NOTIFY_FILTER_NODE_TM, FALSE);
}

Matrix3 Node::GetObjectTMCached(TimeValue t, Interval* valid)
{
    UpdateTMCaches(t);
    if (valid)
        *valid &= m_nodeTMValid;
    return objectTM;
}

// ---- the world state ----

namespace {

bool HoldsNullObject(const ObjectState& os)
{
    return os.obj != nullptr && os.obj == GetNullNodeObject();
}

} // namespace

void Node::UpdateWorldState(TimeValue t, int evalHidden)
{
    // The placeholder is cached with a FOREVER interval, so a caller that wants the real object of
    // a hidden node would never get it unless both intervals are emptied.
    if (evalHidden && HoldsNullObject(m_worldState)) {
        m_objectValid.SetEmpty();
        m_worldStateValid.SetEmpty();
    }
    if (m_worldStateValid.InInterval(t))
        return;
    DamageIfDrawn();
    m_cachedRectViewport = nullptr;

    // Sampled before UpdateTMCaches runs, which would make the transform look valid and hide from
    // the space warp branch that it had moved.
    const bool tmOK = m_nodeTMValid.InInterval(t);
    bool osOK = m_objectValid.InInterval(t);
    const bool useNull = !evalHidden && (IsNodeHiddenByDisplay() || (m_flags & NODE_LINK_REPLACES_OBJECT) != 0);
    // The node has become visible again: the placeholder's endless interval must not pass for a
    // valid object.
    if (!useNull && HoldsNullObject(m_worldState)) {
        m_objectValid.SetEmpty();
        osOK = false;
    }
    if (!tmOK)
        UpdateTMCaches(t);
    if (!m_object)
        return;

    if (DerivedObject* wsm = static_cast<DerivedObject*>(GetWSMDerivedObject())) {
        // Space warps work on the object through its transform, so a move alone calls for a new
        // evaluation. Without them, below, only a stale object does.
        if (!(tmOK && osOK)) {
            if (useNull) {
                m_worldState.obj = GetNullNodeObject();
                m_objectValid = FOREVER;
            } else {
                // Copies: what the space warps do to them must not leak
                // into the transform caches.
                Matrix3 tm = objectTM;
                Interval tmValid = m_nodeTMValid;
                m_worldState = wsm->Eval(t, tm, tmValid, OBJECT_ALL_CHANNELS, this);
                NotifyDependents(FOREVER, PART_NONE, REFMSG_NODE_WSCACHE_UPDATED, kWorldStateFilter, FALSE);
                m_objectValid = m_worldState.Validity();
            }
        }
    } else if (!osOK) {
        if (useNull) {
            m_worldState = ObjectState(GetNullNodeObject());
            NotifyDependents(FOREVER, PART_NONE, REFMSG_NODE_WSCACHE_UPDATED, kWorldStateFilter, FALSE);
            m_objectValid = FOREVER;
        } else {
            m_worldState = m_object->Eval(t);
            m_objectValid = m_worldState.Validity();
            if (!m_worldState.obj || !m_objectValid.InInterval(t))
                m_worldState = m_object->Eval(t);
            NotifyDependents(FOREVER, PART_NONE, REFMSG_NODE_WSCACHE_UPDATED, kWorldStateFilter, FALSE);
        }
    }

    // An evaluation without a result must not count as cached; the empty interval makes the next
    // call try again.
    if (!m_worldState.obj)
        m_objectValid.SetEmpty();
    // The state holds only while all its parts do: a transform good for 0 to 100 and an object
    // good for 50 to 200 leave 50 to 100.
    m_worldStateValid = m_nodeTMValid & m_objectValid & GetMaterialValidity(t) & GetVisibilityValidity(t);

    Object* obj = m_worldState.obj;
    // The placeholder is passed over, so a hidden node keeps the class IDs of its last real
    // object.
    if (obj && obj != GetNullNodeObject()) {
        m_cachedSuperClass = obj->SuperClassID();
        m_cachedClass = obj->ClassID();
        if (m_cachedSuperClass == GEOMOBJECT_CLASS_ID && obj->IsParticleSystem())
            m_cachedSuperClass = kParticleSuperClass;
    }
    if (m_manipulators.manipulators && m_manipulators.manipulators->Count() > 0)
        ManipulatorsUpdate(t);
}

// ---- rescaling and the controller forwards ----

void Node::RescaleWorldUnits(float factor)
{
    if (TestAFlag(NODE_AFLAG_RESCALED))
        return;
    // Set before the references are walked, so a path that leads back here ends at once and
    // nothing is scaled twice. It is not cleared here, and a later rescale does nothing while it
    // is set.
    SetAFlag(NODE_AFLAG_RESCALED);
    // Only the position is a length; rotation and scale factors do not depend on the unit. A
    // factor of 2.54 turns an offset of 10 into 25.4.
    objectOffsetPosition = objectOffsetPosition * factor;
    for (int i = 0; i < NumRefs(); ++i) {
        if (i == NODE_REF_VISIBILITY || i == NODE_REF_FLOAT_TRACK || i == NODE_REF_ONOFF)
            continue;
        ReferenceTarget* ref = GetReference(i);
        if (!ref || ref->TestAFlag(NODE_AFLAG_RESCALED))
            continue;
        ref->RescaleWorldUnits(factor);
        // Marks a reference shared by several nodes, so the next node to reach it leaves it alone.
        ref->SetAFlag(NODE_AFLAG_RESCALED);
    }
}

void Node::ForwardToTMControllerAndInvalidate(TimeValue t)
{
    if (!m_tmControl)
        return;
    m_tmControl->RestoreValue(t);
    InvalidateDisplayState();
}

void Node::InvalidateWorldStateCache()
{
    ForwardToTMControllerAndInvalidate(CmdGetTime());
}

// Unlike the restore above, a commit leaves the display state as it is.
void Node::ForwardToTMController(TimeValue t)
{
    if (!m_tmControl)
        return;
    m_tmControl->CommitValue(t);
}
