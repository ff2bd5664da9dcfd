// Objects and the geometry pipeline.
//
// An object's Eval(t) answers the ObjectState that flows up the pipeline:
// the object at the top of a derived object's modifier stack, the validity
// interval of that result, and the transform the modifiers left (if any).
// Every cached result answers for a time inside its validity interval.
#pragma once

#include <orvane/BaseObject.h>
#include <orvane/Reference.h>

#include <tessal/BitArray.h>
#include <tessal/Box3.h>
#include <tessal/IPoint2.h>
#include <tessal/Matrix3.h>

class GraphicsWindow;
class Object;
class INode;
class ModApp;
class ViewExp;
class Interface;
class CreateMouseCallBack;
class Ray;
class SnapInfo;
class XTCObject;

// The generic input type of modifiers that accept any object.
const Class_ID defObjectClassID(0x0AF4, 0);
const Class_ID derivObjClassID(DERIVOB_CLASS_A, 0);
const Class_ID WSMDerivObjClassID(WSMDERIVOB_CLASS_A, 0);
const Class_ID triObjectClassID(TRIOBJ_CLASS_A, 0);
const Class_ID dummyClassID(DUMMY_CLASS_A, 0);

// Bits of an object's flags word.
const DWORD OBJECT_NOT_IN_NODE = 0x20;
const DWORD OBJECT_BEING_CREATED = 0x40;
const DWORD OBJECT_FLAG_200 = 0x200;
const DWORD OBJECT_FLOATING_GRID = 0x2000000;
// The placeholder object of a node without one.
const DWORD OBJECT_LOCKED = 0x08000000;
// The channels a whole-object evaluation covers.
const DWORD OBJECT_ALL_CHANNELS = 0x800027FF;

// Target notices an object receives from its node.
const int TARGETMSG_NODE_CHANGED = 16;
const int TARGETMSG_DELETING_NODE = 32;
const int TARGETMSG_REPLACED = 48;

class ORVANE_API ObjectState {
  public:
    ObjectState() = default;
    explicit ObjectState(Object* o) : obj(o) {}

    Object* obj = nullptr;
    // Validity of the object's own data and of the transform below.
    Interval objValid = FOREVER;
    Interval tmValid = FOREVER;
    // The transform the pipeline left, or null (the node's own applies).
    Matrix3* tm = nullptr;
    // Identity bits; 7 = all three of object, transform, both valid.
    DWORD flags = 7;

    Interval Validity() const { return objValid & tmValid; }
};

