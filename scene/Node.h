// The node of every ordinary scene object: BaseNode plus the object offset
// (the placement of the object relative to the node's pivot), the cached
// object transform and the node's viewport display materials.
#pragma once

#include <scene/BaseNode.h>

#include <tessal/Point3.h>
#include <tessal/Quat.h>

// The object of the world state of a node that is hidden or whose links
// replace its object: an empty triangle mesh object flagged OBJECT_LOCKED,
// made once and shared.  Compare against it to tell such a state apart.
Object* GetNullNodeObject();

class Node : public BaseNode {
  public:
    // ======== construction and evaluation (Node.cpp) ========
    Node();
    // Releases the display materials; BaseNode's destructor does the rest.
    ~Node() override;
    // Gives the node a default transform controller, the identity object
    // transform and offset and, when keepHandle is 0, a fresh handle from
    // the scene's counter (loading keeps the handle read from the file).
    void NodeInitTransform(BOOL keepHandle);

    // The object offset.  Each setter puts one NodeTMRestore per hold and
    // invalidates the node transform (and with it the display state).
    void SetObjOffsetPos(const Point3& position) override;
    Point3 GetObjOffsetPos() override { return objectOffsetPosition; }
    void SetObjOffsetRot(const Quat& rotation) override;
    Quat GetObjOffsetRot() override { return objectOffsetRotation; }
    void SetObjOffsetScale(const ScaleValue& scale) override;
    ScaleValue GetObjOffsetScale() override { return objectOffsetScale; }
    // The 14 floats of the object offset as one block: position (3),
    // rotation (4), scale factors (3), scale axes (4).
    static constexpr int kOffsetFloats = 14;
    static void InitObjectOffsetRecord(float block[kOffsetFloats]);
    void GetObjectOffsetBlock(float block[kOffsetFloats]) const;
    void SetObjectOffsetBlock(const float block[kOffsetFloats]);
    // Puts a NodeTMRestore holding the current offset, once per hold.
    void HoldObjectOffset();
    // The offset as a matrix: its scale about its axes, then its rotation,
    // then its position.
    Matrix3 ObjectOffsetTM() const;

    // ======== pivot tools (NodePivots.cpp) ========
    // objectMode 0 moves or turns the pivot and keeps the object; else the
    // object moves or turns and the pivot stays.  AlignToParent and
    // AlignToWorld turn node and object (children per the affect-children
    // switch); ResetPivot and ResetTransform keep object and children in
    // place.  The caller opens the hold.
    void CenterPivot(TimeValue t, BOOL objectMode) override;
    void AlignPivot(TimeValue t, BOOL objectMode) override;
    void WorldAlignPivot(TimeValue t, BOOL objectMode) override;
    void AlignToParent(TimeValue t) override;
    void AlignToWorld(TimeValue t) override;
    // Does nothing when the transform controller refuses a reset.
    void ResetTransform(TimeValue t, BOOL keepRotation) override;
    void ResetPivot(TimeValue t) override;

    // Brings the node transform and the object transform up to date for t.
    void UpdateTMCaches(TimeValue t);
    void UpdateNodeTM(TimeValue t) override { UpdateTMCaches(t); }
    Matrix3 GetObjectTMCached(TimeValue t, Interval* valid) override;
    // Brings the world-state cache up to date for t.  Unless evalHidden is
    // set, a hidden node (or one whose links replace its object) evaluates
    // to NullNodeObject.
    void UpdateWorldState(TimeValue t, int evalHidden) override;
    void EvalNodeWorldState(TimeValue t) override { UpdateWorldState(t, TRUE); }
    // Scales the offset position and every reference but the three tracks,
    // each once (the visited mark is cleared by the caller).
    void RescaleWorldUnits(float factor) override;
    // Interactive transforms: hand the time to the transform controller
    // (restore the value, then redraw; or commit it).  Without a
    // controller nothing happens.
    void ForwardToTMControllerAndInvalidate(TimeValue t);
    void ForwardToTMController(TimeValue t);
    void UpdateObjectOffsetTM(TimeValue t) override { ForwardToTMController(t); }
    // The interface slot takes no time: the current one stands for it.
    void InvalidateWorldStateCache() override;

    // ======== display (NodeDisplayMaterials.cpp) ========
    // Draws the node in a viewport: its object with the chosen display
    // material, brackets, links, bone, manipulators and trajectory.
    // Answers 0 (the walk goes on).
    int NodeDisplay(TimeValue t, ViewExp* vpt, int flags) override;
    // Makes `count` default display materials (none for 0) when the count
    // differs from displayMaterialCount; the old array goes.
    void ResizeDisplayMaterials(int count);

    // ======== cloning (NodeClone.cpp) ========
    // The three steps every cloning tool takes: each original makes a bare
    // clone (new handle, no parent, the original's name, the original's
    // tracks shared or copied as the controllers allow); each clone then
    // takes its object by clone type (0 copy, 1 instance, 2 reference: a
    // new derived object over the shared object); once all exist, each
    // clone's references to things cloned in the same operation are
    // pointed at their copies.  `remap` is the operation's directory.
    virtual Node* CloneNode(int shareController, RemapDir& remap);
    virtual void ApplyCloneType(int cloneType, int keepShared, int uniqueController, RemapDir& remap,
                                int onTopOfObject);
    virtual void RemapNodeRefs(RemapDir& remap);

    // ======== scene-file chunks (NodeChunks.cpp) ========
    // The node's own chunks: everything but its references.  Save answers
    // IO_ERROR once any write failed.  Load reads what the file holds,
    // repairs what is damaged (logged), hangs the node under its parent or
    // the load root, and leaves the rest to two post-load callbacks; it
    // answers IO_OK.
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;

    // ======== node data ========
    Point3 objectOffsetPosition = Point3(0.0f, 0.0f, 0.0f);
    Quat objectOffsetRotation;
    ScaleValue objectOffsetScale;
    Matrix3 objectTM;
    Material* displayMaterials = nullptr; // owned, allocated with new[]
    int displayMaterialCount = 0;
};
