// One active viewport for tests and benchmarks of the cursor readout: its
// window is `window` (set by the user), `side` pixels square, and its
// construction plane answers the pixel (x, y) as the point (x, y, 0) times
// `unitsPerPixel`, with the identity as the plane's transform.  It is the
// layout's only viewport.  Installed as the viewport and file services
// while it lives.
#pragma once

#include <services/neutral/NeutralFileServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <tessal/Matrix3.h>

class PlaneViewServices : public NeutralViewportServices, public NeutralFileServices {
  public:
    PlaneViewServices(int side, float unitsPerPixel) : m_unitsPerPixel(unitsPerPixel)
    {
        view.width = side;
        view.height = side;
        InstallViewportServices(this);
        InstallFileServices(this);
    }
    ~PlaneViewServices() override
    {
        InstallFileServices(nullptr);
        InstallViewportServices(nullptr);
    }
    PlaneViewServices(const PlaneViewServices&) = delete;
    PlaneViewServices& operator=(const PlaneViewServices&) = delete;

    int GetNumViewports() override { return 1; }
    Viewport* GetLayoutViewport(int index) override { return index == 0 ? &view : nullptr; }
    int GetActiveViewportIndex() override { return 0; }
    HWND GetViewportWindow(int) override { return window; }
    Viewport* GetActiveViewport() override { return &view; }
    void GetPointOnConstructionPlane(Viewport*, const IPoint2& at, Point3* out) override
    {
        *out = Point3(static_cast<float>(at.x) * m_unitsPerPixel, static_cast<float>(at.y) * m_unitsPerPixel, 0.0f);
    }
    void GetActiveConstructionTM(Matrix3& out) override { out.IdentityMatrix(); }

    Viewport view;
    HWND window = nullptr;

  private:
    float m_unitsPerPixel;
};
