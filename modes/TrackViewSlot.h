// Track views in viewport slots, and the commands that open track views:
// `TrackViewSlotWindow` hosts an embedded track view in a slot of the
// viewport panel; the active slot takes a new one (commands 40196 and the
// saved track views of the views menu), a layout being restored puts one
// into a given slot, and `OpenTrackViewCommand` brings up or opens a
// floating track view.
#pragma once

#include <services/HostedSlotWindow.h>

#include <windows.h>

class ITrackView;

// The frame colours of a hosted track view.
constexpr COLORREF kTrackViewActiveBorder = 0xC80000; // blue 200
constexpr COLORREF kTrackViewInactiveBorder = 0xC0C0C0;

class TrackViewSlotWindow : public HostedSlotWindow {
  public:
    // Makes an embedded track view of the saved layout in the panel window
    // (0: a new layout, n: saved layout n), with the next hosted serial.
    TrackViewSlotWindow(HWND panelWindow, int savedLayout);
    // Deactivates the track view, then closes it.
    ~TrackViewSlotWindow() override;
    TrackViewSlotWindow(const TrackViewSlotWindow&) = delete;
    TrackViewSlotWindow& operator=(const TrackViewSlotWindow&) = delete;

    // Null when no track view could be made.
    ITrackView* GetTrackView() const { return m_trackView; }

    void DrawViewportBorder(HDC dc) override;
    void SetViewportPosition(int x, int y, int width, int height) override;
    void ShowViewport() override;
    void HideViewport() override;
    // Not expected of a track view slot: reported, and answered visible.
    BOOL IsViewportVisible() override;
    int GetViewType() override { return kViewTypeTrackView; }
    int GetHostedSerial() override { return m_serial; }
    const char* GetHostedName() override;
    void DeactivateHosted() override { SetHostedActive(FALSE); }
    BOOL IsHostedActive() override;
    void SetHostedActive(BOOL active) override;
    HWND GetHostedHwnd() override;

  private:
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    ITrackView* m_trackView = nullptr;
    int m_serial = 0;
};

// Nothing without an active viewport.  A maximized layout is restored
// first and the track view is then shown alone.
void ShowTrackViewInActiveViewportNow(int savedLayout);
void ShowTrackViewInViewportNow(int slot, int savedLayout);
// n > 0 brings up the open track view of saved layout n - 1; otherwise a
// floating one opens for layout index n (-1 the last closed saved layout,
// 0 a new one) and is recorded as "trackViews.Open".  1 when a window came
// up, 0 when none could open.
int OpenTrackViewCommand(int n);
