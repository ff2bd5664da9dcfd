// The one object shape views follow.  It watches the node selection, picks
// the shape (or the shape inside an object made of shapes) a shape view
// shows, and tells its dependents when that choice may have changed.  The
// scene model makes it and registers it here; the viewports' shape holders
// refer to it.  Without one, a shape view follows no shape.
#pragma once

#include <orvane/Reference.h>

#include <tessal/Matrix3.h>

class INode;

// What the tracker tells its dependents: the followed node was dropped
// (291, 292), a shape (293) or a shape inside an object (294) was chosen,
// the chosen sub-shape moved (295).
constexpr RefMessage kRefMsgShapeViewFirst = 291;
constexpr RefMessage kRefMsgShapeViewLastDrop = 294;
constexpr RefMessage kRefMsgShapeViewLast = 295;

class ShapeViewTracker : public ReferenceTarget {
  public:
    // A tracker belongs to whoever made and registered it, and is deleted
    // by its maker only: the last shape view letting go of it must not
    // delete it while it is still registered (or a member of something).
    void MaybeAutoDelete() override {}

    // Brings the choice up to date and answers the followed node; null
    // when it follows none, or when it follows an object of shapes of
    // which none is chosen.
    virtual INode* ShapeViewTrackerGetNode() = 0;
    // The transform of the chosen shape inside the followed object at the
    // time; identity when the node is a shape itself or none is followed.
    virtual Matrix3 ShapeViewTrackerGetSplineTM(TimeValue t) = 0;
};

// The registered tracker, null until one is set (and after it is unset).
void SetShapeViewTracker(ShapeViewTracker* tracker);
ShapeViewTracker* GetShapeViewTracker();
