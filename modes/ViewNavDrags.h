// The view navigation drags: zoom (200), region zoom (201), pan (202),
// rotate view (203) and zoom of all views (204), each a mouse procedure of
// its command mode; pan, zoom and rotate view have a second instance that
// serves the middle button.  A drag is one view undo step of its viewport,
// draws the viewport at the bounding-box level while degradation is on and
// holds playback ticks off; an abort (Escape, a right-click) puts the view
// back.  The choice between these and the camera and light modes, and the
// two guards the viewport window and the background loader use.
#pragma once

#include <services/Arcball.h>

#include <orvane/interact/CommandMode.h>

#include <tessal/IPoint2.h>
#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <windows.h>

class Viewport;

// Where the pointer is and where a drag puts it, behind one seam: a drag
// that reaches a screen edge moves the pointer to the other side.
class NavigationPointer {
  public:
    virtual POINT GetPosition();
    virtual void SetPosition(int x, int y);
    virtual SIZE GetScreenSize();
    // Client to screen coordinates of a viewport window.
    virtual POINT ClientToScreenPoint(HWND window, POINT client);

  protected:
    ~NavigationPointer() = default;
};
NavigationPointer& GetNavigationPointer();
// Tests put their own pointer in (null: the real one).
void SetNavigationPointer(NavigationPointer* pointer);

// 1: the calling procedure may go on; 0: it gives up (a mode or the
// middle-button procedure was switched, or the view cannot be navigated).
// callerClass 1 is a standard view procedure, any other value a camera one.
int SelectNavigationModes(Viewport* vp, int callerClass, int middle);

// The viewport of a viewport window, else the active one.
Viewport* NavigationViewportOfWindow(HWND hwnd);
// The zoom factor of a drag's change e: 1 + e growing, 1 / (1 + |e|)
// shrinking.
float NavigationZoomFactor(float e);
// A drag that reaches a screen edge moves the pointer ten pixels from the
// far side and shifts the drag's last point (and start y) with it; true
// when it did (the event then changes nothing).
bool WrapPointerAtScreenEdge(HWND hwnd, IPoint2 m, IPoint2& last, int* startY);

// Radians per pixel of a rotate view drag.
float ViewRotationStep(int flags, int middle);
// Rounds an angle to the viewport snap angle while angle snap is on.
float SnapViewAngle(float radians);
// Kind 0 about the view X axis, 1 about view Y, 2 about world Z seen in
// view space.
Matrix3 AxisRotationMatrix(const Matrix3& viewTM, int kind, float angle);

// The frame pan, zoom and rotate view share: the start, the end, the
// abandon and the hand-over of a drag.
class ViewDragProc : public MouseCallBack {
  public:
    ViewDragProc(int undoName, int button, bool middle) : m_undoName(undoName), m_button(button), m_middle(middle) {}
    BOOL InDrag() const { return m_inDrag; }
    Viewport* GetDragViewport() const { return m_viewport; }
    // Ends the drag record without restoring anything.
    void AbandonDrag();

  protected:
    // Button down: saves the view and lowers the level; false when the
    // viewport may not be navigated.
    bool NormalStart(HWND hwnd, IPoint2 m);
    // A drag taken over from another procedure, without a press of its own.
    bool HandOverStart(HWND hwnd, IPoint2 m);
    void EndDrag();
    // The levels back, after an abort or at the end.
    void RestoreLevels();
    void SuspendTicks();
    void ResumeTicks();
    int AbortCommon();
    int FreeMove();
    // The navigation button's cursor.
    void ShowCursor();

    virtual void SaveView(IPoint2 m) = 0;
    virtual void AbandonOthers() = 0;
    virtual void OnEnd() {}

    int m_undoName;
    int m_button;
    bool m_middle;
    BOOL m_inDrag = FALSE;
    Viewport* m_viewport = nullptr;
    int m_savedLevel = 0;
    HCURSOR m_cursor = nullptr;

  private:
    bool Begin(HWND hwnd, IPoint2 m, bool handOver);
    // Whether this drag still holds a playback tick suspension: an abort
    // gives it back while the record stays, so the later abandon must not.
    bool m_holdsTicks = false;
};

class PanViewMouseProc : public ViewDragProc {
  public:
    explicit PanViewMouseProc(bool middle);
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    void SaveView(IPoint2 m) override;
    void AbandonOthers() override;
    int Abort();

    IPoint2 m_last{0, 0};
    Matrix3 m_savedTM;
    Point3 m_savedPan;
    int m_axisLock = 0;
};

class ZoomViewMouseProc : public ViewDragProc {
  public:
    explicit ZoomViewMouseProc(bool middle);
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    void SaveView(IPoint2 m) override;
    void AbandonOthers() override;
    void Move(IPoint2 m, int flags);
    int Abort();

    IPoint2 m_last{0, 0};
    IPoint2 m_start{0, 0};
    IPoint2 m_startOffset{0, 0};
    float m_savedZoom = 1.0f;
    Matrix3 m_savedTM;
    float m_savedFocal = 0.0f;
};

class RotateViewMouseProc : public ViewDragProc {
  public:
    explicit RotateViewMouseProc(bool middle);
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    void SaveView(IPoint2 m) override;
    void AbandonOthers() override;
    void OnEnd() override;
    void Move(IPoint2 m, int flags);
    int Abort();
    Point3 PivotOffset() const;

    IPoint2 m_start{0, 0};
    Arcball m_arcball;
    Matrix3 m_savedTM;
    Point3 m_pivot;
    int m_savedViewType = 0;
    int m_zone = 0;
    int m_startFlags = 0;
    bool m_noTrackball;
};

// Zoom of every viewport of the layout at once; no in-drag state of its
// own beyond the saved views.
class ZoomAllViewsMouseProc : public MouseCallBack {
  public:
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    struct Saved {
        Viewport* viewport = nullptr;
        float zoom = 1.0f;
        Matrix3 tm;
        float focal = 0.0f;
        int level = 0;
    };
    void Start(HWND hwnd, IPoint2 m);
    void Move(HWND hwnd, IPoint2 m, int flags);
    void End();
    int Abort();

    IPoint2 m_last{0, 0};
    IPoint2 m_start{0, 0};
    Saved m_saved[4];
    int m_count = 0;
    bool m_holdsTicks = false;
};

// Region zoom: a rectangle in orthographic views (and in perspective ones
// with "PerspZoomRegion"), else a field-of-view drag.
class RegionZoomMouseProc : public MouseCallBack {
  public:
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    void Start(HWND hwnd, IPoint2 m);
    void End(HWND hwnd, IPoint2 m);
    int Abort(HWND hwnd);
    void Finish(int flags);

    Viewport* m_viewport = nullptr;
    IPoint2 m_start{0, 0};
    IPoint2 m_last{0, 0};
    float m_savedFOV = 0.0f;
    bool m_regionDrawn = false;
    bool m_holdsTicks = false;
};

// The procedures of the modes and of the middle button.
MouseCallBack* GetViewNavigationProc(int modeId);
MouseCallBack* GetMiddlePanViewProc();
// Every pan, zoom and rotate view instance abandons its drag.
void AbortViewNavigationDragsNow();
BOOL IsAnyViewNavigationDragActive();
