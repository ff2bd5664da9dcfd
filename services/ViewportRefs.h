// The four holders through which a viewport looks through a node: a camera,
// a spot light, a grid or a shape.  Each is a reference maker that refers
// to the node it follows, so it hears when the node changes or is deleted;
// it knows its viewport and keeps the node it took and, for the camera and
// the spot, the time range over which the view taken from the node holds.
// What a holder does on a message is the viewport set's (ViewRefChanged);
// the holder itself only forgets a deleted node, so nothing dangles while
// no set answers.  The shape holder's reference 0 is the shape-view
// tracker, reference 1 the shape node.
#pragma once

#include <orvane/Interval.h>
#include <orvane/Reference.h>

class INode;
class Viewport;

// The kinds of holder, also the second half of their class ids (0, kind).
enum ViewRefKind { kViewRefCamera = 1, kViewRefSpot = 2, kViewRefGrid = 3, kViewRefShape = 4 };

// The holders' superclass id (-255).
constexpr SClass_ID kViewRefSuperClassID = static_cast<SClass_ID>(-255);

class ViewportRefHolder : public ReferenceMaker {
  public:
    ViewportRefHolder(Viewport* viewport, ViewRefKind kind);
    // Deletes the references the holder still holds.
    ~ViewportRefHolder() override;
    ViewportRefHolder(const ViewportRefHolder&) = delete;
    ViewportRefHolder& operator=(const ViewportRefHolder&) = delete;

    Viewport* GetViewport() const { return m_viewport; }
    void SetViewport(Viewport* viewport) { m_viewport = viewport; }
    ViewRefKind GetKind() const { return m_kind; }
    // The node the view looks through; null when none.
    INode* GetNode() const { return m_node; }
    void SetNode(INode* node) { m_node = node; }
    // The reference slot that holds the node (1 for the shape holder).
    int NodeSlot() const { return m_kind == kViewRefShape ? 1 : 0; }

    SClass_ID SuperClassID() override { return kViewRefSuperClassID; }
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override;
    void DeleteThis() override {}

    int NumRefs() override { return m_kind == kViewRefShape ? 2 : 1; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    // Passes the message to the viewport set; a deleted node is then
    // forgotten.
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;
    // A holder only watches its node.
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }

    // The time range over which the view taken from the node holds.
    Interval validity = NEVER;

  private:
    Viewport* m_viewport;
    ViewRefKind m_kind;
    INode* m_node = nullptr;
    RefTargetHandle m_refs[2] = {nullptr, nullptr};
};

class CameraRef : public ViewportRefHolder {
  public:
    explicit CameraRef(Viewport* viewport) : ViewportRefHolder(viewport, kViewRefCamera) {}
    // True while the view takes its clip planes from the camera's manual
    // clipping.
    bool UsesManualClipping() const { return GetNode() && manualClip; }
    float GetManualHither() const { return hither; }
    float GetManualYon() const { return yon; }

    int manualClip = 0;
    float hither = 0.0f;
    float yon = 0.0f;
};

class SpotRef : public ViewportRefHolder {
  public:
    explicit SpotRef(Viewport* viewport) : ViewportRefHolder(viewport, kViewRefSpot) {}
};

class GridViewRef : public ViewportRefHolder {
  public:
    explicit GridViewRef(Viewport* viewport) : ViewportRefHolder(viewport, kViewRefGrid) {}
};

class ShapeViewRef : public ViewportRefHolder {
  public:
    explicit ShapeViewRef(Viewport* viewport) : ViewportRefHolder(viewport, kViewRefShape) {}
};
