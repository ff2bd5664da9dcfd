// The trackbar: the strip under the time slider that shows the keys of the
// selected nodes along the animation range, with frame ticks and numbers,
// the current-time cursor and, as options, the scene's sound and the
// extent of the selected keys.  One per main window; published to scripts
// as `trackbar`.
#pragma once

#include <animation/TrackBarGeometry.h>

#include <orvane/AppServices.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Reference.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/KeyRouters.h>

#include <baskel/Tab.h>

#include <windows.h>

class Animatable;
class INode;

// Which tracks show keys (the filter field; the script enumeration's values).
enum TrackBarFilter {
    TRACKBAR_FILTER_ALL = 1,
    TRACKBAR_FILTER_TRANSFORM = 2,
    TRACKBAR_FILTER_CURRENT_TRANSFORM = 3,
    TRACKBAR_FILTER_OBJECT = 4,
    TRACKBAR_FILTER_MATERIAL = 5,
};

// One key of the current walk.
struct TrackBarKey {
    TimeValue time;
    int selected;
};

// The keys of the selected nodes' filtered tracks, in walk order.
struct TrackBarKeyCache {
    Tab<TrackBarKey> keys;
    bool built = false;
    int selectedCount = 0;
    TimeValue selectedMin = TIME_PosInfinity;
    TimeValue selectedMax = TIME_NegInfinity;

    void Clear();
    void Add(TimeValue t, bool selected);
};

// Visits one animatable of the filtered walk; `Handle` answers false to
// stop the walk.
class TrackBarKeyCallback {
  public:
    virtual void Begin() {}
    virtual bool Handle(Animatable* anim, Animatable* parent, int subNum, INode* node) = 0;
    virtual void End() {}

  protected:
    ~TrackBarKeyCallback() = default;
};

// The loader of AlphaBlend; tests replace it to take the opaque path.
using TrackBarLibraryLoader = HMODULE (*)(const char* name);
void SetTrackBarLibraryLoader(TrackBarLibraryLoader loader);

