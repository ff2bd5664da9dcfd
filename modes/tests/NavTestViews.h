// Real viewport records behind the viewport services for the navigation
// tests: the view changes and view undo are the viewport panel's own
// (viewport/), the panel's layout is a table of up to four records with a
// window each, and the redraws, buttons and gizmo answers are recorded or
// set by the test.  Installed as the viewport, scene and mode services
// while it lives.
#pragma once

#include <scene/SceneServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>
#include <services/testing/OrthoViewport.h>
#include <viewport/ViewChanges.h>
#include <viewport/ViewUndo.h>
#include <viewport/ViewZoom.h>

#include <drawsy/testing/RecordingGW.h>
#include <revoka/UndoManager.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace navtest {

// A recording graphics window that answers a window handle.
class WindowedGW : public drawsytest::RecordingGW {
  public:
    HWND getHWnd() override { return window; }
    HWND window = nullptr;
};

// One object answers for three service interfaces, so a test reaches the layout, the recorded
// calls and the playback counter through it. A view's index in `views` is its layout position and
// also fixes its window handle, so entries must not be reordered or removed.
class NavViews : public NeutralViewportServices, public SceneServices, public FixedTimeModeServices {
  public:
    NavViews()
    {
        InstallViewportServices(this);
        InstallSceneServices(this);
        InstallModeServices(this);
    }
    ~NavViews() override
    {
        InstallModeServices(nullptr);
        InstallSceneServices(nullptr);
        InstallViewportServices(nullptr);
        // The records still exist here, as m_owned destroys them after this body; each lets go of
        // its graphics window first.
        for (Viewport* vp : views)
            vp->SetViewportGraphicsWindow(nullptr);
    }
    NavViews(const NavViews&) = delete;
    NavViews& operator=(const NavViews&) = delete;

