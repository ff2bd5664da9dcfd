// A view as a renderer sees it: the screen it fills, where the world lies
// in it and how it projects.  Objects whose render mesh depends on the
// view (particles facing it) read it in IRenderMeshSource (ToolInterfaces.h); whoever
// asks for such a mesh builds one.
#pragma once

#include <tessal/Matrix3.h>
#include <tessal/Point2.h>
#include <tessal/Point3.h>

#include <windows.h>

class RenderView {
  public:
    // The screen point, in pixels from the top left, of a point in view
    // space.
    virtual Point2 ViewToScreen(Point3 p) = 0;

    float screenW = 0.0f;
    float screenH = 0.0f;
    Matrix3 worldToView;
    BOOL orthographic = FALSE;
    // The field of view in radians, or the orthographic zoom.
    float fov = 0.0f;
    // Width over height.
    float aspect = 1.0f;

  protected:
    ~RenderView() = default;
};