class TrackBar : public FPMixinInterface,
                 public GlobalReferenceMaker,
                 public CommandModeChangedCallback,
                 public TimeChangeCallback,
                 public EventUser {
  public:
    TrackBar(HWND parent, DWORD style);
    ~TrackBar();
    TrackBar(const TrackBar&) = delete;
    TrackBar& operator=(const TrackBar&) = delete;

    // ---- the published operations, in their order ----
    virtual void TrackBarSetVisible(BOOL visible);
    virtual BOOL TrackBarIsVisible();
    virtual void TrackBarSetFilter(int filter);
    virtual int TrackBarGetFilter();
    virtual TimeValue TrackBarKeyTimeFrom(TimeValue t, BOOL next);
    virtual void TrackBarRedraw(BOOL force);
    virtual void TrackBarSetShowFrames(BOOL on);
    virtual BOOL TrackBarGetShowFrames();
    virtual void TrackBarSetShowSound(BOOL on);
    virtual BOOL TrackBarGetShowSound();
    virtual void TrackBarSetShowSelectionRange(BOOL on);
    virtual BOOL TrackBarGetShowSelectionRange();
    virtual void TrackBarSetSnapToFrames(BOOL on);
    virtual BOOL TrackBarGetSnapToFrames();
    virtual void TrackBarSetKeyTransparency(int value);
    virtual int TrackBarGetKeyTransparency();
    virtual void TrackBarSetSelKeyTransparency(int value);
    virtual int TrackBarGetSelKeyTransparency();
    virtual void TrackBarSetCursorTransparency(int value);
    virtual int TrackBarGetCursorTransparency();

    // ---- the main window's ----
    void TrackBarMove(int x, int y, int width, int height);
    // The height the options ask for (27 with the defaults).
    int TrackBarRecalcHeight();
    int TrackBarGetHeight() const { return m_height; }
    HWND GetWindow() const { return m_window; }
    void ShowTimeTip(bool show, int kind, TimeValue start, TimeValue end, int x, int y);

    // ---- key editing ----
    // The mouse protocol: button downs, moves and ups with the key flags of
    // the message and the point in trackbar coordinates.
    void TrackBarMouse(UINT message, WPARAM keyFlags, POINT point);
    // In one undo step, deletes the selected keys of the filtered tracks.
    void TrackBarDeleteSelectedKeys();
    // The right-click menu at a point (trackbar coordinates).
    void TrackBarContextMenu(POINT point);
    // After a change of the display options: the height they ask for, the
    // main window's layout and the viewports.
    void RelayoutForOptions();
    bool Dragging() const { return m_rubberBand || m_moving || m_copying || m_scaling || m_rangeDrag; }

    // The filtered walk over the selected nodes' tracks (each animatable
    // once with `skipVisited`); false when a callback stopped it.
    bool EnumTrackBarKeys(TrackBarKeyCallback& callback, bool skipVisited);
    const TrackBarKeyCache& KeyCache();
    TrackBarScale Scale() const;
    bool AlphaBlending() const { return m_alphaBlend != nullptr; }
    bool Playing() const { return m_playing; }

    // ---- callbacks ----
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message) override;
    void ModeChanged(CommandMode* oldMode, CommandMode* newMode) override;
    void TimeChanged(TimeValue t) override;
    // The Delete key router's call while the trackbar has the focus.
    void Notify() override;

    // ---- the published interface ----
    FPInterfaceDesc* GetDescriptor() override;
    int DispatchFunction(FunctionID fid, TimeValue t, FPValue& result, FPParams* params) override;

    // Window messages.
    void OnPaint();
    void OnFocus(bool gained);
    void OnSized();
    void OnWindowGone();

  private:
    friend class TrackBarPainter;
    void ReadOptions();
    void SetTransparency(int& field, const char* key, int value);
    void StoreOption(BOOL& field, const char* key, BOOL on);
    void InvalidateCaches();

    // Key editing (TrackBarMouse.cpp).
    void LeftDown(POINT point);
    void RightDown(POINT point);
    void MiddleDown(POINT point);
    void MouseMove(POINT point);
    void LeftUp(POINT point);
    void BeginKeyDrag(int kind, int x, TimeValue anchor, TimeValue dragged);
    void StepKeyDrag(int x);
    void EndKeyDrag(bool cancel);
    void BeginRangeDrag(int kind, POINT point);
    void StepRangeDrag(int x);
    void EndRangeDrag();
    void SelectKeysBetween(int x0, int x1, bool select);
    void SetHoverCursor(POINT point);
    int KeyHit(int x, int y, TimeValue* time);
    int RangeHit(int x, int y);
    void Walk(TrackBarKeyCallback& callback) { EnumTrackBarKeys(callback, true); }
    HWND m_window = nullptr;
    HWND m_tipWindow = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_filter = TRACKBAR_FILTER_ALL;
    int m_walkDepth = 0;
    bool m_focus = false;
    BOOL m_visible = FALSE;
    bool m_repaintReady = true;
    int m_halfWidth = 7;
    BOOL m_showFrames = TRUE;
    BOOL m_showSound = FALSE;
    BOOL m_showSelectionRange = FALSE;
    BOOL m_snapToFrames = TRUE;
    int m_keyTransparency = 80;
    int m_selKeyTransparency = 80;
    int m_cursorTransparency = 148;
    bool m_playing = false;
    TimeValue m_cursorTime = 0;
    // The transform mode class of the current-transform filter (0 until one
    // was on top of the stack).
    int m_lastTransformClass = 0;
    TrackBarKeyCache m_cache;
    // The drag in progress: at most one of these.
    bool m_rubberBand = false;
    bool m_moving = false;
    bool m_copying = false;
    bool m_scaling = false;
    bool m_rangeDrag = false;
    int m_rangeKind = 0;
    TimeValue m_rangeStartAtPress = 0;
    TimeValue m_rangeEndAtPress = 0;
    int m_pressX = 0;
    int m_currentX = 0;
    // The scale drag's fixed end and the end it moves.
    TimeValue m_scaleAnchor = 0;
    TimeValue m_scaleDragged = 0;
    // Pixels of the selected keys when the drag began.
    Tab<int> m_ghosts;
    HMODULE m_msimg = nullptr;
    using AlphaBlendFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
    AlphaBlendFn m_alphaBlend = nullptr;
    // The whole strip as last drawn during playback.
    HBITMAP m_background = nullptr;
    SIZE m_backgroundSize = {0, 0};
    bool m_backgroundValid = false;
};
