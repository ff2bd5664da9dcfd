// The scene's shape-view tracker: the one object that decides which node
// the shape views show.  It refers to the node selection for its whole life
// (reference 0) and to the node it follows (reference 1).  The choice is
// kept while it is valid; a change of the selection, the loss of the node
// or one of the messages 289 and 290 makes the next request pick again:
//
// - a selected shape (superclass 0x40) is followed whole (mode 0, 293);
// - else the first selected object made of shapes with a selected shape
//   is followed with that shape (mode 1, 294);
// - else a lone selected object made of shapes is followed with no shape
//   chosen (mode 1, index -1), for which GetNode answers null.
//
// CreateShapeViewTracker (scene/SceneServices.h) makes it at start-up and
// registers it with services/ShapeViewTracker.h; DeleteShapeViewTracker
// tells its dependents and deletes it.
#pragma once

#include <services/ShapeViewTracker.h>

// What may reach the tracker from the followed node's object: a shape
// inside it was chosen (288, passed on as 295) or the choice must be made
// again (289, 290).
constexpr RefMessage kRefMsgShapeViewSubShapeMoved = 288;
constexpr RefMessage kRefMsgShapeViewRecheck = 289;
constexpr RefMessage kRefMsgShapeViewRecheckAll = 290;
// What the tracker tells its dependents (services/ShapeViewTracker.h has
// the range the shape views listen to).
constexpr RefMessage kRefMsgShapeViewNodeDeleted = 291;
constexpr RefMessage kRefMsgShapeViewDropped = 292;
constexpr RefMessage kRefMsgShapeViewShapeChosen = 293;
constexpr RefMessage kRefMsgShapeViewSubShapeChosen = 294;
constexpr RefMessage kRefMsgShapeViewSubShapeChanged = 295;

class SceneShapeViewTracker : public ShapeViewTracker {
  public:
    // What the tracker follows: the node's object is a shape, or holds
    // shapes of which one (or none, index -1) is shown.
    enum Mode { kWholeShape = 0, kContainedShape = 1 };

    static constexpr int kSelectionRef = 0;
    static constexpr int kNodeRef = 1;

    // Refers to the scene selection (when there is one).
    SceneShapeViewTracker();
    ~SceneShapeViewTracker() override;
    SceneShapeViewTracker(const SceneShapeViewTracker&) = delete;
    SceneShapeViewTracker& operator=(const SceneShapeViewTracker&) = delete;

    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }

    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;

    INode* ShapeViewTrackerGetNode() override;
    Matrix3 ShapeViewTrackerGetSplineTM(TimeValue t) override;

    // Follows `node` (null: none); for the node already followed only the
    // index changes.
    void ShapeViewTrackerSetNode(INode* node, int mode, int index);
    void ShapeViewTrackerDropNode();
    // Picks again unless the choice is still valid.
    void ShapeViewTrackerUpdate();

    INode* FollowedNode() const { return m_node; }
    int FollowedMode() const { return m_mode; }
    int FollowedIndex() const { return m_index; }
    bool IsChoiceValid() const { return m_valid; }

  private:
    // Step 2 of an update: whether the followed node still stands.
    bool KeepFollowedNode();
    void ChooseFromSelection();
    void Tell(RefMessage message);

    INode* m_node = nullptr;
    int m_mode = kWholeShape;
    int m_index = -1;
    bool m_valid = false;
    ReferenceTarget* m_selection = nullptr;
};
