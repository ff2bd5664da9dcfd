// The viewport panel: the one child window of the main window that holds the
// four viewports, shows them in up to four layout slots (a slot may hold a
// hosted window instead), keeps the active viewport and the slot labels, and
// lays the slots out for the current layout code.
//
// Viewport index and slot differ once a slot hosts a window: the viewports
// fill the slots without a hosted window in order, so the viewport shown in
// slot s is s minus the hosted slots before it.  Every lookup by slot or
// viewport index accepts 0-3 only; another index is an assertion report and
// answers -1 or null.
#pragma once

#include <viewport/RedrawPass.h>
#include <viewport/SavedViews.h>
#include <viewport/SplitterSet.h>
#include <viewport/StoredSlots.h>
#include <viewport/ViewportLayout.h>

#include <services/Viewport.h>
#include <services/HostedSlotWindow.h>
#include <services/ViewportSlotWindow.h>

#include <orvane/AppServices.h>
#include <orvane/SceneFile.h>

#include <string>

#include <windows.h>

// The command-line driver choice when none was given.
constexpr int kNoDriverChoice = -1;

// The driver the graphics windows are made with.
struct GraphicsDriverChoice {
    std::string renderer; // empty when none is named
    std::string device;
    int type = kGWDriverSoftwareZ;
};

// The panel's time-change callback: refreshes the views that look through
// nodes.
class ViewPanelTimeChange : public TimeChangeCallback {
  public:
    void TimeChanged(TimeValue t) override;
};

struct ConfigLoadState;

class ViewPanel {
  public:
    ViewPanel();
    ~ViewPanel();
    ViewPanel(const ViewPanel&) = delete;
    ViewPanel& operator=(const ViewPanel&) = delete;

    // Builds the panel window, its label windows and a graphics window per
    // viewport, then applies the default views and the two-by-two layout.
    // False when no graphics window could be made even as a headless one;
    // the panel is then unusable and the caller ends the program.
    bool CreateViewPanel(HWND parent, DWORD style);
    void DestroyViewPanel();
    // The panel as a new scene finds it: the four default views in layout
    // 0x74 with the perspective view active, every viewport's settings and
    // background as at start, no hosted windows, no saved views.
    void ResetDefaultViews();

    // The graphics driver from the ini file's "GFXRenderer", "GFXDevice"
    // and "GFXType" (the files joined to the drivers directory), where a
    // command-line choice (kNoDriverChoice when none) names the type and
    // batch mode always draws headless.
    static GraphicsDriverChoice ChooseGraphicsDriver(const char* driverDirectory, int commandLineChoice,
                                                     BOOL batchMode);

    // The "ViewportBackground" colour of the UI layout file: three numbers
    // written with the user's decimal separator, which the value must
    // contain.  Each number is read with that separator, whatever the C
    // runtime's locale.  False (colour untouched) for anything else.
    static bool ParseViewportBackground(const char* value, char decimalSeparator, Point3* color);

    HWND GetWindow() const { return m_window; }
    int GetDriverType() const { return m_driverType; }

    // ---- slots and hosted windows ----
    int GetLayoutSlotCount() const { return m_layouts.GetLayoutSlotCount(); }
    BOOL IsSlotHosted(int slot) const;
    int CountHostedWindows() const;
    int GetNumViewports() const;
    int GetViewportOfSlot(int slot) const;
    int GetSlotOfViewport(int viewport) const;
    ViewportSlotWindow* GetSlotObject(int slot);
    // The panel takes ownership of the hosted window.
    void SetSlotWindow(int viewport, HostedSlotWindow* hosted);
    void RemoveSlotWindow(int slot);
    void DeleteHostedWindows();
    // The hosted window of a slot; null for a viewport slot or another index.
    HostedSlotWindow* GetHostedSlotWindow(int slot) const;
    // The first hosted window (in slot order) that has the focus: its slot
    // (-1), the window object or its window (null).
    int FindFocusedHostedIndex() const;
    HostedSlotWindow* FindFocusedHostedWindow() const;
    HWND FindFocusedHostedHwnd() const;
    // The hosted window whose window is the handle, and its slot (-1).
    HostedSlotWindow* FindHostedWindowByHwnd(HWND window, int* slot) const;
    // Deactivates every hosted window (or every one but the serial's), then
    // redraws the borders.
    void DeactivateHostedWindows();
    void DeactivateOtherHostedWindows(int serial);
    // Puts a view kind (a choice of the layout page's kinds, sub-kind -1)
    // into a slot of the current layout (-1: the slot of viewport 0) and
    // redraws the views.
    void SetSlotKind(int kind, int slot);
    // The same for the active viewport's slot, else the slot of the
    // hosted window that has the focus, else slot 0.
    void SetActiveSlotKind(int kind);

