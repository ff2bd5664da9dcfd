// The splitter bars and the time ruler of a track view: small child
// windows of its "TVWindow" that the user drags.  The ruler also owns the
// time axis fit and the time scroll range.
#pragma once

#include <orvane/BaseTypes.h>

#include <windows.h>

class IOffScreenBuf;
class TVWindow;
struct NotifyInfo;

// A bar the user drags to move the split: orientation 0 the vertical bar
// between label and key panes, 1 the horizontal bar between the views.
class TVSplitWindow {
  public:
    TVSplitWindow(TVWindow& owner, int orientation);
    ~TVSplitWindow();
    TVSplitWindow(const TVSplitWindow&) = delete;
    TVSplitWindow& operator=(const TVSplitWindow&) = delete;

    HWND Window() const { return m_window; }
    bool Dragging() const { return m_dragging; }
    // Clamps the position in place and draws (or, drawn twice, erases) the
    // XOR drag bar on the owner's window.
    void DrawSplitBar(POINT& at);

    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);

  private:
    POINT ToOwner(LPARAM lp) const;
    void Paint(HDC dc);

    TVWindow& m_owner;
    int m_orientation;
    HWND m_window = nullptr;
    bool m_dragging = false;
    POINT m_last = {0, 0};
};

// The strip of time labels and ticks above the key panes' bottom.
class TVTimeWindow {
  public:
    explicit TVTimeWindow(TVWindow& owner);
    ~TVTimeWindow();
    TVTimeWindow(const TVTimeWindow&) = delete;
    TVTimeWindow& operator=(const TVTimeWindow&) = delete;

    HWND Window() const { return m_window; }
    int Y() const { return m_y; }
    bool AtBottom() const { return m_atBottom; }
    void PlaceTimeRuler();
    // 0 the animation range, 1 the time range of all rows.
    void FitTimeAxis(int kind);
    // The time scroll range follows the rows' time range; while
    // `interactive` (a drag) it only grows.
    void UpdateTimeScrollRange(bool interactive);
    // Paints into any device context; the ruler's own paint goes through
    // the off-screen buffer while the view draws buffered.
    void PaintTimeRuler(HDC dc, const RECT& client);

    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    static void OnColoursChanged(void* param, NotifyInfo* info);

  private:
    int ClientHeightOfOwner() const;
    void OnPaint();

    TVWindow& m_owner;
    HWND m_window = nullptr;
    IOffScreenBuf* m_buffer = nullptr;
    int m_y = 28;
    int m_grab = 0;
    bool m_dragging = false;
    bool m_atBottom = true;
};

bool RegisterTrackViewRulerClasses();
