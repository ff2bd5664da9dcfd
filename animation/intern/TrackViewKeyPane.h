// A key pane of a track view (class "TVTrackWindow"): every row's keys,
// ranges or, in the curve mode, the selected tracks' function curves over
// time, the time cursor and the edit-time range.  The tracks draw their
// own keys and curves; the pane draws frames, backgrounds, grids and
// cursors, and answers the key, curve and range-bar hit tests.  With the
// no-erase drawing option on, the pane paints into an off-screen buffer and
// copies it to the window.
#pragma once

#include <orvane/AnimTrack.h>
#include <orvane/Interval.h>

#include <windows.h>

class IOffScreenBuf;
class TVWindow;
struct TrackHitList;
struct TrackItem;
struct NotifyInfo;

// Command 40017 flips the no-erase drawing option.
constexpr UINT kNoEraseDrawingCommand = 40017;

// HitTestTracks flags and answers beyond TRACKHIT_FIRST_ONLY.
constexpr DWORD kHitGoOnAfterRangeBar = 0x800;
constexpr DWORD kHitSelectedCurvesOnly = 0x1000;
constexpr int kHitAnswerNone = 0;
constexpr int kHitAnswerFound = 5;
constexpr int kHitAnswerOnRangeBar = 6;
constexpr int kHitAnswerOnCurve = 7;
constexpr int kHitAnswerCurveAlone = 8;

// HitTestRangeBar parts.
constexpr int kRangeBarNoPart = 0;
constexpr int kRangeBarStart = 1;
constexpr int kRangeBarEnd = 2;
constexpr int kRangeBarMiddle = 3;
constexpr int kRangeBarOutside = 4;

class TVTrackWindow {
  public:
    TVTrackWindow(TVWindow& owner, int index, HWND window);
    ~TVTrackWindow();
    TVTrackWindow(const TVTrackWindow&) = delete;
    TVTrackWindow& operator=(const TVTrackWindow&) = delete;

    HWND Window() const { return m_window; }
    // The off-screen picture; null only when the window is not one.
    IOffScreenBuf* Buffer() const { return m_buffer; }

    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    // Paints the whole pane into a device context.
    void Paint(HDC dc, const RECT& update);

    // The time cursor moves from `from` to `to`: two XOR lines per row, on
    // the window and in a valid buffer.
    void MoveTrackTimeCursor(TimeValue from, TimeValue to);
    // XOR bars of the edit-time range: drawn twice at the same place they
    // leave the pixels as they were.
    void DrawTimeSelection(Interval range);
    void InvalidateTimeCursorColumn(int x);
    void DrawPaneTimeLine(int x);

    // Keys (or, in the curve mode, curves) in a rectangle; the list is the
    // caller's to free.  Answers kHitAnswer values.
    int HitTestTracks(const RECT& area, TrackHitList*& list, DWORD flags);
    // The row under y and the part of its range bar under x; -1 without
    // a row.
    int HitTestRangeBar(int x, int y, int& part);

    RECT GetCurveAreaRect() const;
    // The lowest and highest value of the selected rows' curves; 0 to 100
    // without any, widened to 40 around a flat one.
    void GetSelectedCurvesValueRange(float& low, float& high);
    void ZoomValueExtents();
    void UpdateValueScrollRange();
    void SetValueScrollRange(float low, float high);

  private:
    static void OnColoursChanged(void* param, NotifyInfo* info);
    void OnPaint();
    void OnSize();
    void DrawTrackRows(HDC dc, const RECT& update);
    void DrawTrackRow(HDC dc, int row, int tx, int top);
    void DrawRangeBar(HDC dc, int row, int top, int height);
    void DrawEditTimeBar(HDC dc, int top, int bottom);
    void DrawTrackBackground(HDC dc, RECT area, bool active);
    void DrawTickLines(HDC dc, const RECT& area, TimeValue first, TimeValue last);
    void DrawFunctionCurves(HDC dc);
    void DrawValueGrid(HDC dc, const RECT& area);
    void DrawTrackTimeCursor(HDC dc, TimeValue t, int top, int bottom);
    void DrawTimeSelectionBars(HDC dc, Interval range);
    int HitTestTrackRow(int row, const RECT& area, int top, int bottom, TrackHitList*& list, DWORD flags);
    int HitTestCurves(const RECT& area, TrackHitList*& list, DWORD flags);
    int Width() const;
    int Height() const;
    int X(TimeValue t) const;
    // Curve mode: pixels per value unit and the value offset.
    float ValueScale() const;
    int ValueOffset() const;
    bool RowHoldsAnimation(const TrackItem& row) const;

    TVWindow& m_owner;
    int m_index;
    HWND m_window;
    IOffScreenBuf* m_buffer = nullptr;
};
