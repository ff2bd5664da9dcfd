/*
 * Supplies neutral answers for plain objects and runs a stack of modifiers over an object.
 * DerivedObject keeps modifiers, their contexts and their ModApps in three parallel vectors, index
 * 0 on top; reference 0 is the object below and reference i + 1 is modifier i. Eval evaluates the
 * object below, applies the contributing modifiers bottom up to a copy and caches the result with
 * its validity. Stack edits, ModApp switches and change messages from references drop that cache,
 * and edits and switches also notify the dependents.
 */
#include <orvane/Object.h>

#include <orvane/Hold.h>
#include <orvane/RefKind.h>
#include <orvane/builtin/ModApp.h>

#include "intern/CoreAssert.h"

ObjectState Object::Eval(TimeValue t)
{
    ObjectState os(this);
    os.objValid = ObjectValidity(t);
    return os;
}

Interval Object::ObjectValidity(TimeValue)
{
    return FOREVER;
}

void Object::GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box)
{
    GetLocalBoundBox(t, node, vpt, box);
}

void Object::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    box.Init();
}

void Object::GetDeformBBox(TimeValue t, Box3& box, Matrix3*, BOOL)
{
    GetLocalBoundBox(t, nullptr, nullptr, box);
}

int Object::HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*)
{
    return 0;
}

int Object::Display(TimeValue, INode*, ViewExp*, int)
{
    return 0;
}

int Object::CanConvertToType(Class_ID cid)
{
    return ClassID() == cid ? 1 : 0;
}

// Hands back this object itself, not a new one, so a caller that frees converted objects must
// first compare the pointer with the source.
Object* Object::ConvertToType(TimeValue, Class_ID cid)
{
    return ClassID() == cid ? this : nullptr;
}

void Object::TargetNotify(int, INode*) {}

// The context owns its matrix and box. localData is an untyped pointer, so it can be released just
// through the function stored beside it.
ModContext::~ModContext()
{
    delete tm;
    delete box;
    if (localData && freeLocalData)
        freeLocalData(localData);
}

ModContext* ModContext::Clone() const
{
    auto* copy = new ModContext(tm ? new Matrix3(*tm) : nullptr, box ? new Box3(*box) : nullptr);
    // Without a clone function the copy starts with no local data; sharing the pointer would let
    // both destructors free it.
    if (localData && cloneLocalData) {
        copy->localData = cloneLocalData(localData);
        copy->freeLocalData = freeLocalData;
        copy->cloneLocalData = cloneLocalData;
    }
    return copy;
}

int Modifier::HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*, ModContext*)
{
    return 0;
}

// ---- ModApp ----

void ModApp::Enable()
{
    // A repeated call stops here, sparing the owner a dropped cache and its dependents a
    // notification.
    if (m_enabled)
        return;
    m_enabled = true;
    if (m_owner)
        m_owner->ModAppChanged(this);
}

void ModApp::Disable()
{
    if (!m_enabled)
        return;
    m_enabled = false;
    if (m_owner)
        m_owner->ModAppChanged(this);
}

// The position is searched for on each call, because stack edits shift it. GetModApp creates
// missing entries, so a search that ends at index 2 has filled slots 0 and 1 on its way. The -1
// for no owner or no match makes the two getters below return null.
int ModApp::Index() const
{
    if (!m_owner)
        return -1;
    for (int i = 0; i < m_owner->NumModifiers(); ++i)
        if (m_owner->GetModApp(i) == this)
            return i;
    return -1;
}

Modifier* ModApp::GetModifier() const
{
    return m_owner ? m_owner->GetModifier(Index()) : nullptr;
}

ModContext* ModApp::GetModContext() const
{
    return m_owner ? m_owner->GetModContext(Index()) : nullptr;
}

int ModApp::HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt)
{
    Modifier* mod = GetModifier();
    return mod ? mod->HitTest(t, node, type, crossing, flags, p, vpt, GetModContext()) : 0;
}

// ---- DerivedObject ----

DerivedObject::DerivedObject(Object* obj, bool spaceWarps) : m_spaceWarps(spaceWarps)
{
    if (obj)
        ReferenceObject(obj);
}

DerivedObject::~DerivedObject()
{
    DropCache();
    for (ModContext* mc : m_contexts)
        delete mc;
    for (ModApp* app : m_apps)
        if (app) {
            app->Detach();
            app->DeleteThis();
        }
}

RefTargetHandle DerivedObject::GetReference(int i)
{
    if (i == 0)
        return m_obj;
    return GetModifier(i - 1);
}

