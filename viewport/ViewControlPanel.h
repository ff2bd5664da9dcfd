// The navigation panel: two rows of four view navigation buttons at the
// corner of the main window.  Which buttons it shows follows what the active
// viewport looks through (an ordinary view, a camera or a light).  Clicks go
// to the main window as commands (which start the navigation modes); a
// flyout choice is kept as a preference; a right-click opens the viewport
// configuration, except on the two zoom buttons with Ctrl or Alt held, where
// it zooms one step without entering a mode.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

class ICustButton;
class ICustToolbar;

// What the navigation buttons are for.
enum ViewControlKind {
    kViewControlOrdinary = 0,
    kViewControlCamera = 1,
    kViewControlLight = 2,
};

// The navigation button ids (the main window's commands of the same ids).
enum ViewControlButtonId {
    kNavZoomAll = 1,
    kNavDolly = 153,
    kNavTruck = 154,
    kNavPerspective = 155, // camera perspective, light hotspot
    kNavOrbit = 156,
    kNavPanCamera = 157, // no button ever fills its place
    kNavRoll = 158,
    kNavFieldOfView = 159, // camera field of view, light falloff
    kNavZoom = 50013,
    kNavRegionZoom = 50014,
    kNavZoomExtents = 50016,
    kNavPan = 50017,
    kNavArcRotate = 50018,
    kNavMaximize = 50026,
    kNavZoomExtentsAll = 50100,
};

// The main window's command that opens the viewport configuration.
constexpr int kViewportConfigCommand = 40023;
constexpr int kViewControlPlaceCount = 14;

class ViewControlPanel {
  public:
    ViewControlPanel() = default;
    ~ViewControlPanel();
    ViewControlPanel(const ViewControlPanel&) = delete;
    ViewControlPanel& operator=(const ViewControlPanel&) = delete;

    // The panel window (class "ViewControlPanel", a child of `parent`) and
    // its two toolbars with the ordinary buttons.  False when a window
    // could not be made.
    bool CreateViewControlPanel(HWND parent, DWORD style);
    // Releases the buttons and toolbars and destroys the window.
    void DestroyViewControlPanel();

    // Rebuilds the buttons for the kind and view type.  The same camera or
    // light kind only refreshes the dolly flyout; the pressed dolly, field
    // of view, truck and orbit buttons carry between camera and light.
    void UpdateViewControlButtons(int kind, int viewType);
    void ResetViewControlButtons() { UpdateViewControlButtons(kViewControlOrdinary, kPerspectiveViewType); }
    void SetViewControlButtonState(int id, int pressed);
    BOOL IsViewControlButtonPressed(int id);
    // The button in the id's place; null for ids without a place.
    ICustButton* GetViewControlButton(int id);
    HCURSOR GetNavigationCursor(int id) const;
    void MoveViewControlPanel(int x, int y, int width, int height);
    // 0: Alt chooses the zoom-step direction; 1: out; anything else: in.
    static void SetZoomClickMode(int mode);

    HWND GetWindow() const { return m_window; }
    int GetKind() const { return m_kind; }
    int GetViewType() const { return m_viewType; }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    static constexpr int kPerspectiveViewType = 7;

    void BuildButtons();
    void AddButton(ICustToolbar* toolbar, int id, int type, int icon, int help);
    void SetFlyout(int id, const int* icons, int count, int initial);
    void RefreshDollyFlyout();
    void ReleaseButtons();
    void ResetModeCursor();
    LRESULT OnSize(LPARAM lParam);
    LRESULT OnNotify(LPARAM lParam);
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    void StoreFlyoutChoice(int id);
    void ZoomStep(int id);
    const char* TooltipText(int id);

    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    HWND m_window = nullptr;
    HWND m_rowWindows[2] = {};
    HIMAGELIST m_images = nullptr;
    ICustToolbar* m_toolbars[2] = {};
    ICustButton* m_buttons[kViewControlPlaceCount] = {};
    int m_kind = kViewControlOrdinary;
    int m_viewType = kPerspectiveViewType;
    bool m_tipShowing = false;
    std::string m_tipText;
};

LRESULT CALLBACK ViewControlPanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