class ORVANE_API Object : public BaseObject {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    virtual ObjectState Eval(TimeValue t);
    virtual Interval ObjectValidity(TimeValue t);
    // The object at the bottom of the pipeline.
    virtual Object* FindBaseObject() { return this; }
    virtual void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box);
    virtual void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box);
    virtual void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = FALSE);
    virtual int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt);
    virtual int Display(TimeValue t, INode* node, ViewExp* vpt, int flags);
    // Offers the object's snap points near `p`; the default offers none.
    virtual void Snap(TimeValue, INode*, SnapInfo*, IPoint2*, ViewExp*) {}
    virtual int CanConvertToType(Class_ID cid);
    // May answer the object itself.
    virtual Object* ConvertToType(TimeValue t, Class_ID cid);
    // The types a collapse of this object may give, with their names; the
    // default adds none.
    virtual void GetCollapseTypes(std::vector<Class_ID>&, std::vector<CStr>&) {}
    // Two queries an object that stands for another passes on to it, an
    // integer and a point; nothing in the program asks them.
    virtual int ForwardedIntQuery() { return 0; }
    virtual Point3 ForwardedPointQuery() { return Point3(0.0f, 0.0f, 0.0f); }
    virtual CreateMouseCallBack* GetCreateMouseCallBack() { return nullptr; }
    // Whether the object makes mapping coordinates, and the switch that
    // asks it to; the default makes none.
    virtual BOOL HasUVW() { return FALSE; }
    virtual void SetGenUVW(BOOL) {}
    // An integer query answered by the object this one delegates to, when
    // it has one; nothing in the program asks it.
    virtual int DelegateQuery() { return 0; }
    // The name a new node of this object starts from; the default leaves
    // the caller's name.
    virtual void SuggestNodeName(CStr&) {}
    virtual void TargetNotify(int message, INode* node);
    virtual BOOL IsWorldSpaceObject() { return FALSE; }
    virtual BOOL IsParticleSystem() { return FALSE; }
    virtual BOOL IsShapeObject() { return FALSE; }
    // How the viewports and transforms treat the object.
    virtual BOOL LeaveOutOfCenters() { return FALSE; }
    virtual BOOL LeaveOutOfExtents() { return FALSE; }
    // Selection brackets around the whole box rather than the corners.
    virtual BOOL BracketsWholeBox() { return FALSE; }
    virtual BOOL ShowsSelectionBrackets() { return TRUE; }
    virtual BOOL UsesWireColor() { return TRUE; }
    virtual BOOL AcceptsWireColorChange() { return TRUE; }
    // May be put in a light's include/exclude list.
    virtual BOOL IsExclusionCandidate() { return TRUE; }
    // Transforms centre on the box centre rather than the pivot.
    virtual BOOL CentersOnBox() { return FALSE; }
    // A copy the modifiers of a pipeline may change; null when the object
    // cannot be modified.  The caller owns the copy.
    virtual Object* CopyForPipeline() { return nullptr; }
    // The nearest hit of a ray given in object space: true with its
    // distance along the ray (`at`, which the caller starts large) and the
    // surface normal there.  The default hits nothing.
    virtual int IntersectRay(TimeValue, Ray&, float& /*at*/, Point3& /*normal*/) { return FALSE; }
    // Where a face-to-face alignment meets the object when no ray hits it:
    // a point and its normal in object space; false when the object has
    // none (the default).
    virtual BOOL GetAlignmentPointAndNormal(TimeValue, Point3& /*point*/, Point3& /*normal*/) { return FALSE; }
    // An object made of shapes (the shape view shows one of them): how many
    // it contains, -1 for an object that is not made of shapes; which of
    // them are selected; and where shape `index` lies in the object, which
    // the object writes into `tm` (the caller starts it as the identity).
    virtual int NumContainedShapes() { return -1; }
    virtual BitArray ContainedShapeSelection() { return BitArray(); }
    virtual void GetContainedShapeMatrix(TimeValue, int /*index*/, Matrix3& /*tm*/) {}
    // What a collapsed stack keeps of this pipeline result: an object of
    // its own the caller owns, or the object itself, which the caller then
    // clones.  An object that only stands for its result in the pipeline
    // (one that caches or shares it) answers the plain object here.
    virtual Object* CollapseObject() { return this; }
    // Two figures of the object's own that the object properties show
    // beside its counts (a label and a value text each); false for an
    // object without them, the default.
    virtual BOOL GetLabelledCounts(TimeValue, CStr& /*label1*/, CStr& /*value1*/, CStr& /*label2*/, CStr& /*value2*/)
    {
        return FALSE;
    }
    // An object that draws beyond its box in a window (a label, a marker of
    // a fixed size in pixels) widens its node's screen rectangle there: the
    // projected box's pixels, before the node adds its margin.  The default
    // leaves the rectangle as it is.
    virtual void MaybeEnlargeViewportRect(GraphicsWindow* /*gw*/, RECT& /*rect*/) {}
    // The extension channel objects that ride on this object and take part
    // in its display (XTCObject.h); the default has none.
    virtual int NumXTCObjects() { return 0; }
    virtual XTCObject* GetXTCObject(int /*i*/) { return nullptr; }
    // Told that the node showing this object dropped its display state (a
    // change of the object or of the node's transform): what the object
    // keeps for drawing is stale.  The default keeps nothing.
    virtual void NotifyDisplayCacheStale() {}

    // The object flags word (OBJECT_... bits).
    void SetObjectFlag(DWORD mask) { m_objectFlags |= mask; }
    void ClearObjectFlag(DWORD mask) { m_objectFlags &= ~mask; }
    BOOL TestObjectFlag(DWORD mask) const { return (m_objectFlags & mask) != 0 ? TRUE : FALSE; }
    DWORD GetObjectFlags() const { return m_objectFlags; }

  private:
    DWORD m_objectFlags = 0;
};

