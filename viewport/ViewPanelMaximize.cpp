/*
 * Switches the panel from its normal layout to one of two temporary ones, a single maximized
 * viewport or a preview, and back. Both ways in move the active record to index 0, save its old
 * index and the layout code, and then change the layout. The ways out swap the same two records
 * again, which undoes the first swap, and bring the saved code back. The saved index must
 * therefore keep naming the place record 0 came from, also when the maximized view type is
 * switched.
 */
#include <viewport/ViewPanel.h>
#include <viewport/ViewportWnd.h>

#include <services/ModeServices.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>

namespace {

// The synthetic click that reactivates a restored viewport lands inside
// its label.
constexpr int kRestoreClickX = 10;
constexpr int kRestoreClickY = 10;

} // namespace

void ViewPanel::ToggleMaximizeViewport()
{
    if (m_hostedMaximized)
        return;
    if (m_maximized)
        Restore();
    else
        Maximize();
}

// Moves the record at the index to index 0 and gives label 0 its new text
// again, so that its size follows the text.
void ViewPanel::ExchangeAndRelabel(int index)
{
    if (index == 0)
        return;
    ExchangeViewports(0, index);
    const std::string text = m_labels[0];
    SetViewportLabel(0, text.c_str());
}

void ViewPanel::ApplyLayoutKeepingSplitters(int code)
{
    // The dragged splitter fractions survive the round trip through the
    // one-slot layout.
    m_splitters.LockSplitterSet();
    SetViewportLayout(code, 0);
    m_splitters.UnlockSplitterSet();
}

void ViewPanel::InvalidateShownViewports()
{
    for (int i = 0; i < GetNumViewports(); ++i)
        ::InvalidateViewport(m_viewports[i], 0);
}

void ViewPanel::Maximize()
{
    DeactivateHostedWindows();
    const int active = GetActiveViewportIndex();
    if (active < 0)
        return;
    // Asked before the exchange and the layout change, so the answer belongs to the old layout; a
    // negative slot falls back to 0.
    const int slot = GetSlotOfViewport(0);
    m_visibleSlot = slot < 0 ? 0 : slot;
    ExchangeAndRelabel(active);
    m_maximizedIndex = active;
    // Has to be read before the one-slot code replaces it, since Restore goes back to this value.
    m_savedCode = GetLayoutCode();
    m_maximized = 1;
    ShowHostedWindows(false);
    ApplyLayoutKeepingSplitters(kLayoutOne);
    ResetNodeDisplayCaches();
}

void ViewPanel::Restore()
{
    const int index = m_maximizedIndex;
    // If the saved index is 2, Maximize swapped records 0 and 2, and swapping them once more puts
    // both back. This precedes the layout change so that the saved layout meets the records in
    // their old order.
    ExchangeAndRelabel(index);
    m_maximized = 0;
    ApplyLayoutKeepingSplitters(m_savedCode);
    ShowHostedWindows(true);
    InvalidateShownViewports();
    ResetNodeDisplayCaches();
    Viewport* active = GetActiveViewport();
    if (active && active->magnifyOn)
        return;
    DeactivateHostedWindows();
    const int last = LastActiveIndex();
    if (last >= 0)
        Deactivate(last);
    // The viewport window activates the viewport on the label's release,
    // leaving the navigation buttons as they are.
    const LPARAM point = MAKELPARAM(kRestoreClickX, kRestoreClickY);
    // SendMessageA returns after the message is handled, so the flag is off for both halves of the
    // click and on again afterwards.
    SetLabelClickUpdatesButtons(0);
    SendMessageA(m_labelWindows[index], WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageA(m_labelWindows[index], WM_LBUTTONUP, 0, point);
    SetLabelClickUpdatesButtons(1);
}

BOOL ViewPanel::ActivateMaximizedViewType(int viewType)
{
    if (!m_maximized)
        return FALSE;
    const int slots = GetLayoutCodeSlotCount(m_savedCode);
    int found = -1;
    for (int k = 1; k < slots && k < kViewportSlotCount && found < 0; ++k) {
        if (m_viewports[k]->viewType == viewType)
            found = k;
    }
    if (found < 0)
        return m_viewports[0]->viewType == viewType;
    const int m = m_maximizedIndex;
    ExchangeAndRelabel(m);
    m_viewports[m]->SetViewportActive(0);
    // Undoing the first exchange moved the record found at m back to index 0; other records stayed
    // put. With m = 2, a match at 2 is now at 0, while a match at 3 is still at 3.
    const int j = found == m ? 0 : found;
    m_viewports[j]->SetViewportActive(1);
    ExchangeAndRelabel(j);
    m_maximizedIndex = j;
    for (Viewport* vp : m_viewports)
        ::InvalidateViewport(vp, 0);
    ResizeViewPanel(m_width, m_height);
    RefreshViewDependentAxes();
    return TRUE;
}

void ViewPanel::BeginPreviewLayout(int width, int height)
{
    const int active = GetActiveViewportIndex();
    if (m_preview || active < 0)
        return;
    const int slot = GetSlotOfViewport(0);
    m_visibleSlot = slot < 0 ? 0 : slot;
    ExchangeAndRelabel(active);
    m_previewSavedActive = active;
    m_previewSavedCode = GetLayoutCode();
    m_preview = 1;
    ShowHostedWindows(false);
    m_previewWidth = width;
    m_previewHeight = height;
    m_layouts.SetCurrentCode(kLayoutPreview);
    // The dragged split lines come back with the layout.
    m_splitters.LockSplitterSet();
    m_splitters.BuildSplitterBars(kLayoutPreview, m_window);
    m_splitters.UnlockSplitterSet();
    int index = GetActiveViewportIndex();
    // The active index may lie beyond what the preview layout shows; that viewport is then
    // deactivated and index 0 takes its place.
    if (index >= GetNumViewports()) {
        m_viewports[index]->SetViewportActive(0);
        index = 0;
    }
    ResizeViewPanel(m_width, m_height);
    if (index >= 0)
        SetActiveViewportIndex(index);
    InvalidateShownViewports();
    ResetNodeDisplayCaches();
    RedrawBorders();
}

void ViewPanel::EndPreviewLayout()
{
    if (!m_preview)
        return;
    ExchangeAndRelabel(m_previewSavedActive);
    m_preview = 0;
    ApplyLayoutKeepingSplitters(m_previewSavedCode);
    ShowHostedWindows(true);
    InvalidateShownViewports();
}
