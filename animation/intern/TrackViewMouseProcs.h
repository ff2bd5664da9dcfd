// The mouse procedures of a track view's key panes: the key selection
// procedure that every key tool runs under with the tools it hands drags to
// (move and add keys, slide keys, scale keys, scale values), the right
// click, the time tools of the time mode, the range bars, and the
// navigation tools (pan, zoom, zoom region).  A view owns one of each
// (`TrackViewMouseProcs`) and installs them with its `MouseManager`; the
// edit modes choose which one the left button runs.
//
// Every edit runs in `theHold` from the press to the release (accepted as
// one undo step) or the abort (cancelled, with notification 0x70000001
// broadcast); the playback ticks are suspended for the whole drag.
#pragma once

#include <animation/intern/TrackViewCommandIds.h>

#include <orvane/AnimTrack.h>
#include <orvane/builtin/TimeMap.h>
#include <orvane/interact/CommandMode.h>

#include <windows.h>

class TVWindow;
struct TrackHitList;

// The curve mode's move-keys flyout entries.
constexpr int kMoveTimeAndValue = 0;
constexpr int kMoveTimeOnly = 1;
constexpr int kMoveValueOnly = 2;

// The mouse manager's modifier flags as the procedures read them.
constexpr int kCloneModifier = MOUSE_SHIFT;
constexpr int kAddModifier = MOUSE_CTRL;
constexpr int kRemoveModifier = MOUSE_ALT;

// Broadcast when a drag is aborted: whoever shows key times reads them again.
constexpr int kNotifyKeyDragAborted = 0x70000001;

// HitTestKeys flag words of the procedures.
constexpr DWORD kHitPress = 0x405;
constexpr DWORD kHitPressCurveMove = 0x40D;
constexpr DWORD kHitClick = 0x402;
constexpr DWORD kHitAddKey = 0x404;
constexpr DWORD kHitHover = 0x40C;
constexpr DWORD kHitRightClick = 0x406;
constexpr DWORD kHitRectReplace = 0x800;
constexpr DWORD kHitRectAdd = 0x802;
constexpr DWORD kHitRectRemove = 0x801;

// The cursor over a part of a range bar (HitTestRangeBar's parts): the
// ends, the whole bar, else the arrow.
HCURSOR RangeBarCursor(int part);

// Key times move through these maps (map with the current parameters,
// prevmap with those of the previous move); times snap to frames while the
// view snaps.
class OffsetTimeMap final : public TimeMap {
  public:
    OffsetTimeMap(TVWindow& view, TimeValue offset, TimeValue previous)
        : m_view(view), m_offset(offset), m_previous(previous)
    {
    }
    TimeValue map(TimeValue t) override;
    TimeValue prevmap(TimeValue t) override;
    void Accept() override { m_previous = m_offset; }

  private:
    TVWindow& m_view;
    TimeValue m_offset;
    TimeValue m_previous;
};

class ScaleAboutTimeMap final : public TimeMap {
  public:
    ScaleAboutTimeMap(TVWindow& view, float scale, TimeValue origin, float previousScale, TimeValue previousOrigin)
        : m_view(view), m_scale(scale), m_origin(origin), m_previousScale(previousScale),
          m_previousOrigin(previousOrigin)
    {
    }
    TimeValue map(TimeValue t) override;
    TimeValue prevmap(TimeValue t) override;
    void Accept() override
    {
        m_previousScale = m_scale;
        m_previousOrigin = m_origin;
    }

  private:
    TVWindow& m_view;
    float m_scale;
    TimeValue m_origin;
    float m_previousScale;
    TimeValue m_previousOrigin;
};

class LinearTimeMap final : public TimeMap {
  public:
    LinearTimeMap(TVWindow& view, float scale, TimeValue offset, float previousScale, TimeValue previousOffset)
        : m_view(view), m_scale(scale), m_offset(offset), m_previousScale(previousScale),
          m_previousOffset(previousOffset)
    {
    }
    TimeValue map(TimeValue t) override;
    TimeValue prevmap(TimeValue t) override;
    void Accept() override
    {
        m_previousScale = m_scale;
        m_previousOffset = m_offset;
    }

  private:
    TVWindow& m_view;
    float m_scale;
    TimeValue m_offset;
    float m_previousScale;
    TimeValue m_previousOffset;
};