// What an object answers to GetInterface(I_SEL_DISPLAY) when it draws or
// bounds itself by the selection of its node (a camera showing its target,
// say).  Before each display and box query the node hands it the node's
// selection display flags: 0x1 the node selected, 0x2 its look-at target
// selected, 0x4 its look-at owner selected, 0x8 one selection of the node
// or of the pair; 0x20 while the box is for a screen extent.
class ObjectSelDisplay {
  public:
    virtual void SetSelDisplayFlags(int flags) = 0;

  protected:
    ~ObjectSelDisplay() = default;
};

class ORVANE_API GeomObject : public Object {
  public:
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
};

class ORVANE_API HelperObject : public Object {
  public:
    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
};

// Per-application data of a modifier in one stack: a transform and a box
// in the object's space, and the modifier's own data.  Owns all three.
// A modifier that keeps local data sets the functions that free and copy
// it; data without a copy function is not carried into copies.
class ORVANE_API ModContext {
  public:
    ModContext() = default;
    ModContext(Matrix3* tm, Box3* box) : tm(tm), box(box) {}
    ~ModContext();
    ModContext(const ModContext&) = delete;
    ModContext& operator=(const ModContext&) = delete;

    // A context of its own with copies of the transform, the box and the
    // local data, for the same modifier in another place (a pasted,
    // cloned or restored application).
    ModContext* Clone() const;

    Matrix3* tm = nullptr;
    Box3* box = nullptr;
    void* localData = nullptr;
    void (*freeLocalData)(void*) = nullptr;
    void* (*cloneLocalData)(const void*) = nullptr;
};

// Flag bits of a modifier the pipeline reads.
const DWORD A_MOD_DISABLED = 0x20;
// Off in the views only, or in the renderer only (the stack shows them).
const DWORD A_MOD_DISABLED_IN_VIEWS = 0x100;
const DWORD A_MOD_DISABLED_IN_RENDER = 0x200;

class ORVANE_API Modifier : public BaseObject {
  public:
    SClass_ID SuperClassID() override { return OSM_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    virtual Class_ID InputType() { return defObjectClassID; }
    // How long the modifier's own result stays valid.
    virtual Interval LocalValidity(TimeValue) { return FOREVER; }
    // Changes os->obj (a copy the pipeline made) in place.
    virtual void ModifyObject(TimeValue t, ModContext& mc, ObjectState* os, INode* node) = 0;
    // Hit tests the modifier's own sub-objects in one application (`mc`);
    // the hits go to the view's hit log.
    virtual int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt,
                        ModContext* mc);
    BOOL IsEnabled() const { return !TestAFlag(A_MOD_DISABLED); }
    void DisableMod() { SetAFlag(A_MOD_DISABLED); }
    void EnableMod() { ClearAFlag(A_MOD_DISABLED); }
};

// The derived object: an object (reference 0) with a stack of modifiers
// (references 1..n; modifier 0 is the top of the stack, applied last).
class ORVANE_API DerivedObject : public Object {
  public:
    explicit DerivedObject(Object* obj = nullptr, bool spaceWarps = false);
    ~DerivedObject() override;

    Class_ID ClassID() override { return m_spaceWarps ? WSMDerivObjClassID : derivObjClassID; }
    SClass_ID SuperClassID() override { return GEN_DERIVOB_CLASS_ID; }
    int NumRefs() override { return 1 + static_cast<int>(m_mods.size()); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message) override;

    ObjectState Eval(TimeValue t) override;
    Object* FindBaseObject() override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    // Passes the rescale on to the object and the modifiers, each once
    // (work bit A_WORK1, cleared by the caller over the hierarchy).
    void RescaleWorldUnits(float factor) override;
    // A derived object of the same kind over the copy of the object (the
    // space-warp kind over the same object), with copies of the modifiers
    // in the same order (through `remap`; what cannot be copied is shared)
    // and of their contexts (ModContext::Clone).
    RefTargetHandle Clone(RemapDir& remap) override;

