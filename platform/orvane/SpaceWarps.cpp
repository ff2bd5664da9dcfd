// The space-warp derived object's world-space pass: the pipeline below is
// placed in world space by the node's object transform, and the bindings
// (world-space modifiers) change it there, bottom first.
#include <orvane/Object.h>
#include <orvane/TriObject.h>

namespace {

// The pipeline's own transform, when it leaves one, goes before the node's.
Matrix3 PlacedTransform(const ObjectState& os, const Matrix3& objectTM)
{
    if (!os.tm || (os.flags & MAT_IDENT) == MAT_IDENT)
        return objectTM;
    return *os.tm * objectTM;
}

// A copy of the pipeline's result the bindings may change: its mesh.  Null
// for an object that makes none.
Object* WorldSpaceCopy(TimeValue t, Object* evaluated)
{
    if (!evaluated->CanConvertToType(triObjectClassID))
        return nullptr;
    Object* mesh = evaluated->ConvertToType(t, triObjectClassID);
    if (mesh == evaluated)
        mesh = evaluated->CopyForPipeline();
    return mesh;
}

} // namespace

BOOL TransformObjectPoints(Object* obj, const Matrix3& tm)
{
    auto* tri = dynamic_cast<TriObject*>(obj);
    if (!tri)
        return FALSE;
    Mesh& mesh = tri->GetMesh();
    for (int i = 0; i < mesh.getNumVerts(); ++i)
        mesh.setVert(i, tm.PointTransform(mesh.getVert(i)));
    return TRUE;
}

ObjectState DerivedObject::Eval(TimeValue t, Matrix3& objectTM, Interval& tmValid, DWORD, INode* node)
{
    if (!m_spaceWarps) {
        ObjectState os = Eval(t);
        os.tmValid &= tmValid;
        tmValid = os.tmValid;
        return os;
    }
    // The result holds while both the pipeline's and the transform's
    // validity do; a new transform drops it first (InvalidateTM).
    if (m_cache && m_cacheValid.InInterval(t)) {
        ObjectState os(m_cache);
        os.objValid = m_cacheValid;
        os.tm = &m_worldTM;
        os.flags = m_worldTMFlags;
        tmValid &= m_cacheValid;
        return os;
    }
    DropCache();
    ObjectState os = m_obj ? m_obj->Eval(t) : ObjectState();
    os.tmValid &= tmValid;
    tmValid = os.tmValid;
    if (!os.obj)
        return os;
    m_worldTM = PlacedTransform(os, objectTM);
    m_worldTMFlags = 0;
    os.tm = &m_worldTM;
    os.flags = m_worldTMFlags;
    bool anyEnabled = false;
    for (int i = 0; i < NumModifiers(); ++i)
        anyEnabled = anyEnabled || Contributes(i);
    // Without a binding that takes part, or for an object that has no
    // points to move (a light, say), the object stays where its node
    // places it.
    Object* work = anyEnabled ? WorldSpaceCopy(t, os.obj) : nullptr;
    if (!work)
        return os;
    TransformObjectPoints(work, m_worldTM);
    m_worldTM.IdentityMatrix();
    m_worldTMFlags = MAT_IDENT;
    os.obj = work;
    os.flags = m_worldTMFlags;
    for (int i = NumModifiers() - 1; i >= 0; --i) {
        if (!Contributes(i))
            continue;
        Modifier* m = m_mods[i];
        m->ModifyObject(t, *m_contexts[i], &os, node);
        os.objValid &= m->LocalValidity(t);
    }
    m_cache = os.obj;
    m_cacheTime = t;
    m_cacheValid = os.objValid & os.tmValid;
    return os;
}
