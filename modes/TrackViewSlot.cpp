/*
 * Hosts an embedded track view as the content of a viewport slot, and opens floating track views
 * from a command. A TrackViewSlotWindow owns its ITrackView from construction to destruction and
 * forwards showing, hiding, moving and activation to it, keeping its own copy of the rectangle for
 * the frame it draws. The functions that fill a slot build the object first, delete it when no
 * track view came of it, and otherwise hand it to SetSlotWindow.
 */
#include <modes/TrackViewSlot.h>

#include <scene/Scene.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/services/TrackView.h>
#include <quenta/MacroRecorder.h>

namespace {

// Construction flags of the embedded view: the viewport button and no
// frame of its own.
constexpr DWORD kEmbeddedTrackViewStyle = 0x3;
constexpr int kBlackFrames = 3;

} // namespace

TrackViewSlotWindow::TrackViewSlotWindow(HWND panelWindow, int savedLayout) : m_serial(NextHostedWindowSerial())
{
    // m_trackView may end up null here; callers must test GetTrackView() before they give the
    // object to a slot.
    m_trackView = CreateEmbeddedTrackView(GetScene(), panelWindow, kEmbeddedTrackViewStyle,
                                          static_cast<ULONG>(m_serial), static_cast<DWORD>(savedLayout));
}

TrackViewSlotWindow::~TrackViewSlotWindow()
{
    if (!m_trackView)
        return;
    m_trackView->SetActive(FALSE);
    delete m_trackView;
}

void TrackViewSlotWindow::DrawViewportBorder(HDC dc)
{
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HPEN pen = CreatePen(PS_SOLID, 0, IsHostedActive() ? kTrackViewActiveBorder : kTrackViewInactiveBorder);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // GDI leaves out the right and bottom edge of a rectangle, hence the +1. With m_x 10 and
    // m_width 100 the view covers pixels 10 to 109, and the coloured ring falls on 9 and 110, just
    // outside it.
    Rectangle(dc, m_x - 1, m_y - 1, m_x + m_width + 1, m_y + m_height + 1);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    for (int out = 2; out <= kBlackFrames; ++out)
        Rectangle(dc, m_x - out, m_y - out, m_x + m_width + out, m_y + m_height + out);
    // The old pen goes back first, since a pen still selected into a DC must not be deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
}

void TrackViewSlotWindow::SetViewportPosition(int x, int y, int width, int height)
{
    if (m_trackView)
        m_trackView->MoveWindow(x, y, width, height);
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
}

void TrackViewSlotWindow::ShowViewport()
{
    if (m_trackView)
        m_trackView->Show();
}

void TrackViewSlotWindow::HideViewport()
{
    if (m_trackView)
        m_trackView->Hide();
}

BOOL TrackViewSlotWindow::IsViewportVisible()
{
    DbgAssert(!"the visibility of a hosted track view is not asked");
    return TRUE;
}

const char* TrackViewSlotWindow::GetHostedName()
{
    return m_trackView ? m_trackView->GetName() : "";
}

BOOL TrackViewSlotWindow::IsHostedActive()
{
    return m_trackView ? m_trackView->IsActive() : FALSE;
}

void TrackViewSlotWindow::SetHostedActive(BOOL active)
{
    if (m_trackView)
        m_trackView->SetActive(active);
}

HWND TrackViewSlotWindow::GetHostedHwnd()
{
    return m_trackView ? m_trackView->GetHWnd() : nullptr;
}

void ShowTrackViewInActiveViewportNow(int savedLayout)
{
    if (GetActiveViewportIndex() < 0)
        return;
    auto* hosted = new TrackViewSlotWindow(GetViewPanelWindow(), savedLayout);
    if (!hosted->GetTrackView()) {
        delete hosted;
        return;
    }
    const BOOL maximized = IsViewLayoutMaximized();
    if (maximized)
        ToggleMaximizeViewport();
    // The restore may have moved the active viewport.
    const int viewport = GetActiveViewportIndex();
    // No slot has taken the object yet, so it is still this function's to delete.
    if (viewport < 0) {
        delete hosted;
        return;
    }
    // Read before the slot takes the object; from then on the window is addressed by its serial,
    // not by the pointer.
    const int serial = hosted->GetHostedSerial();
    SetSlotWindow(viewport, hosted);
    if (maximized)
        ToggleMaximizeHostedWindow(serial);
}

void ShowTrackViewInViewportNow(int slot, int savedLayout)
{
    const int viewport = GetViewportOfSlot(slot);
    if (viewport < 0)
        return;
    auto* hosted = new TrackViewSlotWindow(GetViewPanelWindow(), savedLayout);
    if (!hosted->GetTrackView()) {
        delete hosted;
        return;
    }
    SetSlotWindow(viewport, hosted);
}

int OpenTrackViewCommand(int n)
{
    if (n > 0) {
        // Track view indices start at 0 while n starts at 1, so n = 3 looks up index 2. When that
        // one is not open, control falls through to opening a window.
        if (ITrackView* open = GetTrackViewInterface(n - 1)) {
            GetAnimationServices().OpenTrackViewByName(open->GetName());
            return 1;
        }
    }
    HWND window = OpenTrackViewWindow(GetScene(), GetAppMainWindow(), 0, 0, n);
    if (!window)
        return 0;
    Interface* ip = GetCOREInterface();
    MacroRecorder* recorder = ip ? ip->GetMacroRecorder() : nullptr;
    // The interface is looked up only while a recorder is enabled, as it serves just to name the
    // view in the recorded call.
    ITrackView* opened = recorder && recorder->Enabled() ? GetTrackViewInterfaceFromWindow(window) : nullptr;
    if (opened) {
        recorder->FunctionCall("trackViews.Open", 1, 0, mr_string, opened->GetName());
        recorder->EmitPending();
    }
    return 1;
}
