// The scene node: the program's implementation of the core's INode.
//
// BaseNode holds everything a node of any kind carries: name, hierarchy,
// the two flag words, the references, the transform and world-state caches
// and the per-viewport redraw state.  Node (Node.h) adds the object offset
// and the evaluation; RootNode (RootNode.h) is the root of the scene and of
// each xref scene.
//
// Plug-ins reach a node only through INode, by position; the overrides
// below keep INode's order whatever order they are declared in here.  The
// data members are public to the scene model's own code (restore records,
// walks, the redraw); nothing outside the scene folder should touch them.
//
// The declarations are grouped by the source file that implements them.
#pragma once

#include <orvane/INode.h>
#include <orvane/Interval.h>
#include <orvane/Object.h>

#include <baskel/CStr.h>
#include <baskel/Tab.h>
#include <tessal/BitArray.h>
#include <tessal/Box2.h>
#include <tessal/Box3.h>
#include <tessal/Matrix3.h>

#include <windows.h>

#include <vector>

class Control;
class Mtl;
class Texmap;
class ViewportTexHandle;
class ITreeEnumProc;
class INodeTab;
class Viewport;
struct Material;
struct HitRegion;

// ---- flag word A ----
constexpr DWORD NODE_SEL_INVERT = 0x00000008;
constexpr DWORD NODE_SELECTED = 0x00000010;
constexpr DWORD NODE_SUBOBJECT = 0x00000020;
constexpr DWORD NODE_GROUP_HEAD = 0x00000040;
constexpr DWORD NODE_GROUP_HEAD_OPEN = 0x00000080;
constexpr DWORD NODE_GROUP_MEMBER = 0x00000100;
constexpr DWORD NODE_GROUP_MEMBER_OPEN = 0x00000200;
constexpr DWORD NODE_GROUP_BITS = 0x000003C0;
constexpr DWORD NODE_TRANSPARENCY_PASS = 0x00000400;
constexpr DWORD NODE_FOREGROUND = 0x00000800;
constexpr DWORD NODE_IN_BACKGROUND = 0x00001000;
constexpr DWORD NODE_LOOKAT_TARGET = 0x00004000;
constexpr DWORD NODE_OBJECT_CALL = 0x00008000;
constexpr DWORD NODE_DISPLAY_LINKS = 0x00010000;
constexpr DWORD NODE_BEING_DELETED = 0x00020000;
constexpr DWORD NODE_DISPLAY_FLAG19 = 0x00080000;
constexpr DWORD NODE_HIDDEN = 0x00100000;
constexpr DWORD NODE_FROZEN = 0x00200000;
constexpr DWORD NODE_BOX_MODE = 0x00400000;
constexpr DWORD NODE_BACKCULL = 0x00800000;
constexpr DWORD NODE_ALL_EDGES = 0x01000000;
constexpr DWORD NODE_LINK_REPLACES_OBJECT = 0x02000000;
constexpr DWORD NODE_DISPLAY_FLAG26 = 0x04000000;
constexpr DWORD NODE_TRAJECTORY_DISPLAY = 0x08000000;
constexpr DWORD NODE_TRAJECTORY_MOTION = 0x10000000;
constexpr DWORD NODE_VERTEX_TICKS = 0x20000000;
constexpr DWORD NODE_SEE_THROUGH = 0x40000000;
constexpr DWORD NODE_IGNORE_EXTENTS = 0x80000000;

