/*
 * Builds the panel's layouts, places the slot windows and paints the borders around them. A change
 * of layout goes from SetViewportLayout through ResizeViewPanel, which fits the drawing area into
 * the panel, to LayoutViewports, which has the placement computed and moves the windows. A slot is
 * filled either by a hosted window or by a viewport, and PositionSlotWindow treats the two
 * differently. The maximized flags and m_visibleSlot, shared with the hosted-window code, decide
 * what is shown and which hosted windows survive a change.
 */
#include <viewport/ViewPanel.h>

#include <services/AppShellServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>
#include <orvane/controls/ColorMan.h>

namespace {

constexpr int kLetterboxColor = 12;
constexpr int kGWStateHidden = 3;
constexpr int kGWStateSingle = 1;
constexpr int kGWStateShared = 2;
// The status panel's per-viewport frame-rate fields.
constexpr int kViewportFPSFields = 4;

} // namespace

void ViewPanel::SetViewportLayout(int code, int force)
{
    if (!IsViewportLayoutCode(code)) {
        DbgAssert(!"layout code out of range");
        return;
    }
    if (code == GetLayoutCode() && !force)
        return;
    m_splitters.BuildSplitterBars(code, m_window);
    // Read before the code changes and compared after it, when GetNumViewports counts for the new
    // layout. With viewport 3 active and two viewports in the new layout, 3 is deactivated and 0
    // takes over. A negative index, meaning no active viewport, stays as it is.
    int index = GetActiveViewportIndex();
    m_layouts.SetCurrentCode(code);
    if (index >= GetNumViewports() && index > 0) {
        m_viewports[index]->SetViewportActive(0);
        index = 0;
    }
    ResizeViewPanel(m_width, m_height);
    if (index >= 0)
        SetActiveViewportIndex(index);
    for (int i = 0; i < GetNumViewports(); ++i)
        ::InvalidateViewport(m_viewports[i], 0);
    // The panel owns its hosted windows, and those past the last slot go with the old layout.
    // While something is maximized they are kept, since the full layout will want them back.
    if (!m_maximized) {
        for (int slot = GetLayoutSlotCount(); slot < kViewportSlotCount; ++slot) {
            delete m_hosted[slot];
            m_hosted[slot] = nullptr;
        }
    }
    RedrawBorders();
    // The frame rates measured in the old layout no longer hold.
    if (StatusGetWindow()) {
        StatusSetFPSField("");
        for (int i = 0; i < kViewportFPSFields; ++i)
            StatusSetViewportFPSField(i, "");
    }
    UpdateGraphicsWindowStates();
}

// Keeps the full panel size, not the fitted one, so that a later layout change can fit the area
// again from the same figures.
void ViewPanel::ResizeViewPanel(int width, int height)
{
    m_width = width;
    m_height = height;
    const LayoutArea area = FitViewPanelArea(width, height, m_aspectLock);
    LayoutViewports(GetLayoutCode(), area.x, area.y, area.width, area.height);
}

// Hides the viewport and label windows first, places the slots, then shows what belongs to the
// layout. Windows that the new layout leaves out thus need no separate handling.
void ViewPanel::LayoutViewports(int code, int x, int y, int width, int height)
{
    m_area = {x, y, width, height};
    m_splitters.ShowSplitterBars(false);
    m_splitters.SetSplitterArea(m_area);
    for (int i = 0; i < kViewportSlotCount; ++i) {
        if (m_viewports[i]->gw)
            ShowWindow(m_viewports[i]->gw->getHWnd(), SW_HIDE);
        if (m_labelWindows[i])
            ShowWindow(m_labelWindows[i], SW_HIDE);
    }
    LayoutSituation situation;
    situation.fractions = m_splitters.GetSplitterFractions();
    situation.maximized = m_maximized;
    situation.visibleSlot = m_visibleSlot;
    situation.previewWidth = m_previewWidth;
    situation.previewHeight = m_previewHeight;
    const LayoutPlacement placement = ComputeViewportLayout(code, x, y, width, height, situation);
    for (int slot = 0; slot < kLayoutSlotCount; ++slot) {
        const SlotPlacement& p = placement.slots[slot];
        PositionSlotWindow(p.shown, slot, p.x, p.y, p.width, p.height);
    }
    m_splitters.SetSplitterLimits(code, width, height);
    m_splitters.PlaceSplitterBars(placement.bars);
    m_splitters.ShowSplitterBars(true);
    // The hosted window shown alone was already shown by its slot, and the viewports have to stay
    // hidden behind it.
    if (m_hostedMaximized)
        return;
    const int shown = GetNumViewports();
    for (int i = 0; i < shown; ++i) {
        if (m_viewports[i]->gw)
            ShowWindow(m_viewports[i]->gw->getHWnd(), SW_SHOW);
    }
}