// A procedure that belongs to one view, with the steps its drags share.
class TrackViewMouseProc : public MouseCallBack {
  public:
    explicit TrackViewMouseProc(TVWindow& view) : m_view(view) {}

  protected:
    // At a press: the time bar's position kept for an abort, a hold opened,
    // the playback ticks suspended and the viewports told a drag begins.
    void BeginDrag();
    // At a release: the ticks resumed, the rows told the mouse cycle ended
    // (NotifyTracksMouseCycle's mode), the hold accepted under `name` and
    // the time scroll range fitted again.
    void AcceptDrag(int cycle, const char* name);
    // At an abort: the time bar's position put back, 0x70000001 broadcast,
    // the hold cancelled, the time scroll range fitted, the ticks resumed.
    void CancelDrag();
    // The hold put back to the press, each track's repaint held until the
    // step shows: a step over many tracks repaints once.
    void RestoreStep();
    // A step painted before the next message arrives.
    void ShowStep();
    // The viewports redrawn at the current time (4 begin, 0 during, 8 end).
    void RedrawViewports(DWORD step);

    TVWindow& m_view;
    int m_scroll = 0;
};

// ---- key editing ----

class MoveKeysMouseProc final : public TrackViewMouseProc {
  public:
    using TrackViewMouseProc::TrackViewMouseProc;
    // Add keys: the press adds a key first, in a super hold of its own.
    void SetAddKeys(bool on) { m_addKeys = on; }
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    int Press(HWND hwnd, IPoint2 m);
    void Move(HWND hwnd, int flags, IPoint2 m);
    void Release();
    void Abort();
    void DragTangent(HWND hwnd, int flags, IPoint2 m);
    void ShowOffset(TimeValue offset);

    bool m_addKeys = false;
    bool m_tangent = false;
    IPoint2 m_press{0, 0};
    TimeValue m_previousOffset = 0;
};

class SlideKeysMouseProc final : public TrackViewMouseProc {
  public:
    using TrackViewMouseProc::TrackViewMouseProc;
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    IPoint2 m_press{0, 0};
    TimeValue m_previousOffset = 0;
};

class ScaleKeysMouseProc final : public TrackViewMouseProc {
  public:
    using TrackViewMouseProc::TrackViewMouseProc;
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    void Finish();

    IPoint2 m_press{0, 0};
    TimeValue m_origin = 0;
    float m_previousScale = 1.0f;
    TimeValue m_previousOrigin = 0;
};

class ScaleValuesMouseProc final : public TrackViewMouseProc {
  public:
    using TrackViewMouseProc::TrackViewMouseProc;
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    void Finish(HWND hwnd);

    IPoint2 m_press{0, 0};
    float m_startValue = 0.0f;
};

class RangeBarMouseProc;

// Every key tool runs under this procedure: it selects keys (by a click, a
// rectangle or the modifiers), clones them for a copy drag, and hands a
// drag past the threshold to the current tool (or a press on a range bar
// to the range tool).
class KeySelectMouseProc final : public TrackViewMouseProc {
  public:
    KeySelectMouseProc(TVWindow& view, RangeBarMouseProc& rangeTool) : TrackViewMouseProc(view), m_rangeTool(rangeTool)
    {
    }
    // id: the key tool's command id; tool: its drag procedure (may be null).
    void SetTool(int id, MouseCallBack* tool)
    {
        m_toolId = id;
        m_tool = tool;
    }
    int ToolId() const { return m_toolId; }
    MouseCallBack* Tool() const { return m_tool; }
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    int Press(HWND hwnd, int flags, IPoint2 m);
    int PressKeys(HWND hwnd, int flags, IPoint2 m);
    void StartRegion(int flags);
    int Move(HWND hwnd, int flags, IPoint2 m);
    int Release(HWND hwnd, int flags, IPoint2 m);
    void Abort(HWND hwnd, IPoint2 m);
    void FreeMove(HWND hwnd, IPoint2 m);
    int HandToTool(HWND hwnd, int msg, int point, int flags, IPoint2 m);