void DerivedObject::SetReference(int i, RefTargetHandle target)
{
    if (i == 0) {
        StoreRefOfKind(m_obj, target);
        return;
    }
    if (ORV_CHECK(i >= 1 && i <= NumModifiers()))
        StoreRefOfKind(m_mods[i - 1], target);
}

// A_WORK1 marks a reference as already scaled, so one reached twice is scaled once. The flag is
// tested and set here but not cleared.
void DerivedObject::RescaleWorldUnits(float factor)
{
    for (int i = 0; i < NumRefs(); ++i) {
        ReferenceTarget* ref = GetReference(i);
        if (!ref || ref->TestAFlag(A_WORK1))
            continue;
        ref->RescaleWorldUnits(factor);
        ref->SetAFlag(A_WORK1);
    }
}

RefResult DerivedObject::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message)
{
    if (message == REFMSG_CHANGE || message == REFMSG_TARGET_DELETED || message == REFMSG_SUBANIM_STRUCTURE_CHANGED)
        DropCache();
    return REF_SUCCEED;
}

// The cached object is owned here, so pointers handed out by Eval die with it; NEVER makes later
// InInterval tests fail.
void DerivedObject::DropCache()
{
    if (m_cache)
        m_cache->DeleteThis();
    m_cache = nullptr;
    m_cacheValid = NEVER;
}

// Reports what the cache can answer without evaluating: a cache valid over 0..4800 and a range of
// 1600..9600 give 1600..4800, provided t lies in the cached part.
Interval DerivedObject::CompNoEvalInterval(TimeValue t, Interval range, DWORD, int) const
{
    if (!m_cache || !m_cacheValid.InInterval(t))
        return NEVER;
    return m_cacheValid & range;
}

void DerivedObject::ReferenceObject(Object* obj)
{
    ReplaceReference(0, obj);
    DropCache();
}

RefTargetHandle DerivedObject::Clone(RemapDir& remap)
{
    // The space warps of a node sit over the node's own pipeline, which the
    // node's cloning copies or shares by itself.
    Object* object = m_spaceWarps ? nullptr : dynamic_cast<Object*>(remap.CloneRef(m_obj));
    DerivedObject* copy = new DerivedObject(object ? object : m_obj, m_spaceWarps);
    // Bottom of the stack first, each inserted on top.
    for (int i = NumModifiers() - 1; i >= 0; --i) {
        if (!m_mods[i])
            continue;
        Modifier* mod = dynamic_cast<Modifier*>(remap.CloneRef(m_mods[i]));
        const ModContext* mc = m_contexts[i];
        ModContext* context = mc ? mc->Clone() : new ModContext;
        // AddModifier refuses before it stores the context, so on FALSE the context still has to
        // be deleted here.
        if (!copy->AddModifier(mod ? mod : m_mods[i], context, 0))
            delete context;
    }
    BaseClone(this, copy, remap);
    return copy;
}

Modifier* DerivedObject::GetModifier(int i) const
{
    if (i < 0 || i >= NumModifiers())
        return nullptr;
    return m_mods[i];
}

ModContext* DerivedObject::GetModContext(int i) const
{
    if (i < 0 || i >= NumModifiers())
        return nullptr;
    return m_contexts[i];
}

// ModApps are made on first request; until then the null slot counts as enabled in Contributes.
ModApp* DerivedObject::GetModApp(int i)
{
    if (i < 0 || i >= NumModifiers())
        return nullptr;
    if (!m_apps[i])
        m_apps[i] = new ModApp(this);
    return m_apps[i];
}