// Rebuilds the present layout with the splitter set locked. The lock must span the call, since
// SetViewportLayout runs BuildSplitterBars.
void ViewPanel::RelayoutWithSplitters(int redraw)
{
    m_splitters.LockSplitterSet();
    SetViewportLayout(GetLayoutCode(), 1);
    m_splitters.UnlockSplitterSet();
    if (redraw)
        GetAppShellServices().RedrawAllViewports();
}

void ViewPanel::PositionSlotWindow(int show, int slot, int x, int y, int width, int height)
{
    ViewportSlotWindow* object = GetSlotObject(slot);
    if (!object)
        return;
    object->SetViewportPosition(x, y, width, height);
    if (m_hosted[slot]) {
        if (show)
            object->ShowViewport();
        else
            object->HideViewport();
        return;
    }
    const int viewport = GetViewportOfSlot(slot);
    // Neither the stacking order nor the active window changes, so a layout change does not take
    // the focus.
    SetWindowPos(m_labelWindows[viewport], nullptr, x, y, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// Paints the letterbox bands, then the slot borders, and last the active viewport's border so that
// it lies on top.
void ViewPanel::DrawViewportBorders(HDC dc)
{
    if (m_area.x > 0 || m_area.y > 0 || GetLayoutCode() == kLayoutPreview) {
        HBRUSH brush = CreateSolidBrush(GetColorManager()->GetColor(ColorId(kLetterboxColor)));
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        const LayoutArea& a = m_area;
        if (GetLayoutCode() == kLayoutPreview) {
            Rectangle(dc, 0, 0, m_width + 1, m_height + 1);
        } else if (a.y > 0) {
            // With a null pen, Rectangle leaves out one more row and column, hence the + 1. For an
            // area at y 50, 400 wide and 300 high, this fills rows 0 to 49, and the next call
            // starts at row 350. Its + 2 reaches one row beyond 2 * 50 + 300, enough for an odd
            // leftover row.
            Rectangle(dc, 0, 0, a.width + 1, a.y + 1);
            Rectangle(dc, 0, a.y + a.height, a.width + 1, a.height + 2 * a.y + 2);
        } else {
            Rectangle(dc, 0, 0, a.x + 1, a.height + 1);
            Rectangle(dc, a.x + a.width, 0, a.width + 2 * a.x + 2, a.height + 1);
        }
        // GDI objects must be deselected before they are deleted, so the old ones go back first.
        // The stock pen needs no deletion.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    }
    if (m_maximized) {
        if (ViewportSlotWindow* object = GetSlotObject(m_visibleSlot))
            object->DrawViewportBorder(dc);
    } else {
        for (int slot = 0; slot < GetLayoutSlotCount(); ++slot) {
            if (ViewportSlotWindow* object = GetSlotObject(slot))
                object->DrawViewportBorder(dc);
        }
    }
    for (int i = 0; i < GetNumViewports(); ++i) {
        if (m_viewports[i]->active)
            m_viewports[i]->DrawViewportBorderAt(dc, GetAppAnimateMode());
    }
}

// Created on first use and kept by the panel, so callers must not delete it.
HBRUSH ViewPanel::GetStaticBrush()
{
    if (!m_staticBrush)
        m_staticBrush = CreateSolidBrush(GetColorManager()->GetColor(ColorId(kLetterboxColor)));
    return m_staticBrush;
}

void ViewPanel::RedrawBorders()
{
    // GetDC on a null window returns the device context of the whole screen, and the borders would
    // be painted there.
    if (!m_window)
        return;
    HDC dc = GetDC(m_window);
    DrawViewportBorders(dc);
    ReleaseDC(m_window, dc);
}

// With three viewports shown, 0 to 2 get the shared state and the rest the hidden one. The single
// state is for viewport 0 when it is the only one shown.
void ViewPanel::UpdateGraphicsWindowStates()
{
    const int shown = GetNumViewports();
    for (int i = 0; i < kViewportSlotCount; ++i) {
        GraphicsWindow* gw = m_viewports[i]->gw;
        if (!gw)
            continue;
        if (i >= shown)
            gw->setDisplayState(kGWStateHidden);
        else
            gw->setDisplayState(shown == 1 && i == 0 ? kGWStateSingle : kGWStateShared);
    }
}