    // A 400 x 300 top view at zoom 1 (one unit per pixel at 400 wide).
    Viewport& AddTopView(int width = 400, int height = 300)
    {
        Viewport& vp = Add(width, height);
        SetTopOrthoView(vp, width, height);
        vp.zoom = 1.0f;
        // The projection is recomputed after size, orientation and zoom are set; a test that later
        // writes such a field directly has to do the same.
        vp.UpdateViewportProjection();
        return vp;
    }
    // A perspective view 200 units back from the origin.
    Viewport& AddPerspView(int width = 400, int height = 300)
    {
        Viewport& vp = Add(width, height);
        vp.perspective = 1;
        vp.viewType = kViewPerspective;
        vp.focalDist = 200.0f;
        vp.projWords[2] = 0.7853982f;
        Matrix3 tm;
        // The offset matches focalDist, which puts the origin at the focal distance. Change the
        // two together.
        tm.Translate(Point3(0.0f, 0.0f, -200.0f));
        vp.SetViewportTM(tm);
        vp.UpdateViewportProjection();
        return vp;
    }
    // Made-up handles that serve for comparison alone: view 2 answers 0x1002. No real window
    // stands behind them, so they must not be used for window calls that need one.
    HWND WindowOf(int i) const { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1000 + i)); }

    // ---- viewport services ----
    int GetActiveViewportIndex() override { return active; }
    // An `active` outside the table, such as -1, stands for no active view and gives null.
    Viewport* GetActiveViewport() override { return active >= 0 && active < Count() ? views[active] : nullptr; }
    int GetNumViewports() override { return Count(); }
    Viewport* GetLayoutViewport(int i) override { return i >= 0 && i < Count() ? views[i] : nullptr; }
    // Handles are recomputed from the index and not stored in a table. With two views 0x1001 finds
    // 1; with one view it finds nothing and gives -1.
    int FindViewportIndex(HWND window) override
    {
        for (int i = 0; i < Count(); ++i) {
            if (WindowOf(i) == window)
                return i;
        }
        return -1;
    }
    void SetActiveViewportByWindow(HWND window, int) override
    {
        const int i = FindViewportIndex(window);
        // An unknown window leaves the active view as it was.
        if (i >= 0)
            active = i;
    }
    // The leading :: reaches the viewport panel's own function, which this member would otherwise
    // hide; the same holds for the forwarding calls below. The log line follows the real call, and
    // phase 1 with argument 0 reads "undo1 0".
    void RecordViewUndo(Viewport* vp, int phase, int arg) override
    {
        ::RecordViewUndo(*vp, phase, arg);
        log.push_back("undo" + std::to_string(phase) + " " + std::to_string(arg));
    }
    void SetViewportZoom(Viewport* vp, float zoom, BOOL) override { ::SetViewportZoom(*vp, zoom, nullptr); }
    void ZoomViewport(Viewport* vp, float factor) override { ::ZoomViewport(*vp, factor); }
    void ZoomViewportToBox2(Viewport* vp, int left, int top, int right, int bottom, float margin) override
    {
        ::ZoomViewportToBox2(*vp, left, top, right, bottom, margin);
    }
    void ViewportPanBy(Viewport* vp, int dx, int dy) override { ::ViewportPanBy(*vp, dx, dy); }
    void RotateViewByQuat(Viewport* vp, const Quat& q, const Point3& pivot) override
    {
        ::RotateViewByQuat(*vp, q, pivot);
    }
    void SetViewportFocalDistance(Viewport* vp, float d) override { ::SetViewportFocalDistance(*vp, d); }
    void SetViewportFOV(Viewport* vp, float fov) override { ::SetViewportFOV(*vp, fov); }
    void ViewportUndoViewChange(Viewport* vp) override
    {
        // With nothing to undo the call is ignored.
        if (vp->viewUndo->canUndo())
            vp->viewUndo->undo();
    }
    void SetViewControlButtonState(int id, int pressed) override
    {
        log.push_back("button " + std::to_string(id) + " " + std::to_string(pressed));
    }
    void ResetDegradeTimes(Viewport*) override {}
    void CheckBkgEnvironmentChange(Viewport*) override {}
    HCURSOR GetNavigationCursor(int id) override
    {
        log.push_back("cursor " + std::to_string(id));
        return nullptr;
    }
    // A view's count starts at 0 on its first use, so a view that is absent from the map was not
    // invalidated.
    void InvalidateViewport(Viewport* vp, int) override { ++invalidated[vp]; }
    int GetViewControlViewportKind() override { return 0; }
    void EnableArcRotateGizmo(int) override {}
    void SetArcRotateGizmoHighlight(int pair) override { highlight = pair; }
    // Without a test's function each point misses the gizmo, which is answered as -1.
    int HitTestArcRotateGizmo(int x, int y) override { return hitTest ? hitTest(x, y) : -1; }
    HCURSOR GetArcRotateGizmoCursor(int, int) override { return nullptr; }
    // Rewinds the redraw walk. NextViewportToRedraw then hands out the views in layout order and
    // null after the last: with two views, views[0], views[1], null. It stays null until the next
    // start.
    void StartRedrawTimer(int) override { m_next = 0; }
    Viewport* NextViewportToRedraw() override { return m_next < Count() ? views[m_next++] : nullptr; }
    void EndRedrawTimer(int) override {}
    void GetViewportRect(Viewport* vp, RECT* rect) override { *rect = RECT{0, 0, vp->width, vp->height}; }

    // ---- scene services ----
    BOOL EnumSceneNodes(SceneNodeCallback* callback, int flags, int xrefs) override
    {
        // Installing this object replaces the scene services, so the node walk is passed on to the
        // default set.
        return ServiceSet<SceneServices>::Default().EnumSceneNodes(callback, flags, xrefs);
    }
    void RedrawViews(int, int flags) override { log.push_back("redraw " + std::to_string(flags)); }

    // ---- mode services ----
    void SuspendPlaybackTicks() override { ++suspended; }
    void ResumePlaybackTicks() override
    {
        // The count stops at 0, so a resume without a suspend cannot cancel a later suspend. A
        // test finds 0 here when the calls were balanced.
        if (suspended > 0)
            --suspended;
    }
    int XformGetCenterType() override { return 0; }
    void RefreshViewDependentAxes() override {}
    void ResetNodeDisplayCaches() override {}
    BOOL SnapIsAngleOn() override { return angleSnap; }
    // The angle comes back unrounded even with angleSnap set; the flag affects just the code that
    // asks for it.
    float SnapRoundAngle(float angle, BOOL, BOOL) override { return angle; }

    int Count() const { return static_cast<int>(views.size()); }
    bool Logged(const std::string& entry) const
    {
        for (const std::string& e : log) {
            if (e == entry)
                return true;
        }
        return false;
    }

    std::vector<Viewport*> views;
    int active = 0;
    int highlight = 0;
    int suspended = 0;
    BOOL angleSnap = FALSE;
    // A plain function pointer, so a lambda assigned here cannot capture anything.
    int (*hitTest)(int, int) = nullptr;
    std::vector<std::string> log;
    std::map<Viewport*, int> invalidated;

  private:
    Viewport& Add(int width, int height)
    {
        // Each record has its own allocation, so its address holds when the vector grows. The
        // pointers in `views`, the keys of `invalidated` and the references already returned to
        // tests depend on that.
        m_owned.push_back(std::make_unique<Viewport>());
        Viewport& vp = *m_owned.back();
        vp.width = width;
        vp.height = height;
        auto* gw = new WindowedGW();
        gw->winSizeX = width;
        gw->winSizeY = height;
        // Taken before the push_back below, while Count() is still the new view's index: the first
        // view gets 0x1000. After the push it would get 0x1001, and FindViewportIndex would no
        // longer match handle and index.
        gw->window = WindowOf(Count());
        vp.SetViewportGraphicsWindow(gw);
        views.push_back(&vp);
        return vp;
    }

    std::vector<std::unique_ptr<Viewport>> m_owned;
    int m_next = 0;
};

} // namespace navtest
