/*
 * Subclasses a window so that left-button drags reach drag managers while other messages go on to
 * a window procedure. The wrapper is found from its window through a property, and a list of live
 * wrappers lets a late release be recognised. A press is remembered, enough movement turns it into
 * a drag if the source manager names a type, and the release tells apart a drop in the same
 * window, between windows of one manager, and between two managers. The wrapper ends by an
 * explicit release or with WM_NCDESTROY; both unwrap it before deleting it.
 */
#include <modal/CallbackBoundary.h>
#include <orvane/interact/DADWindow.h>

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const char kWrapperProp[] = "OrvaneDADWindow";

class DADWindow;

// Wrappers alive now: a release after the window (and its wrapper) went
// is ignored instead of freeing twice.
std::vector<DADWindow*>& LiveWrappers()
{
    static std::vector<DADWindow*> wrappers;
    return wrappers;
}

class DADWindow final : public IDADWindow {
  public:
    explicit DADWindow(HWND hwnd) : m_hwnd(hwnd)
    {
        LiveWrappers().push_back(this);
        // The property goes in before the procedure is replaced, because WindowProc finds its
        // wrapper through it.
        SetPropA(hwnd, kWrapperProp, this);
        m_original = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<&DADWindow::WindowProc>)));
    }

    ~DADWindow()
    {
        std::vector<DADWindow*>& live = LiveWrappers();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
    }
    DADWindow(const DADWindow&) = delete;
    DADWindow& operator=(const DADWindow&) = delete;

    void Unwrap()
    {
        SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_original));
        RemovePropA(m_hwnd, kWrapperProp);
    }

    void SetWindowProc(WNDPROC proc) override { m_proc = proc; }
    void SetDADMgr(DADMgr* mgr) override { m_mgr = mgr; }
    DADMgr* GetDADMgr() override { return m_mgr; }
    void Enable(BOOL on) override { m_enabled = on; }
    BOOL IsEnabled() override { return m_enabled; }
    HWND GetHwnd() override { return m_hwnd; }

    static DADWindow* Of(HWND hwnd) { return static_cast<DADWindow*>(GetPropA(hwnd, kWrapperProp)); }

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        DADWindow* self = Of(hwnd);
        if (!self)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        if (msg == WM_NCDESTROY) {
            // The original procedure is copied out first because the wrapper is gone by the time
            // the message is passed on.
            WNDPROC original = self->m_original;
            self->Unwrap();
            delete self;
            return CallWindowProcA(original, hwnd, msg, wParam, lParam);
        }
        if (self->OnDragMessage(msg, wParam, lParam))
            return 0;
        return CallWindowProcA(self->m_proc ? self->m_proc : self->m_original, hwnd, msg, wParam, lParam);
    }

  private:
    // The extraction is signed, since captured mouse positions left of or above the client area
    // are negative.
    static POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

    // Answers true for the messages the drag consumes.
    bool OnDragMessage(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (!m_enabled || !m_mgr)
            return false;
        switch (msg) {
        case WM_LBUTTONDOWN:
            // The press is only noted and still reaches the window's procedure, so plain clicks
            // keep working.
            m_pressed = true;
            m_start = PointOf(lParam);
            return false;
        case WM_MOUSEMOVE:
            return (wParam & MK_LBUTTON) && OnMove(PointOf(lParam));
        case WM_LBUTTONUP:
            m_pressed = false;
            return m_dragging && OnRelease(PointOf(lParam));
        case WM_CAPTURECHANGED:
            if (m_dragging && reinterpret_cast<HWND>(lParam) != m_hwnd)
                m_dragging = false;
            return false;
        case WM_KEYDOWN:
            if (m_dragging && wParam == VK_ESCAPE) {
                // Cleared before the capture is released, since ReleaseCapture sends
                // WM_CAPTURECHANGED back here at once.
                m_dragging = false;
                ReleaseCapture();
                return true;
            }
            return false;
        }
        return false;
    }

    bool OnMove(POINT p)
    {
        if (m_dragging)
            return true;
        // Either axis is enough: from (10, 10), a move to (13, 13) is 3 pixels each way and starts
        // nothing, while (14, 10) passes the test.
        if (!m_pressed ||
            (std::abs(p.x - m_start.x) < DAD_DRAG_THRESHOLD && std::abs(p.y - m_start.y) < DAD_DRAG_THRESHOLD))
            return false;
        // The manager is asked about the press point, not the current one. Type 0 leaves the press
        // pending, so the next move asks again.
        m_type = m_mgr->GetDragType(m_hwnd, m_start);
        if (!m_type)
            return false;
        m_dragging = true;
        SetCapture(m_hwnd);
        return true;
    }

    bool OnRelease(POINT p)
    {
        m_dragging = false;
        if (GetCapture() == m_hwnd)
            ReleaseCapture();
        POINT screen = p;
        ClientToScreen(m_hwnd, &screen);
        HWND target = WindowFromPoint(screen);
        if (target == m_hwnd) {
            m_mgr->SameWindowDrop(m_hwnd, m_start, p);
            return true;
        }
        DADWindow* other = target ? Of(target) : nullptr;
        if (!other || !other->m_enabled || !other->m_mgr)
            return true;
        POINT at = screen;
        ScreenToClient(target, &at);
        if (other->m_mgr == m_mgr) {
            m_mgr->LocalDrop(m_hwnd, target, m_start, at);
            return true;
        }
        // Between managers the source supplies the object and the target's manager decides; a
        // refused drop still consumes the release.
        ReferenceTarget* dropped = m_mgr->GetInstance(m_hwnd, m_start, m_type);
        if (other->m_mgr->OkToDrop(dropped, m_hwnd, target, at, m_type, m_mgr->IsNew()))
            other->m_mgr->Drop(dropped, target, at, m_type);
        return true;
    }

    HWND m_hwnd;
    WNDPROC m_original = nullptr;
    WNDPROC m_proc = nullptr;
    DADMgr* m_mgr = nullptr;
    BOOL m_enabled = TRUE;
    bool m_pressed = false;
    bool m_dragging = false;
    POINT m_start{0, 0};
    SClass_ID m_type = 0;
};

} // namespace

IDADWindow* GetIDADWindow(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return nullptr;
    if (DADWindow* existing = DADWindow::Of(hwnd))
        return existing;
    return new DADWindow(hwnd);
}

void ReleaseIDADWindow(IDADWindow* window)
{
    const std::vector<DADWindow*>& live = LiveWrappers();
    DADWindow* wrapper = static_cast<DADWindow*>(window);
    // The pointer is looked up in the live list before the wrapper is used, as it may already have
    // been deleted with its window.
    if (!window || std::find(live.begin(), live.end(), wrapper) == live.end())
        return;
    wrapper->Unwrap();
    delete wrapper;
}
