// The panel's hosted windows: finding the focused one, deactivating them,
// showing one alone, and a view kind chosen for a slot.
#include <viewport/ViewPanel.h>
#include <viewport/ViewportConfigDialog.h>

#include <scene/SceneServices.h>

#include <services/ModeServices.h>
#include <services/ViewportServices.h>

// Out-of-range slots give null, so the -1 of FindFocusedHostedIndex can be passed straight in.
HostedSlotWindow* ViewPanel::GetHostedSlotWindow(int slot) const
{
    return slot >= 0 && slot < kViewportSlotCount ? m_hosted[slot] : nullptr;
}

int ViewPanel::FindFocusedHostedIndex() const
{
    for (int slot = 0; slot < kViewportSlotCount; ++slot) {
        if (m_hosted[slot] && m_hosted[slot]->IsHostedActive())
            return slot;
    }
    return -1;
}

HostedSlotWindow* ViewPanel::FindFocusedHostedWindow() const
{
    return GetHostedSlotWindow(FindFocusedHostedIndex());
}

HWND ViewPanel::FindFocusedHostedHwnd() const
{
    HostedSlotWindow* hosted = FindFocusedHostedWindow();
    return hosted ? hosted->GetHostedHwnd() : nullptr;
}

// On a miss *slot becomes -1. The test of window keeps a null handle from matching a hosted window
// that has no handle itself.
HostedSlotWindow* ViewPanel::FindHostedWindowByHwnd(HWND window, int* slot) const
{
    for (int s = 0; s < kViewportSlotCount; ++s) {
        if (window && m_hosted[s] && m_hosted[s]->GetHostedHwnd() == window) {
            if (slot)
                *slot = s;
            return m_hosted[s];
        }
    }
    if (slot)
        *slot = -1;
    return nullptr;
}

void ViewPanel::DeactivateHostedWindows()
{
    for (HostedSlotWindow* hosted : m_hosted) {
        if (hosted)
            hosted->DeactivateHosted();
    }
    RedrawBorders();
}

// A serial that matches no hosted window deactivates them all. The borders are redrawn last, once
// the active states are settled.
void ViewPanel::DeactivateOtherHostedWindows(int serial)
{
    for (HostedSlotWindow* hosted : m_hosted) {
        if (hosted && hosted->GetHostedSerial() != serial)
            hosted->DeactivateHosted();
    }
    RedrawBorders();
}

namespace {

constexpr int kRedrawAllViews = 2;

} // namespace

// A negative slot means the slot of viewport 0. If that is not in the layout either, nothing
// happens.
void ViewPanel::SetSlotKind(int kind, int slot)
{
    if (slot < 0)
        slot = GetSlotOfViewport(0);
    if (slot < 0 || slot >= GetLayoutSlotCount())
        return;
    GetSlotViewChoices()[slot] = {kind, -1};
    ApplySlotView(*this, slot, GetLayoutIndex(), 0);
    RedrawViews(CmdGetTime(), kRedrawAllViews);
}

// A focused hosted window gets the kind in its own slot, slot 0 too.
void ViewPanel::SetActiveSlotKind(int kind)
{
    const int active = GetActiveViewportIndex();
    int slot = 0;
    // A negative index means that no viewport is active, so the focused hosted window is looked
    // for; failing that, slot 0 is used.
    if (active >= 0)
        slot = GetSlotOfViewport(active);
    else if (FindFocusedHostedIndex() >= 0)
        slot = FindFocusedHostedIndex();
    SetSlotKind(kind, slot);
}

void ViewPanel::ShowHostedWindows(bool show)
{
    for (HostedSlotWindow* hosted : m_hosted) {
        if (!hosted)
            continue;
        if (show)
            hosted->ShowViewport();
        else
            hosted->HideViewport();
    }
}

void ViewPanel::ShowHostedWindowsBut(int slot, bool show)
{
    for (int s = 0; s < kViewportSlotCount; ++s) {
        if (s == slot || !m_hosted[s])
            continue;
        if (show)
            m_hosted[s]->ShowViewport();
        else
            m_hosted[s]->HideViewport();
    }
}

// Shows the window with this serial alone, or brings the full layout back if a hosted window is
// already shown alone. An unknown serial changes nothing beyond stopping playback.
void ViewPanel::ToggleMaximizeHostedWindow(int serial)
{
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    int slot = -1;
    for (int s = 0; s < kViewportSlotCount && slot < 0; ++s) {
        if (m_hosted[s] && m_hosted[s]->GetHostedSerial() == serial)
            slot = s;
    }
    if (slot < 0)
        return;
    // Set before the layout is applied, because LayoutViewports and DrawViewportBorders read it to
    // know which slot to show.
    m_visibleSlot = slot;
    if (m_hostedMaximized) {
        m_maximized = 0;
        m_hostedMaximized = 0;
        ApplyLayoutKeepingSplitters(m_savedCode);
        for (Viewport* vp : m_viewports)
            ::InvalidateViewport(vp, 0);
        ShowHostedWindowsBut(slot, true);
    } else {
        for (Viewport* vp : m_viewports)
            vp->HideViewport();
        ShowHostedWindowsBut(slot, false);
        // The code must be saved before the single layout replaces it, as it is the way back.
        // m_maximized must also be set by then: SetViewportLayout deletes hosted windows beyond
        // the layout's last slot unless that flag is up, and the windows just hidden are needed
        // again.
        m_savedCode = GetLayoutCode();
        m_maximized = 1;
        m_hostedMaximized = 1;
        ApplyLayoutKeepingSplitters(kLayoutOne);
    }
    m_hosted[slot]->SetHostedActive(TRUE);
}