// ---- flag word B ----
// Bits 0x001-0x100: the nine transform locks, bit 3 x kind + axis (kind 0
// move, 1 rotate, 2 scale; axis X, Y, Z).
constexpr DWORD NODE2_LOCK_BITS = 0x000001FF;
constexpr DWORD NODE2_RENDER9 = 0x00000200;
constexpr DWORD NODE2_RENDER10 = 0x00000400;
constexpr DWORD NODE2_TRISTATE_1 = 0x00000800;
constexpr DWORD NODE2_KEPT_1000 = 0x00001000;
constexpr DWORD NODE2_SAVE_MARKED = 0x00002000;
constexpr DWORD NODE2_INHERIT_VIS = 0x00004000;
constexpr DWORD NODE2_RENDER15 = 0x00008000;
constexpr DWORD NODE2_SHOW_VERTEX_COLORS = 0x00010000;
constexpr DWORD NODE2_SHADE_VERTEX_COLORS = 0x00020000;
constexpr DWORD NODE2_TRISTATE_2 = 0x00040000;
constexpr DWORD NODE2_RENDER19 = 0x00080000; // also the per-hit "select with target" mark
constexpr DWORD NODE2_NO_BASE_NOTICE = 0x00200000;
constexpr DWORD NODE2_RENDER22 = 0x00400000;
constexpr DWORD NODE2_RENDER23 = 0x00800000;
constexpr DWORD NODE2_RENDER24 = 0x01000000;
constexpr DWORD NODE2_ATMOSPHERICS = 0x02000000;
constexpr DWORD NODE2_RENDER26 = 0x04000000;
constexpr DWORD NODE2_RENDER27 = 0x08000000;
constexpr DWORD NODE2_PRIMARY_VIS_OFF = 0x10000000;
constexpr DWORD NODE2_SECONDARY_VIS_OFF = 0x20000000;
// Bits 0x40000000 and 0x80000000 are the scene files' merge marks.
constexpr DWORD NODE2_DEFAULT = 0x0B00D600;

// ---- the core's animatable flag word of a node ----
constexpr DWORD NODE_AFLAG_IK_TERMINATOR = 0x00000020;
constexpr DWORD NODE_AFLAG_IK_BIND_POS = 0x00000040;
constexpr DWORD NODE_AFLAG_IK_BIND_ORIENT = 0x00000080;
constexpr DWORD NODE_AFLAG_REMOVED = 0x00004000; // deleted by an undoable delete
constexpr DWORD NODE_AFLAG_CLEARED_AT_START = 0x08000000;
constexpr DWORD NODE_AFLAG_NOTIFY_MARK = 0x10000000; // SetNodeNotifyFlag's one-time mark
// Transforms and evaluation (NodeTransforms.cpp, Node.cpp).
constexpr DWORD NODE_AFLAG_OBJECT_TM_BUSY = 0x00000400; // the object transform is being built
constexpr DWORD NODE_AFLAG_OFFSET_HELD = 0x00001000;    // a NodeTMRestore is in the open hold
constexpr DWORD NODE_AFLAG_RESCALED = 0x10000000;       // RescaleWorldUnits' visited mark

// Reference indices.
enum NodeRef {
    NODE_REF_TM = 0,
    NODE_REF_OBJECT = 1,
    NODE_REF_PROPERTY = 2, // kept in the property list as property 0x10000
    NODE_REF_MATERIAL = 3,
    NODE_REF_VISIBILITY = 4,
    NODE_REF_FLOAT_TRACK = 5,
    NODE_REF_LAYER = 6,
    NODE_REF_ONOFF = 7,
    NODE_NUM_REFS = 8,
};

constexpr int kNodeViewSlots = 4;
constexpr int kAllViewports = 0xFF;

// The manipulators drawn and hit-tested with a node (the node owns
// them), with one enabled bit per manipulator, kept the same length.
struct NodeManipulatorList {
    Tab<ReferenceTarget*>* manipulators = nullptr;
    Tab<ReferenceTarget*>* helpers = nullptr;
    Tab<void*>* interfaces = nullptr;
    INode* owner = nullptr;
    BitArray enabled;
};

class BaseNode : public INode {
  public:
    // ======== node data, construction and naming (NodeData.cpp) ========
    BaseNode();
    explicit BaseNode(const char* name);
    ~BaseNode() override;
    void InitBaseNode();