    // ---- viewports ----
    // Viewport 0-3; null (after a report) for another index.
    Viewport* GetViewport(int index);
    HWND GetLabelWindow(int index) const;
    int GetActiveViewportIndex() const;
    Viewport* GetActiveViewport();
    void SetActiveViewportIndex(int index);
    // Activates the shown viewport whose label window is the handle, popping
    // the render region edit mode around the change; the navigation buttons
    // are rebuilt only when asked.  Answers 0.
    int SetActiveViewportByWindow(HWND window, int updateButtons);
    Viewport* FindViewport(HWND window);
    int FindViewportIndex(HWND window) const;

    // ---- labels ----
    void SetViewportLabel(int index, const char* text);
    const char* GetViewportLabel(int index) const;
    // The label's rectangle in its window (an empty one for another index).
    RECT GetLabelRect(int index) const;

    // ---- layout ----
    int GetLayoutCode() const { return m_layouts.GetCurrentCode(); }
    // Which of the two layouts (0 "Layout A", 1 "Layout B") is current.
    int GetLayoutIndex() const { return m_layouts.GetCurrentIndex(); }
    void SetLayoutIndex(int which) { m_layouts.SetCurrentIndex(which); }
    void SetAspectLock(float ratio) { m_aspectLock = ratio; }
    void SetViewportLayout(int code, int force);
    void ResizeViewPanel(int width, int height);
    void LayoutViewports(int code, int x, int y, int width, int height);
    void PositionSlotWindow(int show, int slot, int x, int y, int width, int height);
    void DrawViewportBorders(HDC dc);
    void UpdateGraphicsWindowStates();
    // Redraws the borders on the panel's own DC.
    void RedrawBorders();
    LayoutArea GetFittedArea() const { return m_area; }
    // Lays the current code out again keeping the split fractions; with
    // `redraw`, every viewport is drawn again.
    void RelayoutWithSplitters(int redraw);
    SplitterSet& GetSplitterSet() { return m_splitters; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // The "Performance" keys read at creation.
    int GetBufferCaching() const { return m_bufferCaching; }
    void SetBufferCaching(int on) { m_bufferCaching = on; }
    int GetLightAttenuation() const { return m_lightAttenuation; }
    void SetLightAttenuation(int on) { m_lightAttenuation = on; }
    int GetTimingInterval() const { return m_redrawPass.GetTimingInterval(); }

    // The brush static controls on the panel are drawn with, made once.
    HBRUSH GetStaticBrush();

    ViewPanelGhosting* GetGhosting() { return &m_ghosting; }
    BOOL GetGhostInWireframe() const { return m_ghostWire; }
    void SetGhostInWireframe(BOOL on) { m_ghostWire = on; }

    // The redraw pass: pass order, budget, degradation switches and the
    // timing thread.
    RedrawPass& GetRedrawPass() { return m_redrawPass; }

    // ---- one viewport alone ----
    // Maximizing moves the active viewport's record to index 0 (and the
    // record there to the active index) and shows slot layout 0x01;
    // restoring moves them back and reactivates the viewport by a click on
    // its label.  Records move whole, so pointers to them stay right.
    BOOL IsLayoutMaximized() const { return m_maximized; }
    // The index the maximized viewport had before it moved to index 0.
    int GetMaximizedIndex() const { return m_maximizedIndex; }
    void ToggleMaximizeViewport();
    // While maximized: brings the viewport showing the view type in; 1
    // when one did (or the maximized one already shows it).
    BOOL ActivateMaximizedViewType(int viewType);
    void ShowHostedWindows(bool show);
    // Shows the hosted window of the serial alone (layout 0x01, every
    // viewport hidden), or the layout again; the window is made active.
    void ToggleMaximizeHostedWindow(int serial);
    BOOL IsHostedWindowMaximized() const { return m_hostedMaximized; }
    // The active viewport alone at a fixed pixel size (layout 0xC1),
    // centred in the panel, for preview rendering; the end brings the
    // layout and the active viewport's index back.
    void BeginPreviewLayout(int width, int height);
    void EndPreviewLayout();
    BOOL IsPreviewLayout() const { return m_preview; }

    // The saved view of each view type 0-7.
    SavedViews& GetSavedViews() { return m_savedViews; }
    // The slot views of both layouts as the stored layout keeps them.
    StoredLayoutSlots& GetStoredSlots() { return m_storedSlots; }
    // Keeps what the slots of the layout now shown hold as `layout`'s
    // stored slots (before another layout takes the viewports).
    void StoreShownSlots(int layout);

    // ---- the configuration in the scene file (ViewPanelConfig.cpp) ----
    // Writes the chunks of the layout, the views, the viewport settings,
    // the active viewport, the maximize state and the splitters; a
    // maximized panel is written as the layout it came from, followed by
    // the maximize.  Always IO_OK.
    IOResult SaveViewportConfig(ISave* isave);
    // Reads them back: the panel is unmaximized first, the viewports get
    // the values a file without them gives.  A failed read of a layout
    // code or a view record ends the reading with its result.
    IOResult LoadViewportConfig(ILoad* iload);
    // Whether a load applies the file's unit display (on unless the scene
    // file's reader asks otherwise for a load of its own).
    void SetRestoreUnits(BOOL on) { m_restoreUnits = on; }

  private:
    bool CreateGraphicsWindows();
    void LoadPanelColors();
    void LoadGridColors();
    void LoadPerformanceSettings();
    void LoadGhostingSettings();
    void LoadAdaptiveDegradation();
    void ExchangeViewports(int a, int b);
    int LastActiveIndex() const;
    void Deactivate(int index);
    void Activate(int index);
    void ChangeActiveViewport(int old, int index, int updateButtons);
    void ExchangeAndRelabel(int index);
    void Maximize();
    void Restore();
    void ApplyLayoutKeepingSplitters(int code);
    void ShowHostedWindowsBut(int slot, bool show);
    void InvalidateShownViewports();
    void ShowUnmaximizedArrangement(bool unmaximized);
    IOResult LoadConfigChunk(ILoad* iload, USHORT id, ConfigLoadState& state);
    bool LoadStoredSlotChunk(ILoad* iload, USHORT id, IOResult* result);
    void LoadLayoutCode(int layout, int code);
    void ReopenHostedWindow(int slot, const char* name);
    void OpenHostedByCommand(int slot, WORD command, LPARAM lParam);
    void SaveStoredSlots(ISave* isave, int layout);
    void LoadSplitterFractions(ILoad* iload);

    int m_width = kLayoutMinPanelSize;
    int m_height = kLayoutMinPanelSize;
    HWND m_window = nullptr;
    HWND m_parent = nullptr;
    Viewport* m_viewports[kViewportSlotCount] = {};
    HostedSlotWindow* m_hosted[kViewportSlotCount] = {};
    HWND m_labelWindows[kViewportSlotCount] = {};
    std::string m_labels[kViewportSlotCount];
    RECT m_labelRects[kViewportSlotCount] = {};
    RECT m_labelAreas[kViewportSlotCount] = {};
    ViewLayoutCodes m_layouts;
    SplitterSet m_splitters;
    float m_aspectLock = 4.0f / 3.0f;
    int m_maximized = 0;
    int m_maximizedIndex = 0;
    int m_savedCode = kLayoutFour;
    int m_visibleSlot = 0;
    int m_hostedMaximized = 0;
    HBRUSH m_staticBrush = nullptr;
    int m_preview = 0;
    int m_previewSavedActive = 0;
    int m_previewSavedCode = kLayoutFour;
    int m_previewWidth = 0;
    int m_previewHeight = 0;
    LayoutArea m_area = {0, 0, kLayoutMinPanelSize, kLayoutMinPanelSize};
    ViewPanelGhosting m_ghosting;
    BOOL m_ghostWire = TRUE;
    RedrawPass m_redrawPass{*this};
    int m_driverType = kGWDriverSoftwareZ;
    GraphicsDriverChoice m_driver;
    int m_bufferCaching = 1;
    int m_lightAttenuation = 0;
    SavedViews m_savedViews;
    StoredLayoutSlots m_storedSlots;
    BOOL m_restoreUnits = TRUE;
    ViewPanelTimeChange m_timeChange;
    bool m_timeChangeAdded = false;
};
