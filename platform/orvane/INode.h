// The node as plug-ins see it.  The program's BaseNode, Node and RootNode
// implement it.  Plug-ins reach a node's operations by position: first the
// base part (Animatable, ReferenceMaker, ReferenceTarget, in the core's own
// order), then the INode operations below in their fixed order.  Every
// operation has a safe default (0, false, nothing, identity; 1.0 for the
// float-track value and the two bone task weights, -1 for the second tag,
// the inherited visibility for the view visibility), so a minimal node that
// implements a few operations is still safe to call.
#pragma once

#include <orvane/AppServices.h>
#include <orvane/Object.h>

#include <baskel/CStr.h>
#include <tessal/Matrix3.h>
#include <tessal/Quat.h>

class Control;
class Mtl;
class ViewExp;

// The interface id of the node's scripting interface.
const Interface_ID NODE_FP_INTERFACE_ID(0x67b113ca, 0x34204b2b);

class ORVANE_API INode : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return NODE_CLASS_ID; }

    // self and name
    virtual INode* AnswerSelf() { return this; }
    virtual const char* GetNodeName() { return ""; }
    virtual void SetNodeNameRaw(const char*) {}

    // transforms
    virtual Matrix3 GetNodeTransform(TimeValue, Interval* = nullptr) { return Matrix3(); }
    virtual void SetNodeTransform(TimeValue, const Matrix3&) {}
    virtual void InvalidateSubtreeTransforms() {}
    virtual void InvalidateNodeTM() {}
    virtual void InvalidateDisplayState() {}
    virtual Matrix3 GetObjTransformAfterSpaceWarps(TimeValue, Interval* = nullptr) { return Matrix3(); }
    virtual Matrix3 GetObjTransformBeforeSpaceWarps(TimeValue, Interval* = nullptr) { return Matrix3(); }
    virtual Matrix3 GetObjectTransform(TimeValue, Interval* = nullptr) { return Matrix3(); }
    virtual const ObjectState& EvalWorldStateAt(TimeValue, BOOL = TRUE) { return NoObjectState(); }

    // hierarchy
    virtual INode* GetParentOfNode() { return nullptr; }
    virtual void LinkChild(INode*, BOOL = FALSE) {}
    virtual void LinkToSceneRoot(TimeValue, BOOL = TRUE) {}
    virtual int CountChildren() { return 0; }
    virtual INode* ChildAt(int) { return nullptr; }
    virtual void RemoveNode(TimeValue, BOOL = TRUE) {}

    // hide and freeze
    virtual void SetNodeHidden(BOOL) {}
    virtual BOOL IsNodeHidden(DWORD = 0, BOOL = FALSE) { return FALSE; }
    virtual BOOL IsNodeHiddenByDisplay() { return FALSE; }
    virtual void SetNodeFrozen(BOOL) {}
    virtual BOOL IsNodeFrozen() { return FALSE; }

    // display bits of flag word A; like every plain bit setter of flag
    // word A or B, each setter answers the node's new word
    virtual DWORD SetDisplayFlag19(BOOL) { return 0; }
    virtual BOOL GetDisplayFlag19() { return FALSE; }
    virtual DWORD SetSeeThrough(BOOL) { return 0; }
    virtual BOOL GetSeeThrough() { return FALSE; }
    virtual DWORD SetLeftOutOfExtents(BOOL) { return 0; }
    virtual BOOL IsLeftOutOfExtents() { return FALSE; }
    virtual DWORD SetDisplayAsBox(BOOL) { return 0; }
    virtual BOOL GetDisplayAsBox() { return FALSE; }
    virtual DWORD SetAllEdges(BOOL) { return 0; }
    virtual BOOL GetAllEdges() { return FALSE; }
    virtual DWORD SetVertexTicks(BOOL) { return 0; }
    virtual BOOL GetVertexTicks() { return FALSE; }
    virtual DWORD SetBackfaceCull(BOOL) { return 0; }
    virtual BOOL GetBackfaceCull() { return FALSE; }

    // render bits of flag word B
    virtual DWORD SetRenderFlag9(BOOL) { return 0; }
    virtual BOOL GetRenderFlag9() { return FALSE; }
    virtual DWORD SetRenderFlag10(BOOL) { return 0; }
    virtual BOOL GetRenderFlag10() { return FALSE; }
    virtual DWORD SetRenderFlag23(BOOL) { return 0; }
    virtual BOOL GetRenderFlag23() { return FALSE; }
    virtual DWORD SetRenderFlag24(BOOL) { return 0; }
    virtual BOOL GetRenderFlag24() { return FALSE; }
    virtual DWORD SetApplyAtmospherics(BOOL) { return 0; }
    virtual BOOL GetApplyAtmospherics() { return FALSE; }
    virtual DWORD SetRenderFlag26(BOOL) { return 0; }
    virtual BOOL GetRenderFlag26() { return FALSE; }
    virtual DWORD SetRenderFlag27(BOOL) { return 0; }
    virtual BOOL GetRenderFlag27() { return FALSE; }
    virtual void SetTriStateRenderMode(int) {}
    virtual int GetTriStateRenderMode() { return 0; }

    // tracks
    virtual float GetFloatTrackValue(TimeValue) { return 1.0f; }
    virtual void SetFloatTrackValue(TimeValue, float) {}
    virtual void SetFloatTrackController(Control*) {}
    virtual Control* GetFloatTrackController() { return nullptr; }
    virtual BOOL GetOnOff(TimeValue) { return FALSE; }
    virtual void SetOnOff(TimeValue, BOOL) {}
    virtual Control* GetOnOffController() { return nullptr; }
    virtual void SetOnOffController(Control*) {}

    // more render bits
    virtual DWORD SetRenderFlag15(BOOL) { return 0; }
    virtual BOOL GetRenderFlag15() { return FALSE; }
    virtual DWORD SetPrimaryVisibility(BOOL) { return 0; }
    virtual BOOL GetPrimaryVisibility() { return FALSE; }
    virtual DWORD SetSecondaryVisibility(BOOL) { return 0; }
    virtual BOOL GetSecondaryVisibility() { return FALSE; }
    virtual DWORD SetShowVertexColors(BOOL) { return 0; }
    virtual BOOL GetShowVertexColors() { return FALSE; }
    virtual DWORD SetShadeVertexColors(BOOL) { return 0; }
    virtual BOOL GetShadeVertexColors() { return FALSE; }
    virtual int GetVertexColorType() { return 0; }
    virtual void SetVertexColorType(int) {}

    // trajectory and links
    virtual BOOL IsTrajectoryShown() { return FALSE; }
    virtual void SetTrajectoryShown(BOOL) {}
    virtual void SetDisplayLinks(BOOL) {}
    virtual DWORD SetDisplayFlag26(BOOL) { return 0; }
    virtual BOOL ShowsLinks() { return FALSE; }
    virtual BOOL GetLinkReplacesObject() { return FALSE; }
    virtual DWORD SetRenderFlag19(BOOL) { return 0; }
    virtual BOOL GetRenderFlag19() { return FALSE; }

    // colour, root, selection, targets
    virtual DWORD GetWireColour() { return 0; }
    virtual void SetWireColour(DWORD) {}
    virtual BOOL IsSceneRoot() { return FALSE; }
    virtual BOOL IsSelectedNode() { return FALSE; }
    virtual int GetSubObjectFlag() { return 0; }
    virtual BOOL IsLookatTarget() { return FALSE; }
    virtual DWORD SetLookatTarget(BOOL) { return 0; }
    // The 3 x 3 lock grid: row = kind (move, rotate, scale), column = axis.
    // The setter answers the node's new flag word.
    virtual BOOL GetFlagGridBit(int, int) { return FALSE; }
    virtual DWORD SetFlagGridBit(int, int, BOOL) { return 0; }
    virtual INode* GetLookatTarget() { return nullptr; }
    virtual INode* GetLookatOwner() { return nullptr; }
    virtual Matrix3 GetParentTransform(TimeValue) { return Matrix3(); }
    virtual Matrix3 GetLookatTargetTM(TimeValue) { return Matrix3(); }

    // references
    virtual Object* GetObjectBelowSpaceWarps() { return nullptr; }
    virtual void SetNodeObjectRef(Object*) {}
    virtual Object* GetObjectField() { return nullptr; }
    virtual Control* GetTransformController() { return nullptr; }
    virtual BOOL SetTMControllerRaw(Control*) { return FALSE; }
    virtual Control* GetVisibilityController() { return nullptr; }
    virtual void SetVisibilityController(Control*) {}

    // visibility
    virtual float GetViewVisibility(TimeValue t) { return GetInheritedVisibility(t); }
    virtual float GetInheritedVisibility(TimeValue) { return 0.0f; }
    virtual void SetVisibilityValue(TimeValue, float) {}
    virtual float GetOwnVisibility(TimeValue) { return 0.0f; }
    virtual BOOL GetInheritsVisibility() { return FALSE; }
    virtual void SetInheritsVisibility(BOOL) {}
    virtual DWORD SetRenderFlag22(BOOL) { return 0; }
    virtual BOOL GetRenderFlag22() { return FALSE; }

    // material and plain values
    virtual Mtl* GetNodeMaterial() { return nullptr; }
    virtual void SetNodeMaterial(Mtl*) {}
    // The display material of the node's last drawing (a pointer).
    virtual INT_PTR GetValueD() { return 0; }
    virtual int GetValueE() { return 0; }

    // object offset (left to subclasses)
    virtual void SetObjOffsetPos(const Point3&) {}
    virtual Point3 GetObjOffsetPos() { return Point3(0.0f, 0.0f, 0.0f); }
    virtual void SetObjOffsetRot(const Quat&) {}
    virtual Quat GetObjOffsetRot() { return Quat(); }
    virtual void SetObjOffsetScale(const ScaleValue&) {}
    virtual ScaleValue GetObjOffsetScale() { return ScaleValue(); }

    // foreground, grid, ints, user properties
    virtual void SetNodeForeground(BOOL) {}
    virtual BOOL IsActiveGridNode() { return FALSE; }
    virtual void SetIntC(int) {}
    virtual int GetIntC() { return 0; }
    virtual int GetIntF() { return 0; }
    virtual void SetIntF(int) {}
    virtual void GetUserPropText(CStr&) {}
    virtual void SetUserPropText(const char*) {}
    virtual BOOL ReadUserPropString(const char*, CStr&) { return FALSE; }
    virtual BOOL ReadUserPropInt(const char*, int&) { return FALSE; }
    virtual BOOL ReadUserPropFloat(const char*, float&) { return FALSE; }
    virtual BOOL ReadUserPropBool(const char*, BOOL&) { return FALSE; }
    virtual void WriteUserPropString(const char*, const char*) {}
    virtual void WriteUserPropInt(const char*, int) {}
    virtual void WriteUserPropFloat(const char*, float) {}
    virtual void WriteUserPropBool(const char*, BOOL) {}
    virtual BOOL HasUserProp(const char*) { return FALSE; }

    // tags and handle
    virtual short GetShortA() { return 0; }
    virtual void SetShortA(short) {}
    virtual short GetShortB() { return -1; }
    virtual void SetShortB(short) {}
    virtual ULONG GetNodeHandle() { return 0; }

    // move, rotate and scale (left to subclasses)
    virtual void Move(TimeValue, const Matrix3&, const Point3&, BOOL = FALSE, BOOL = TRUE, int = 0, BOOL = FALSE) {}
    virtual void Rotate(TimeValue, const Matrix3&, const Quat&, BOOL = FALSE, BOOL = TRUE, int = 0, BOOL = FALSE) {}
    virtual void RotateAngAxis(TimeValue, const Matrix3&, const AngAxis&, BOOL = FALSE, BOOL = TRUE, int = 0,
                               BOOL = FALSE)
    {
    }
    virtual void Scale(TimeValue, const Matrix3&, const Point3&, BOOL = FALSE, BOOL = TRUE, int = 0, BOOL = FALSE) {}

    // groups
    virtual BOOL IsInGroup() { return FALSE; }
    virtual BOOL IsGroupHeadNode() { return FALSE; }
    virtual BOOL IsInOpenGroup() { return FALSE; }
    virtual BOOL IsOpenGroupHeadNode() { return FALSE; }
    virtual DWORD SetInGroup(BOOL) { return 0; }
    virtual DWORD SetGroupHeadNode(BOOL) { return 0; }
    virtual DWORD SetInOpenGroup(BOOL) { return 0; }
    virtual DWORD SetOpenGroupHeadNode(BOOL) { return 0; }

    // bone task weights
    virtual float GetPosTaskWeight() { return 1.0f; }
    virtual float GetRotTaskWeight() { return 1.0f; }
    virtual void SetPosTaskWeight(float) {}
    virtual void SetRotTaskWeight(float) {}
    virtual BOOL GetTaskAxisState(int, int) { return FALSE; }
    virtual void SetTaskAxisState(int, int, BOOL) {}
    virtual DWORD GetTaskAxisStateBits() { return 0; }

    // space-warp derived object
    virtual Object* GetOrCreateWSMDerivedObject() { return nullptr; }
    virtual Object* GetWSMDerivedObject() { return nullptr; }

    // xref scene entries
    virtual const char* GetXRefFileName(int) { return ""; }
    virtual int GetXRefFileCount() { return 0; }
    virtual BOOL SetXRefFileName(int, const char*, BOOL) { return FALSE; }
    virtual INode* GetXRefTree(int) { return nullptr; }
    virtual INode* GetXRefParent(int) { return nullptr; }
    virtual void SetXRefParent(int, INode*) {}
    virtual DWORD GetXRefFlags(int) { return 0; }
    virtual void SetXRefFlags(int, DWORD, BOOL) {}
    virtual BOOL AddNewXRefFile(const char*, BOOL) { return FALSE; }
    virtual BOOL DeleteXRefFile(int) { return FALSE; }
    virtual BOOL BindXRefFile(int) { return FALSE; }
    virtual void DeleteAllXRefs() {}
    virtual BOOL ReloadXRef(int) { return FALSE; }
    virtual void FlagXrefChanged(int) {}
    virtual BOOL UpdateChangedXRefs(BOOL) { return FALSE; }
    virtual const char* GetXRefProxyName(int) { return ""; }
    virtual void SetXRefProxy(int, BOOL) {}

    // bones
    virtual void SetBoneNodeOnOff(BOOL, TimeValue) {}
    virtual void SetBoneAutoAlign(BOOL) {}
    virtual void SetBoneFreezeLen(BOOL) {}
    virtual void SetBoneScaleType(int) {}
    virtual void SetBoneAxis(int) {}
    virtual void SetBoneAxisFlip(BOOL) {}
    virtual BOOL GetBoneNodeOnOff() { return FALSE; }
    virtual BOOL GetBoneAutoAlign() { return FALSE; }
    virtual BOOL GetBoneFreezeLen() { return FALSE; }
    virtual int GetBoneScaleType() { return 0; }
    virtual int GetBoneAxis() { return 0; }
    virtual BOOL GetBoneAxisFlip() { return FALSE; }
    virtual void RealignBoneToChild(TimeValue) {}
    virtual void ResetBoneStretch(TimeValue) {}
    virtual Matrix3 GetStretchTM(TimeValue, Interval* = nullptr) { return Matrix3(); }
    virtual BOOL IsBoneShowing() { return FALSE; }

    // drawing and picking
    virtual int NodeDisplay(TimeValue, ViewExp*, int) { return 0; }
    virtual int NodeDisplayTrajectory(TimeValue, ViewExp*, int) { return 0; }
    virtual int NodeHitTest(TimeValue, ViewExp*, int, int, int, const IPoint2*) { return 0; }
    virtual void NodeSnap(TimeValue, ViewExp*, void*, const IPoint2*) {}
    virtual void UpdateNodeTM(TimeValue) {}

    // pivot and resets (left to subclasses)
    virtual void CenterPivot(TimeValue, BOOL) {}
    virtual void AlignPivot(TimeValue, BOOL) {}
    virtual void WorldAlignPivot(TimeValue, BOOL) {}
    virtual void AlignToParent(TimeValue) {}
    virtual void AlignToWorld(TimeValue) {}
    virtual void ResetTransform(TimeValue, BOOL) {}
    virtual void ResetPivot(TimeValue) {}

    // caches and walks
    virtual Matrix3 GetNodeTMCached(TimeValue) { return Matrix3(); }
    virtual int EnumNodeTree(ITreeEnumProc*) { return 0; }

    // copies and world-state evaluation (left to subclasses)
    virtual void CopyNodeProperties(INode*) {}
    virtual void CopyNodeTracks(INode*) {}
    virtual void CopyNodeOffset(INode*) {}
    virtual void EvalNodeWorldState(TimeValue) {}

    // setting transforms
    virtual void SetWorldTransform(TimeValue, const Matrix3&) {}
    virtual void SetLocalTransform(TimeValue, const Matrix3&) {}

    // left to subclasses
    virtual void InvalidateWorldStateCache() {}
    virtual void UpdateObjectOffsetTM(TimeValue) {}

    // rectangles and boxes
    virtual void GetNodeScreenRect(TimeValue, ViewExp*, RECT*) {}
    virtual void DumpNodeState() {}
    virtual void GetNodeWorldBox(TimeValue, Box3&, ViewExp* = nullptr) {}
    virtual void GetNodeLocalBox(TimeValue, Box3&, ViewExp* = nullptr) {}
    virtual void GetNodeDeformBox(TimeValue, Box3&, ViewExp* = nullptr) {}

    // The name the node had in its source file before a merge renamed it
    // (null when none is kept).  The setter keeps its own copy (a name
    // allocated by a plug-in's runtime is never freed by another); null or
    // an empty name clears it, as the clear does.
    virtual const char* GetMergeSourceName() { return nullptr; }
    virtual void ClearMergeSourceName() {}
    virtual void SetMergeSourceName(const char*) {}

    // The names callers use for some of the operations above (plain
    // forwarders, so they take no position of their own).
    Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr) { return GetNodeTransform(t, valid); }
    void SetNodeTM(TimeValue t, const Matrix3& tm) { SetNodeTransform(t, tm); }
    Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr) { return GetObjectTransform(t, valid); }
    Matrix3 GetObjTMAfterWSM(TimeValue t, Interval* valid = nullptr)
    {
        return GetObjTransformAfterSpaceWarps(t, valid);
    }
    Matrix3 GetObjTMBeforeWSM(TimeValue t, Interval* valid = nullptr)
    {
        return GetObjTransformBeforeSpaceWarps(t, valid);
    }
    const ObjectState& EvalWorldState(TimeValue t, BOOL evalHidden = TRUE) { return EvalWorldStateAt(t, evalHidden); }
    INode* GetParentNode() { return GetParentOfNode(); }
    BOOL IsRootNode() { return IsSceneRoot(); }
    int NumberOfChildren() { return CountChildren(); }
    INode* GetChildNode(int i) { return ChildAt(i); }
    void AttachChild(INode* child, BOOL keepPos = TRUE) { LinkChild(child, keepPos); }
    void Detach(TimeValue t, BOOL keepPos = TRUE) { LinkToSceneRoot(t, keepPos); }
    void Delete(TimeValue t, BOOL keepChildPosition) { RemoveNode(t, keepChildPosition); }
    Object* GetObjectRef() { return GetObjectBelowSpaceWarps(); }
    void SetObjectRef(Object* obj) { SetNodeObjectRef(obj); }
    Control* GetTMController() { return GetTransformController(); }
    INode* GetTarget() { return GetLookatTarget(); }
    BOOL Selected() { return IsSelectedNode(); }
    void GetWorldBoundBox(TimeValue t, Box3& box, ViewExp* vpt = nullptr) { GetNodeWorldBox(t, box, vpt); }
    // The node itself (hit logs resolve the nodes they record through it).
    INode* GetActualINode() { return AnswerSelf(); }

  protected:
    // The answer of EvalWorldStateAt for a node without an object.
    static const ObjectState& NoObjectState();
};
