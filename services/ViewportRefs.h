// The four holders through which a viewport looks through a node: a camera,
// a spot light, a grid or a shape.  Each knows its viewport.  They hold no
// node yet: binding a node to a view, and the camera's manual clipping, come
// with the node views; until then a holder is empty and answers so.
#pragma once

class INode;
class Viewport;

class ViewportRefHolder {
  public:
    explicit ViewportRefHolder(Viewport* viewport) : m_viewport(viewport) {}
    ViewportRefHolder(const ViewportRefHolder&) = delete;
    ViewportRefHolder& operator=(const ViewportRefHolder&) = delete;
    virtual ~ViewportRefHolder() = default;

    Viewport* GetViewport() const { return m_viewport; }
    // The node the view looks through: none until nodes can be bound.
    INode* GetNode() const { return nullptr; }

  private:
    Viewport* m_viewport;
};

class CameraRef : public ViewportRefHolder {
  public:
    using ViewportRefHolder::ViewportRefHolder;
    // True while the view takes its clip planes from the camera's manual
    // clipping: never while no camera is bound.
    bool UsesManualClipping() const { return false; }
    float GetManualHither() const { return 0.0f; }
    float GetManualYon() const { return 0.0f; }
};

class SpotRef : public ViewportRefHolder {
  public:
    using ViewportRefHolder::ViewportRefHolder;
};

class GridViewRef : public ViewportRefHolder {
  public:
    using ViewportRefHolder::ViewportRefHolder;
};

class ShapeViewRef : public ViewportRefHolder {
  public:
    using ViewportRefHolder::ViewportRefHolder;
};
