// The render region edit mode (205): the active viewport's render region,
// or its blow-up region while the main toolbar renders blow-ups, drawn as a
// dotted XOR frame with eight handles that the user moves and sizes, and an
// "OK" button in the viewport's corner that renders.  The rectangle is kept
// by the viewport as fractions of the render frame, the part of the view
// the rendered image covers.
#pragma once

#include <orvane/interact/CommandMode.h>

#include <windows.h>

class Viewport;

// Hit zones: bit sets of the handle a point lies on.
constexpr int kRegionZoneTopLeft = 17;
constexpr int kRegionZoneTopRight = 18;
constexpr int kRegionZoneBottomLeft = 33;
constexpr int kRegionZoneBottomRight = 34;
constexpr int kRegionZoneTop = 272;
constexpr int kRegionZoneBottom = 288;
constexpr int kRegionZoneLeft = 513;
constexpr int kRegionZoneRight = 514;
constexpr int kRegionZoneInside = 4096;

// The aspect of a frame without a usable render size.
constexpr float kDefaultRenderFrameAspect = 1.3333334f;

// Render width times pixel aspect over render height of the current
// settings; the default aspect when either size is not positive.
float RenderFrameAspect();
// The frame of that aspect centred in a client area of the given size:
// fitted to the height when the safe frame shows and the area is wider
// than the aspect, else to the width.
RECT RenderFrameRectFor(int clientWidth, int clientHeight, float aspect, BOOL safeFrame);
// The render frame of the viewport's graphics window; empty without one.
void GetRenderFrameRectOf(RECT* out, Viewport* vp);

// Which handle of the rectangle the point lies on (4 pixels either way).
int RegionHitZone(const RECT& rect, int x, int y);
// The system cursor id of a zone.
int RegionZoneCursorId(int zone);
// The rectangle a drag from the press point (px, py) to (x, y) on `zone`
// makes of the rectangle at the press, corners in order.  `aspect` is kept
// while `lock` is set.
RECT MoveRegionRect(const RECT& pressRect, int zone, int x, int y, int px, int py, float aspect, bool lock);

// XOR frame with its handles: drawing it twice leaves the pixels as they
// were.
void DrawRegionFrameOnDC(HDC dc, int left, int top, int right, int bottom);
void DrawRegionFrame(HWND window, int left, int top, int right, int bottom);

class RegionEditMouseProc : public MouseCallBack {
  public:
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;
    void Enter();
    void Exit();

    Viewport* GetViewport() const { return m_viewport; }
    const RECT& GetRect() const { return m_rect; }
    HWND GetOkButton() const { return m_okButton; }
    bool IsFrameShown() const { return m_frameShown; }

  private:
    int Press(HWND hwnd, int flags, IPoint2 m);
    void Move(IPoint2 m);
    void Release();
    int Abort();
    // Draws or erases the frame when it is not already so.
    void ShowFrame(bool show);
    // Keeps this edit's hold on the playback ticks to one.
    void HoldTicks();
    void ReleaseTicks();
    // The aspect a Ctrl drag keeps: the rectangle's own, or the enter
    // aspect when the rectangle has no area.
    float RectAspect() const;

    Viewport* m_viewport = nullptr;
    RECT m_rect = {0, 0, 0, 0};
    RECT m_pressRect = {0, 0, 0, 0};
    IPoint2 m_press{0, 0};
    float m_enterAspect = kDefaultRenderFrameAspect;
    float m_aspect = kDefaultRenderFrameAspect;
    bool m_lock = false;
    bool m_blowup = false;
    bool m_dragging = false;
    bool m_frameShown = false;
    bool m_holdsTicks = false;
    bool m_commandPanelDisabled = false;
    int m_zone = 0;
    HWND m_okButton = nullptr;
};

RegionEditMouseProc* GetRegionEditProc();
// The mode's enter and exit.
void RegionEditEnter();
void RegionEditExit();