void DerivedObject::ModAppChanged(ModApp*)
{
    DropCache();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// Stack edits move references between slots; they are made with the hold
// suspended, so the slot restores cannot replay them in the wrong slots.
BOOL DerivedObject::AddModifier(Modifier* mod, ModContext* mc, int before)
{
    if (!ORV_CHECK(mod != nullptr && before >= 0 && before <= NumModifiers()))
        return FALSE;
    if (!mod->TestForLoop(FOREVER, this))
        return FALSE;
    theHold.Suspend();
    // The three vectors grow together and before MakeRefByID, since SetReference accepts the new
    // reference number only once its slot exists. For before = 0 the new modifier becomes
    // reference 1 and the others move up by one.
    m_mods.insert(m_mods.begin() + before, nullptr);
    m_contexts.insert(m_contexts.begin() + before, mc ? mc : new ModContext);
    m_apps.insert(m_apps.begin() + before, nullptr);
    MakeRefByID(FOREVER, before + 1, mod);
    theHold.Resume();
    DropCache();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    return TRUE;
}

BOOL DerivedObject::DeleteModifier(int i)
{
    if (!ORV_CHECK(i >= 0 && i < NumModifiers()))
        return FALSE;
    theHold.Suspend();
    // The reference goes while slot i still exists; after the erase, i + 1 would name the next
    // modifier.
    DeleteReference(i + 1);
    m_mods.erase(m_mods.begin() + i);
    delete m_contexts[i];
    m_contexts.erase(m_contexts.begin() + i);
    if (ModApp* app = m_apps[i]) {
        app->Detach();
        app->DeleteThis();
    }
    m_apps.erase(m_apps.begin() + i);
    theHold.Resume();
    DropCache();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    return TRUE;
}

int DerivedObject::NumSubs()
{
    return NumModifiers() + (m_spaceWarps ? 0 : 1);
}

Animatable* DerivedObject::SubAnim(int i)
{
    if (i == NumModifiers() && !m_spaceWarps)
        return m_obj;
    return GetModifier(i);
}

CStr DerivedObject::SubAnimName(int i)
{
    if (Modifier* mod = GetModifier(i)) {
        CStr own = StackObjectOwnName(mod);
        return own.Length() > 0 ? own : mod->GetObjectName();
    }
    if (i != NumModifiers() || m_spaceWarps)
        return CStr();
    const CStr objectName = m_obj ? m_obj->GetObjectName() : CStr();
    CStr name("Object");
    name.Append(" (").Append(objectName).Append(")");
    return name;
}

// With two modifiers, subs 0 and 1 map to references 1 and 2, and sub 2, the object, to reference
// 0; in a space-warp stack sub 2 gives -1.
int DerivedObject::SubNumToRefNum(int subNum)
{
    if (subNum >= 0 && subNum < NumModifiers())
        return subNum + 1;
    return subNum == NumModifiers() && !m_spaceWarps ? 0 : -1;
}

bool DerivedObject::Contributes(int i) const
{
    const Modifier* m = m_mods[i];
    return m && m->IsEnabled() && (!m_apps[i] || m_apps[i]->IsEnabled());
}

Object* DerivedObject::FindBaseObject()
{
    return m_obj ? m_obj->FindBaseObject() : nullptr;
}

ObjectState DerivedObject::Eval(TimeValue t)
{
    if (!m_obj)
        return ObjectState();
    // The bindings work in world space, which only the node's evaluation
    // (the other Eval) knows: asked alone, the space-warp derived object
    // answers the pipeline below it.
    if (m_spaceWarps)
        return m_obj->Eval(t);
    // The result holds for every time of its validity, and a node may keep
    // it as its world state over that whole interval: it is made again (and
    // the old one deleted) only for a time outside it.
    if (m_cache && m_cacheValid.InInterval(t)) {
        ObjectState os(m_cache);
        os.objValid = m_cacheValid;
        return os;
    }
    DropCache();
    ObjectState os = m_obj->Eval(t);
    bool anyEnabled = false;
    for (int i = 0; i < NumModifiers(); ++i)
        anyEnabled = anyEnabled || Contributes(i);
    // With nothing to apply, the result from below goes out uncopied and uncached, so this object
    // does not come to own it.
    if (!anyEnabled || !os.obj)
        return os;
    // Modifiers change a copy: the objects below keep their own data.
    Object* work = os.obj->CopyForPipeline();
    if (!work)
        return os;
    os.obj = work;
    // Runs from the highest index down, as index 0 is the top of the stack. Each modifier can
    // narrow the validity: 0..9600 from below and a modifier valid over 4800..14400 leave
    // 4800..9600.
    for (int i = NumModifiers() - 1; i >= 0; --i) {
        if (!Contributes(i))
            continue;
        Modifier* m = m_mods[i];
        // The dereference relies on AddModifier, which puts a fresh context in the slot when it is
        // given none.
        m->ModifyObject(t, *m_contexts[i], &os, nullptr);
        os.objValid &= m->LocalValidity(t);
    }
    // From here the derived object owns the result and DropCache deletes it; callers just borrow
    // it.
    m_cache = os.obj;
    m_cacheTime = t;
    m_cacheValid = os.objValid;
    return os;
}

void DerivedObject::GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box)
{
    ObjectState os = Eval(t);
    // An Eval that yields this very object would make the call recurse without end, hence the
    // second test.
    if (os.obj && os.obj != this)
        os.obj->GetLocalBoundBox(t, node, vpt, box);
    else
        box.Init();
}

DerivedObject* CreateDerivedObject(Object* obj)
{
    return new DerivedObject(obj);
}