    void ReferenceObject(Object* obj);
    Object* GetObjRef() { return m_obj; }
    int NumModifiers() const { return static_cast<int>(m_mods.size()); }
    Modifier* GetModifier(int i) const;
    ModContext* GetModContext(int i) const;
    // The application of modifier i (null out of range), made on first
    // use and kept while the modifier stays at that position.  A disabled
    // application leaves its modifier out of the evaluation.
    ModApp* GetModApp(int i);
    // An application of this object changed its enabled state.
    void ModAppChanged(ModApp* app);
    // Inserts at `before` (0 = top); the derived object owns the context.
    BOOL AddModifier(Modifier* mod, ModContext* mc = nullptr, int before = 0);
    BOOL DeleteModifier(int i);

    // The track tree's children: the modifiers top first, named as the
    // modifier stack names them (the user's name first), then the object below them, named as a
    // node names a plain object.  A space-warp derived object lists its
    // bindings only: the node lists the object below it itself.
    int NumSubs() override;
    Animatable* SubAnim(int i) override;
    CStr SubAnimName(int i) override;
    int SubNumToRefNum(int subNum) override;

    // Scene files (builtin/DerivedSave.cpp): the targets the writer stores
    // for the derived object (the object, then the modifiers top first),
    // the mod contexts its Save writes, and the reverse on load: `refs` in
    // the same order, `iload` at the chunks Save wrote (null: default
    // contexts).
    void SaveGetRefs(std::vector<RefTargetHandle>& refs);
    int Save(ISave* isave) override;
    int LoadAndSetRefs(ILoad* iload, const std::vector<RefTargetHandle>& refs);
    // The same in two steps, for a reader that meets the derived object
    // before the objects it refers to: LoadModContexts reads the contexts
    // (the caller owns them; none are left on failure), SetLoadedRefs
    // later installs the targets and takes every context.
    static int LoadModContexts(ILoad* iload, std::vector<ModContext*>& contexts);
    void SetLoadedRefs(const std::vector<RefTargetHandle>& refs, std::vector<ModContext*>& contexts);

    // The space-warp derived object's evaluation for its node: `objectTM`
    // is the node's object transform and `tmValid` its validity, narrowed
    // to the answer's; `channels` are the channels asked for.  With a
    // binding taking part, the pipeline's result becomes a mesh in world
    // space (its transform the identity) that the bindings change, bottom
    // first; otherwise, and for an object that makes no mesh, the result
    // stays as the pipeline left it, its transform the object transform.
    // (SpaceWarps.cpp)
    using Object::Eval;
    ObjectState Eval(TimeValue t, Matrix3& objectTM, Interval& tmValid, DWORD channels, INode* node);
    // Drops what was evaluated with an earlier object transform.
    void InvalidateTM() { DropCache(); }
    // How long, within `range`, the result kept for t holds without a new
    // evaluation: never when none is kept for t.  The channels and flags
    // ask for no more than the whole result.
    Interval CompNoEvalInterval(TimeValue t, Interval range, DWORD channels, int flags) const;

  private:
    void DropCache();
    // Whether modifier i takes part in the evaluation.
    bool Contributes(int i) const;

    Object* m_obj = nullptr;
    std::vector<Modifier*> m_mods;
    std::vector<ModContext*> m_contexts;
    // Parallel to m_mods; null until GetModApp makes one.
    std::vector<ModApp*> m_apps;
    bool m_spaceWarps;
    Object* m_cache = nullptr;
    TimeValue m_cacheTime = 0;
    Interval m_cacheValid;
    // The transform a space-warp derived object's result carries (its
    // ObjectState points here) and the identity bits of it.
    Matrix3 m_worldTM;
    DWORD m_worldTMFlags = 0;
};

ORVANE_API DerivedObject* CreateDerivedObject(Object* obj = nullptr);
// Moves every point of `obj` by `tm`: the vertices of a triangle mesh.
// FALSE, leaving it as it is, for an object whose points the core cannot
// reach.
ORVANE_API BOOL TransformObjectPoints(Object* obj, const Matrix3& tm);
typedef DerivedObject GenDerivedObject;
typedef DerivedObject ObRefModApp;
// `obj` itself when it is a derived object, else a new one holding it.
ORVANE_API DerivedObject* MakeObjectDerivedObject(Object* obj);
// The faces and vertices of the object's mesh at t (0 for an object that
// makes none).
ORVANE_API void GetPolygonCount(TimeValue t, Object* obj, int& faces, int& verts);