    BaseInterface* GetInterface(Interface_ID id) override;
    using INode::GetInterface;
    void GetClassName(CStr& name) override;
    Class_ID ClassID() override;
    SClass_ID SuperClassID() override { return NODE_CLASS_ID; }
    void DeleteThis() override;
    // The scene's hierarchy holds a node by link, not by reference: while
    // the node is linked, dropping the last reference to it (a panel that
    // showed it, say) must not delete it.  A node taken out of the
    // hierarchy goes with its last reference (its undo record's).
    void MaybeAutoDelete() override;

    Animatable* SubAnim(int i) override;
    CStr SubAnimName(int i) override;
    BOOL AssignController(Animatable* control, int subAnim) override;
    BOOL CanAssignController(int subAnim) override;
    BOOL CanDeleteSubAnim(int subAnim) override;
    void DeleteSubAnim(int subAnim) override;
    int NumSubs() override { return 7; }
    int SubNumToRefNum(int subNum) override;
    const char* NodeName() override;

    int NumRefs() override { return NODE_NUM_REFS; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;

    INode* AnswerSelf() override { return this; }
    const char* GetNodeName() override;
    void SetNodeNameRaw(const char* name) override;
    void SetNodeName(const char* name);
    const char* GetMergeSourceName() override;
    void ClearMergeSourceName() override;
    void SetMergeSourceName(const char* name) override;
    // Renames a look-at target named after this node (the node's name plus
    // the target suffix) when it serves this node alone.
    void RenameLookatTarget(const char* newName);

    // The IK flags kept in the core's animatable flag word.
    BOOL GetIKTerminator() const { return TestAFlag(NODE_AFLAG_IK_TERMINATOR); }
    void SetIKTerminator(BOOL on) { on ? SetAFlag(NODE_AFLAG_IK_TERMINATOR) : ClearAFlag(NODE_AFLAG_IK_TERMINATOR); }
    BOOL GetIKBindPosition() const { return TestAFlag(NODE_AFLAG_IK_BIND_POS); }
    void SetIKBindPosition(BOOL on) { on ? SetAFlag(NODE_AFLAG_IK_BIND_POS) : ClearAFlag(NODE_AFLAG_IK_BIND_POS); }
    BOOL GetIKBindOrientation() const { return TestAFlag(NODE_AFLAG_IK_BIND_ORIENT); }
    void SetIKBindOrientation(BOOL on)
    {
        on ? SetAFlag(NODE_AFLAG_IK_BIND_ORIENT) : ClearAFlag(NODE_AFLAG_IK_BIND_ORIENT);
    }

    // ======== reference messages and lifetime (NodeMessages.cpp) ========
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;
    RefResult NotifyDependents(Interval changeInt, PartID partID, RefMessage message,
                               SClass_ID superClassFilter = NOTIFY_ALL, BOOL propagate = TRUE,
                               RefTargetHandle target = nullptr) override;
    int SetNodeProperty(DWORD id, void* data);
    void* GetNodeProperty(DWORD id);
    // The superclass of the object the node evaluates to now, 0 without one.
    SClass_ID GetNodeObjectSuperClass();
    // Whether the node's object is now the look-at target object.
    BOOL IsTargetNode();
    // Whether `node` is found up the parent chain (the node itself does not
    // count).
    BOOL HasAncestor(BaseNode* node);
    // Parts of the message table.
    RefResult OnReferenceDeleted(RefTargetHandle target);
    RefResult OnReferenceChanged(RefTargetHandle target, PartID partID, RefMessage message);
    void TellAncestors();
    void TakeHandedDownMaterial(Mtl* mtl);
    void AppendToNodeTab(INodeTab* tab);

    // ======== hierarchy (NodeHierarchy.cpp) ========
    int NumChildren() override { return CountChildren(); }
    int CountChildren() override;
    INode* ChildAt(int i) override;
    void AddChild(BaseNode* child, int index);
    void DetachChild(BaseNode* child);
    void LinkChild(INode* child, BOOL keepPos = FALSE) override;
    void LinkToSceneRoot(TimeValue t, BOOL keepPos = TRUE) override;
    // Links child under parent at the current time, keeping the child's world
    // transform when keepPos is set; refuses (with the link-loop message) a
    // link that would close a loop.  Undoable.
    static void AttachChildNode(BaseNode* parent, BaseNode* child, BOOL keepPos);
    BOOL IsDescendantOf(BaseNode* node);
    BOOL IsDirectChild(BaseNode* node);
    // Swap child `index` with the one before (up) or after (down) it and
    // tell the dependents that the tree below changed; FALSE, changing
    // nothing, when there is no such neighbour.
    BOOL MoveChildUp(int index);
    BOOL MoveChildDown(int index);
    BOOL HasSelectedAncestor();
    BOOL IsSceneRoot() override { return FALSE; }
    void RemoveNode(TimeValue t, BOOL keepChildPosition = TRUE) override;
    void DeleteNodeTree(TimeValue t, BOOL detach, BOOL damage);
    int EnumNodeTree(ITreeEnumProc* proc) override;
    virtual int EnumNodeTreeFlags(ITreeEnumProc* proc, int flags);
    virtual void EvaluateNodeTree(TimeValue t);
    void SaveEnum(void* saveEnum, BOOL isNodeCall) override;
    void InvalidateSubtreeTransforms() override;
    void InvalidateTreeWorldState();
    void NotifyAncestors();
    INode* GetParentOfNode() override { return m_parent; }

    // ======== flag and property accessors, groups (NodeAccessors.cpp) ========
    void SetNodeHidden(BOOL on) override;
    BOOL IsNodeHidden(DWORD categoryFlags = 0, BOOL mode = FALSE) override;
    BOOL IsNodeHiddenByDisplay() override;
    void SetNodeFrozen(BOOL on) override;
    BOOL IsNodeFrozen() override;
    DWORD SetDisplayFlag19(BOOL on) override;
    BOOL GetDisplayFlag19() override;
    DWORD SetSeeThrough(BOOL on) override;
    BOOL GetSeeThrough() override;
    DWORD SetLeftOutOfExtents(BOOL on) override;
    BOOL IsLeftOutOfExtents() override;
    DWORD SetDisplayAsBox(BOOL on) override;
    BOOL GetDisplayAsBox() override;
    DWORD SetAllEdges(BOOL on) override;
    BOOL GetAllEdges() override;
    DWORD SetVertexTicks(BOOL on) override;
    BOOL GetVertexTicks() override;
    DWORD SetBackfaceCull(BOOL on) override;
    BOOL GetBackfaceCull() override;
    DWORD SetRenderFlag9(BOOL on) override;
    BOOL GetRenderFlag9() override;
    DWORD SetRenderFlag10(BOOL on) override;
    BOOL GetRenderFlag10() override;
    DWORD SetRenderFlag23(BOOL on) override;
    BOOL GetRenderFlag23() override;
    DWORD SetRenderFlag24(BOOL on) override;
    BOOL GetRenderFlag24() override;
    DWORD SetApplyAtmospherics(BOOL on) override;
    BOOL GetApplyAtmospherics() override;
    DWORD SetRenderFlag26(BOOL on) override;
    BOOL GetRenderFlag26() override;
    DWORD SetRenderFlag27(BOOL on) override;
    BOOL GetRenderFlag27() override;
    void SetTriStateRenderMode(int mode) override;
    int GetTriStateRenderMode() override;
    DWORD SetRenderFlag15(BOOL on) override;
    BOOL GetRenderFlag15() override;
    DWORD SetPrimaryVisibility(BOOL on) override;
    BOOL GetPrimaryVisibility() override;
    DWORD SetSecondaryVisibility(BOOL on) override;
    BOOL GetSecondaryVisibility() override;
    DWORD SetShowVertexColors(BOOL on) override;
    BOOL GetShowVertexColors() override;
    DWORD SetShadeVertexColors(BOOL on) override;
    BOOL GetShadeVertexColors() override;
    int GetVertexColorType() override;
    void SetVertexColorType(int type) override;
    BOOL IsTrajectoryShown() override;
    void SetTrajectoryShown(BOOL on) override;
    void SetDisplayLinks(BOOL mode) override;
    DWORD SetDisplayFlag26(BOOL on) override;
    BOOL ShowsLinks() override;
    BOOL GetLinkReplacesObject() override;
    void SetNodeLinkReplacesObject(BOOL on);
    DWORD SetRenderFlag19(BOOL on) override;
    BOOL GetRenderFlag19() override;
    DWORD GetWireColour() override;
    void SetWireColour(DWORD rgb) override;
    BOOL IsSelectedNode() override;
    void SetNodeSelectedBit();
    void ClearNodeSelectedBit();
    int GetSubObjectFlag() override;
    void SetSubObjectFlag(int level, int notify);
    BOOL IsLookatTarget() override;
    DWORD SetLookatTarget(BOOL on) override;
    BOOL GetFlagGridBit(int row, int column) override;
    DWORD SetFlagGridBit(int row, int column, BOOL on) override;
    INode* GetLookatTarget() override;
    INode* GetLookatOwner() override;
    BOOL GetLookatTargetTM(TimeValue t, Matrix3& tm);
    Control* GetTransformController() override { return m_tmControl; }
    Control* GetVisibilityController() override { return m_visControl; }
    Control* GetFloatTrackController() override { return m_floatTrack; }
    Control* GetOnOffController() override { return m_onOffTrack; }
    Mtl* GetNodeMaterial() override { return m_material; }
    Object* GetObjectField() override { return m_object; }
    BOOL GetInheritsVisibility() override;
    void SetInheritsVisibility(BOOL on) override;
    DWORD SetRenderFlag22(BOOL on) override;
    BOOL GetRenderFlag22() override;
    INT_PTR GetValueD() override;
    int GetValueE() override;
    BOOL IsActiveGridNode() override;
    void SetIntC(int v) override { m_intC = v; }
    int GetIntC() override { return m_intC; }
    int GetIntF() override { return m_intF; }
    void SetIntF(int v) override { m_intF = v; }
    short GetShortA() override { return static_cast<short>(m_shortA); }
    void SetShortA(short v) override { m_shortA = static_cast<WORD>(v); }
    short GetShortB() override { return m_shortB; }
    void SetShortB(short v) override { m_shortB = v; }
    ULONG GetNodeHandle() override { return m_handle; }
    BOOL IsInGroup() override;
    BOOL IsGroupHeadNode() override;
    BOOL IsInOpenGroup() override;
    BOOL IsOpenGroupHeadNode() override;
    DWORD SetInGroup(BOOL on) override;
    DWORD SetGroupHeadNode(BOOL on) override;
    DWORD SetInOpenGroup(BOOL on) override;
    DWORD SetOpenGroupHeadNode(BOOL on) override;

    // ======== user properties (NodeUserProps.cpp) ========
    void GetUserPropText(CStr& text) override;
    void SetUserPropText(const char* text) override;
    BOOL ReadUserPropString(const char* key, CStr& value) override;
    BOOL ReadUserPropInt(const char* key, int& value) override;
    BOOL ReadUserPropFloat(const char* key, float& value) override;
    BOOL ReadUserPropBool(const char* key, BOOL& value) override;
    void WriteUserPropString(const char* key, const char* value) override;
    void WriteUserPropInt(const char* key, int value) override;
    void WriteUserPropFloat(const char* key, float value) override;
    void WriteUserPropBool(const char* key, BOOL value) override;
    BOOL HasUserProp(const char* key) override;

    // ======== transforms, pipeline, material, tracks (NodeTransforms.cpp) ========
    Matrix3 GetNodeTMCached(TimeValue t) override;
    Matrix3 GetNodeTMCachedValid(TimeValue t, Interval* valid);
    Matrix3 GetNodeTransform(TimeValue t, Interval* valid = nullptr) override;
    void SetNodeTransform(TimeValue t, const Matrix3& tm) override;
    Matrix3 GetObjTransformAfterSpaceWarps(TimeValue t, Interval* valid = nullptr) override;
    Matrix3 GetObjTransformBeforeSpaceWarps(TimeValue t, Interval* valid = nullptr) override;
    Matrix3 GetObjectTransform(TimeValue t, Interval* valid = nullptr) override;
    Matrix3 GetParentTransform(TimeValue t) override;
    const ObjectState& EvalWorldStateAt(TimeValue t, BOOL evalHidden = TRUE) override;
    void SetWorldTransform(TimeValue t, const Matrix3& tm) override;
    void SetLocalTransform(TimeValue t, const Matrix3& tm) override;
    BOOL NeedsUpdateOver(TimeValue t, Interval interval);
    void DamageIfDrawn();
    void InvalidateDisplayState() override;
    void InvalidateWorldState();
    void InvalidateNodeTM() override;
    Interval GetMaterialValidity(TimeValue t);
    Interval GetVisibilityValidity(TimeValue t);
    Object* GetObjectBelowSpaceWarps() override;
    Object* GetWSMDerivedObject() override;
    Object* GetOrCreateWSMDerivedObject() override;
    void SetNodeObjectRef(Object* obj) override;
    int NodeAddModifier(Modifier* mod, ModContext* mc, BOOL single, BOOL transfer, Tab<Object*>* list);
    void NodeAddSpaceWarpModifier(Modifier* mod);
    void SetNodeMaterial(Mtl* mtl) override;
    BOOL IsInScene();
    void SetNodeTMController(Control* control);
    BOOL SetTMControllerRaw(Control* control) override;
    void SetVisibilityController(Control* control) override;
    void SetFloatTrackController(Control* control) override;
    void SetOnOffController(Control* control) override;
    float GetOwnVisibility(TimeValue t) override;
    float GetOwnVisibilityValid(TimeValue t, Interval* valid);
    float GetInheritedVisibility(TimeValue t) override;
    float GetInheritedVisibilityValid(TimeValue t, Interval* valid);
    float GetViewVisibility(TimeValue t) override;
    float GetViewVisibilityIn(TimeValue t, ViewExp* view, Interval* valid);
    void SetVisibilityValue(TimeValue t, float value) override;
    float GetFloatTrackValue(TimeValue t) override;
    void SetFloatTrackValue(TimeValue t, float value) override;
    BOOL GetOnOff(TimeValue t) override;
    void SetOnOff(TimeValue t, BOOL on) override;
    BOOL IsAnimated() override;
    Interval GetTimeRange(DWORD flags) override;
    void MapKeys(TimeMap* map, DWORD flags) override;
    void SetNodeForeground(BOOL on) override; // INode slot: the current time, no keys
    void SetNodeForegroundAt(TimeValue t, BOOL alsoKeys);
    void NotifyNodeDeleted();
    void SetNodeNotifyFlag();
    void MarkHierarchyNotify();

    // Evaluation.  UpdateNodeTM (the INode slot) brings the node transform
    // cache up to date for t: Node combines its controller with the
    // parent's transform, the root answers its own, and a plain BaseNode
    // keeps its cached matrix and calls it valid for all time.
    // GetObjectTMCached answers the object transform (for a Node the node
    // transform with the object offset; for others the node transform);
    // the INode slot GetNodeTMCached answers it too, while
    // GetNodeTMCachedValid always answers the node transform itself.
    // UpdateWorldState brings the world-state cache up to date (Node).
    void UpdateNodeTM(TimeValue t) override;
    virtual Matrix3 GetObjectTMCached(TimeValue t, Interval* valid);
    virtual void UpdateWorldState(TimeValue t, int evalHidden)
    {
        (void)t;
        (void)evalHidden;
    }
    // Whether the modifier-stack collector's list already holds `obj`.
    static BOOL DerivedObjectListContains(Tab<Object*>* list, Object* obj);
    // Brings the node's manipulators up to t.
    void ManipulatorsUpdate(TimeValue t);
    // Appends a manipulator (the node takes it over, its enabled bit
    // clear) and redraws the node; an unselected node comes to the
    // foreground first.  Clearing redraws a node that held any and
    // deletes them all (NodeManipulators.cpp).
    void AddNodeManipulator(ReferenceTarget* manip);
    void ClearNodeManipulators();
    int NumNodeManipulators() const;

    // ======== move, rotate and scale (NodeMoves.cpp) ========
    void Move(TimeValue t, const Matrix3& axisTM, const Point3& v, BOOL localOrigin = FALSE, BOOL affectKids = TRUE,
              int pivotMode = 0, BOOL ignoreLocks = FALSE) override;
    void Rotate(TimeValue t, const Matrix3& axisTM, const Quat& q, BOOL localOrigin = FALSE, BOOL affectKids = TRUE,
                int pivotMode = 0, BOOL ignoreLocks = FALSE) override;
    void RotateAngAxis(TimeValue t, const Matrix3& axisTM, const AngAxis& aa, BOOL localOrigin = FALSE,
                       BOOL affectKids = TRUE, int pivotMode = 0, BOOL ignoreLocks = FALSE) override;
    void Scale(TimeValue t, const Matrix3& axisTM, const Point3& s, BOOL localOrigin = FALSE, BOOL affectKids = TRUE,
               int pivotMode = 0, BOOL ignoreLocks = FALSE) override;

    // ======== bones and IK task settings (NodeBones.cpp, NodeBones.h) ========
    void SetBoneNodeOnOff(BOOL on, TimeValue t) override;
    void SetBoneAutoAlign(BOOL on) override;
    void SetBoneFreezeLen(BOOL on) override;
    void SetBoneScaleType(int type) override;
    void SetBoneAxis(int axis) override;
    void SetBoneAxisFlip(BOOL on) override;
    BOOL GetBoneNodeOnOff() override;
    BOOL GetBoneAutoAlign() override;
    BOOL GetBoneFreezeLen() override;
    int GetBoneScaleType() override;
    int GetBoneAxis() override;
    BOOL GetBoneAxisFlip() override;
    void RealignBoneToChild(TimeValue t) override;
    void ResetBoneStretch(TimeValue t) override;
    Matrix3 GetStretchTM(TimeValue t, Interval* valid = nullptr) override;
    float GetPosTaskWeight() override;
    float GetRotTaskWeight() override;
    void SetPosTaskWeight(float weight) override;
    void SetRotTaskWeight(float weight) override;
    BOOL GetTaskAxisState(int row, int column) override;
    void SetTaskAxisState(int row, int column, BOOL on) override;
    DWORD GetTaskAxisStateBits() override;

    // ======== redraw marks, screen rectangles, boxes (NodeMarks.cpp) ========
    void MarkNodeForRedraw(int mask);
    int NeedsRedraw(int mask) const { return m_redrawBits & mask; }
    void ClearRedrawBits(int mask) { m_redrawBits = static_cast<BYTE>(m_redrawBits & ~mask); }
    void InvalidateNodeRect(TimeValue t, BOOL useStored, int mask);
    Box2 GetStoredViewRect(Viewport* vp);
    void GetNodeScreenRect(TimeValue t, ViewExp* vpt, RECT* rect) override;
    void GetNodeScreenRectIn(TimeValue t, Viewport* vp, RECT* rect);
    void ComputeNodeScreenRect(TimeValue t, Viewport* vp, float box[4]);
    void GetNodeScreenExtent(TimeValue t, Viewport* vp, float box[4]);
    void GetNodeWorldBox(TimeValue t, Box3& box, ViewExp* vpt = nullptr) override;
    void GetNodeLocalBox(TimeValue t, Box3& box, ViewExp* vpt = nullptr) override;
    void GetNodeDeformBox(TimeValue t, Box3& box, ViewExp* vpt = nullptr) override;
    int EvalNodeForDisplay(TimeValue t);

    // ======== display walk, hit testing, snapping, picking (NodeDisplay.cpp) ========
    int NodeHitTest(TimeValue t, ViewExp* vpt, int type, int crossing, int flags, const IPoint2* p) override;
    void NodeSnap(TimeValue t, ViewExp* vpt, void* snapInfo, const IPoint2* p) override;
    // The walks below a node (the root's versions start the scene's walks).
    virtual int DrawSceneTree(TimeValue t, Viewport* vp, int flags);
    int DrawNodeTree(TimeValue t, Viewport* vp, int flags);
    virtual int HitTestNodeTree(TimeValue t, int type, int crossing, int flags, HitRegion* region, Viewport* vp,
                                void* nodeFilter);
    virtual void SnapNodeTree(TimeValue t, Viewport* vp, const IPoint2* p, void* snapInfo);

    // ======== node data ========
    DWORD m_flags = 0;              // flag word A
    DWORD m_flags2 = NODE2_DEFAULT; // flag word B
    int m_reserved[2] = {0, 0};     // kept in the scene file only
    CStr m_name;
    CStr m_mergeSourceName; // empty when a merge kept none
    int m_vertexColorType = 0;
    WORD m_shortA = 0;
    short m_shortB = -1;
    BaseNode* m_parent = nullptr;
    Tab<BaseNode*> m_children;
    // How many children tables list this node (one while the tree is
    // sound; AddChild keeps it): a node no table lists is added without a
    // look through the list.
    int m_listings = 0;
    Matrix3 m_nodeTM;               // node transform cache
    Control* m_tmControl = nullptr; // reference 0
    Interval m_nodeTMValid = NEVER;
    ObjectState m_worldState;
    Interval m_objectValid = NEVER;
    Interval m_worldStateValid = NEVER;
    Object* m_object = nullptr; // reference 1
    RECT m_cachedRect = {0, 0, -1, -1};
    Viewport* m_cachedRectViewport = nullptr;
    BYTE m_redrawBits = 0;
    Box2 m_viewRects[kNodeViewSlots];
    DWORD m_wireColour = 0;
    int m_intC = 0;
    Mtl* m_material = nullptr;    // reference 3
    Material* m_valueD = nullptr; // display material of the last drawing
    int m_valueE = 0;
    // The viewport textures of the maps the material shows, one for each
    // display material (NodeDisplayMaterials.cpp): made at the first
    // shaded drawing that shows the map, dropped when the material changes
    // or is replaced.  Each map is known only by what it was, to compare.
    struct MapTexture {
        Texmap* map = nullptr;
        ViewportTexHandle* handle = nullptr;
    };
    std::vector<MapTexture> m_mapTextures;
    void ForgetMapTextures();
    void* m_trajectoryCache = nullptr;
    Control* m_visControl = nullptr; // reference 4
    Control* m_floatTrack = nullptr; // reference 5
    Control* m_onOffTrack = nullptr; // reference 7
    int m_intF = 0;
    CStr m_userProps;
    SClass_ID m_cachedSuperClass = 0;
    Class_ID m_cachedClass = Class_ID(0xFFFFFFFF, 0xFFFFFFFF);
    ReferenceTarget* m_layer = nullptr; // reference 6
    ULONG m_handle = 0;
    NodeManipulatorList m_manipulators;
};

// The node behind an INode of this program, or null for a foreign node.
inline BaseNode* AsBaseNode(INode* node)
{
    return node ? dynamic_cast<BaseNode*>(node) : nullptr;
}

// The transform-in-progress switch of interactive transforms.
void SetTransformInProgress();
void ClearTransformInProgress();
BOOL IsTransformInProgress();

// While on, nodes swallow reference message 16 (the scene files turn it on
// around a reference swap).
extern BOOL BlockNodeChangeMessages;