    RangeBarMouseProc& m_rangeTool;
    MouseCallBack* m_tool = nullptr;
    int m_toolId = kMoveKeysTool;
    bool m_dragging = false;
    bool m_clickPending = false;
    bool m_region = false;
    bool m_add = false;
    bool m_clone = false;
    bool m_cloning = false;
    bool m_clearOnRelease = false;
    bool m_rangeActive = false;
    IPoint2 m_press{0, 0};
    IPoint2 m_last{0, 0};
};

// Installed for the whole life of the view on the right button.
class KeyPaneRightClickMouseProc final : public TrackViewMouseProc {
  public:
    using TrackViewMouseProc::TrackViewMouseProc;
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;
};

// ---- time, ranges and navigation ----

class SelectTimeMouseProc : public TrackViewMouseProc {
  public:
    using TrackViewMouseProc::TrackViewMouseProc;
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  protected:
    int SelectTime(HWND hwnd, int msg, int point, IPoint2 m);

  private:
    TimeValue m_anchor = 0;
    TimeValue m_before[2] = {0, 0};
};

class InsertTimeMouseProc final : public SelectTimeMouseProc {
  public:
    using SelectTimeMouseProc::SelectTimeMouseProc;
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    IPoint2 m_press{0, 0};
    TimeValue m_anchor = 0;
};

class ScaleTimeMouseProc final : public SelectTimeMouseProc {
  public:
    using SelectTimeMouseProc::SelectTimeMouseProc;
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    bool m_active = false;
    IPoint2 m_press{0, 0};
    TimeValue m_start = 0;
    TimeValue m_end = 0;
    TimeValue m_origin = 0;
};

class RangeBarMouseProc final : public TrackViewMouseProc {
  public:
    using TrackViewMouseProc::TrackViewMouseProc;
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    int Press(HWND hwnd, IPoint2 m);
    void Move(HWND hwnd, IPoint2 m);
    void Finish(bool accept);

    IPoint2 m_press{0, 0};
    int m_row = -1;
    int m_part = 0;
    TimeValue m_anchor = 0;
    Interval m_range;
    Interval m_ownRange;
    Interval m_current;
    float m_previousScale = 1.0f;
    TimeValue m_previousOffset = 0;
};

class TVPanMouseProc final : public TrackViewMouseProc {
  public:
    using TrackViewMouseProc::TrackViewMouseProc;
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    IPoint2 m_press{0, 0};
    int m_origin = 0;
    int m_offset = 0;
};

class TVZoomMouseProc final : public TrackViewMouseProc {
  public:
    using TrackViewMouseProc::TrackViewMouseProc;
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    void Zoom(HWND hwnd, int flags, IPoint2 m);
    // Ctrl swaps the kind of zoom; read from the keyboard state.
    static bool ControlHeld();

    IPoint2 m_press{0, 0};
    float m_valueScale = 0.0f;
    float m_valueSpan = 0.0f;
    float m_timeScale = 0.0f;
    int m_origin = 0;
    int m_offset = 0;
    TimeValue m_centreTime = 0;
    float m_centreValue = 0.0f;
};

class TVZoomRegionMouseProc final : public TrackViewMouseProc {
  public:
    using TrackViewMouseProc::TrackViewMouseProc;
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

  private:
    IPoint2 m_press{0, 0};
    IPoint2 m_last{0, 0};
};

// One of each procedure, owned by a view.
struct TrackViewMouseProcs {
    explicit TrackViewMouseProcs(TVWindow& view);

    MoveKeysMouseProc moveKeys;
    SlideKeysMouseProc slideKeys;
    ScaleKeysMouseProc scaleKeys;
    ScaleValuesMouseProc scaleValues;
    RangeBarMouseProc rangeBars;
    KeySelectMouseProc keySelect;
    KeyPaneRightClickMouseProc rightClick;
    SelectTimeMouseProc selectTime;
    InsertTimeMouseProc insertTime;
    ScaleTimeMouseProc scaleTime;
    TVPanMouseProc pan;
    TVZoomMouseProc zoom;
    TVZoomRegionMouseProc zoomRegion;

    // The procedure the left button runs for a key tool in an edit mode:
    // the key selection procedure holding the tool, or the tool's own
    // procedure; null for an id that names no tool.
    MouseCallBack* KeyToolProc(int id, int editMode);
    MouseCallBack* NavigationProc(int kind);
};
