// The viewport panel's splitter set: the three split fractions F0, F1 and F2
// that LayoutViewports reads, the lock that keeps them while a layout is
// rebuilt (dragging a bar, maximize and restore), and up to three bar
// windows ("VptSplitterBar") in the gaps between the slots.  Dragging a bar
// moves its split line, dragging where two bars cross moves both, and a
// right click offers "Reset Layout".
#pragma once

#include <viewport/ViewportLayout.h>

#include <windows.h>

class SplitterSet;
class ViewPanel;

enum SplitterOrientation : int {
    kSplitterUnused = 0,
    kSplitterHorizontal = 1, // runs along x, moves in y
    kSplitterVertical = 2,   // runs along y, moves in x
};

enum SplitterExtent : int {
    kSplitterToOtherBar = 1, // ends at the first bar of the other orientation
    kSplitterToAreaEnd = 2,
};

// One bar; its fraction is the set's.
struct SplitterBar {
    SplitterSet* set = nullptr;
    HWND window = nullptr;
    int index = 0;
    int orientation = kSplitterUnused;
    int attach = 0; // starts at the first bar of the other orientation
    int extent = kSplitterToAreaEnd;
    int position = 0; // top or left edge, panel client pixels
    int minPosition = 0;
    int maxPosition = 0;
    int dragging = 0;
    int crossing = -1; // the other bar the drag started on, or -1
    POINT last = {0, 0};
};

class SplitterSet {
  public:
    SplitterSet();
    SplitterSet(const SplitterSet&) = delete;
    SplitterSet& operator=(const SplitterSet&) = delete;
    ~SplitterSet() { DestroySplitterSet(); }

    void AttachSplitterSet(ViewPanel* panel) { m_panel = panel; }
    ViewPanel* GetPanel() const { return m_panel; }

    // Sets F0-F2 to the code's defaults; nothing while locked.
    void ResetSplitterFractions(int code);
    // Nothing while locked, or for an index outside 0-2 (assertion report).
    void SetSplitterFraction(int index, float value);
    // 0.5 for an index outside 0-2 (assertion report).
    float GetSplitterFraction(int index) const;
    LayoutFractions GetSplitterFractions() const { return m_fractions; }

    void LockSplitterSet() { m_locked = 1; }
    void UnlockSplitterSet() { m_locked = 0; }
    int IsSplitterSetLocked() const { return m_locked; }

    // Destroys the bar windows, resets the fractions to the code's
    // defaults and makes the code's bars as children of `parent`.
    void BuildSplitterBars(int code, HWND parent);
    void DestroySplitterSet();
    void SetSplitterArea(const LayoutArea& area) { m_area = area; }
    LayoutArea GetSplitterArea() const { return m_area; }
    void ShowSplitterBars(bool show);
    // Drag limits in pixels for an area of width x height, from the stored
    // fractions.
    void SetSplitterLimits(int code, int width, int height);
    // Takes the bars' positions (-1: the code has no such bar) and moves
    // their windows along their spans in the area.
    void PlaceSplitterBars(const int positions[kSplitterBarCount]);

    SplitterBar& Bar(int index) { return m_bars[index]; }
    const SplitterBar& Bar(int index) const { return m_bars[index]; }
    // The first bar other than `except` whose window, grown by 2 pixels,
    // holds the panel client point; -1 when none.
    int FindBarAt(POINT panelPoint, int except) const;
    // The bar's clamped coordinate across it as a fraction of the panel's
    // whole client extent (the fractions are the panel's, not the area's).
    void TakeFractionFromPoint(int index, POINT panelPoint);

  private:
    int FirstBarOf(int orientation) const;

    SplitterBar m_bars[kSplitterBarCount];
    ViewPanel* m_panel = nullptr;
    LayoutArea m_area = {0, 0, 0, 0};
    LayoutFractions m_fractions = {{0.5f, 0.5f, 0.5f}};
    int m_locked = 0;
};

// The bar windows' procedure (SplitterBars.cpp); a bar's window keeps its
// SplitterBar in the user data.
LRESULT CALLBACK SplitterBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Makes the bar's window (the class is registered once per run); true when
// it exists.
bool CreateSplitterBar(SplitterBar& bar, HWND parent, int orientation, int attach, int extent);
// The coordinate across the bar (y of a horizontal bar, x of a vertical
// one) clamped to its limits.
int ClampToSplitterBar(const SplitterBar& bar, POINT panelPoint);
