// The navigation commands: view and camera navigation modes, zoom extents,
// the single-view toggle, zoom, pan and rotation steps and the cancel key.
#include <app/commands/intern/ViewCommandsIntern.h>

#include <app/Application.h>
#include <app/MainWindowOps.h>
#include <app/MessageLoop.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/ViewportServices.h>

#include <orvane/interact/MouseManager.h>

#include <algorithm>
#include <iterator>

namespace {

// How a navigation command chooses its mode from the active view type.
enum class ModeChoice {
    Always,       // the view mode, whatever the view
    BelowCamera,  // the view mode for types below the camera, else the camera mode
    OnlyCamera,   // the camera mode for a camera view, else the view mode
    CameraAlways, // the camera mode, whatever the view
};

struct NavigationRow {
    int command;
    ModeChoice choice;
    int viewMode;
    int cameraMode;
};

constexpr NavigationRow kNavigationRows[] = {
    {50013, ModeChoice::BelowCamera, CID_ZOOMVIEW, CID_CAMDOLLY},
    {153, ModeChoice::BelowCamera, CID_ZOOMVIEW, CID_CAMDOLLY},
    {50017, ModeChoice::BelowCamera, CID_PANVIEW, CID_CAMTRUCK},
    {154, ModeChoice::BelowCamera, CID_PANVIEW, CID_CAMTRUCK},
    {40202, ModeChoice::OnlyCamera, CID_PANVIEW, CID_CAMTRUCK},
    {40203, ModeChoice::BelowCamera, CID_ROTATEVIEW, CID_CAMROTATE},
    {156, ModeChoice::CameraAlways, 0, CID_CAMROTATE},
    {50018, ModeChoice::Always, CID_ROTATEVIEW, 0},
    {50014, ModeChoice::Always, CID_ZOOMREGION, 0},
    {155, ModeChoice::CameraAlways, 0, CID_CAMPERSP},
    {158, ModeChoice::CameraAlways, 0, CID_CAMROLL},
    {159, ModeChoice::CameraAlways, 0, kStdMode210},
    {1, ModeChoice::Always, kStdMode204, 0},
};

// Axis, direction and step size of the rotation step commands from 350.
struct RotateStep {
    int axis;
    int direction;
    int large;
};
constexpr int kFirstRotateCommand = 350;
constexpr RotateStep kRotateSteps[] = {
    {0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1},
    {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0},
};

// Zoom-button clicks: the forced zoom direction and the navigation button.
struct ZoomClick {
    int command;
    int mode;
    int button;
};
constexpr ZoomClick kZoomClicks[] = {
    {297, 1, 50013},
    {298, 2, 50013},
    {323, 2, 1},
    {324, 1, 1},
};
// The notification code of a zoom-button click the program makes.
constexpr int kZoomClickCode = 8183;

// The crosshair is off while the single-view toggle rebuilds the views.
constexpr DWORD kCrossHairPause = 250;

// The point, off every window, at which a cancel presses the right button.
constexpr int kCancelPoint = -10;

// Runs zoom extents with both use-selection preferences set for the
// duration and put back afterwards.
void ZoomExtentsWithSelection(const CommandMessage& message, BOOL useSelection, int allViewsCommand)
{
    StopPlayback();
    const BOOL previous = GetExtUseSelSet();
    const BOOL previousAll = GetExtAllUseSelSet();
    SetExtUseSelSet(useSelection);
    SetExtAllUseSelSet(useSelection);
    CmdZoomExtents(message.id == allViewsCommand, message.lParam != 0);
    SetExtUseSelSet(previous);
    SetExtAllUseSelSet(previousAll);
}

} // namespace

LRESULT OnNavigationMode(const CommandMessage& message)
{
    const auto* row = std::find_if(std::begin(kNavigationRows), std::end(kNavigationRows),
                                   [&](const NavigationRow& entry) { return entry.command == message.id; });
    if (row == std::end(kNavigationRows))
        return 0;
    const int type = GetViewportViewType(ActiveViewport());
    bool camera = false;
    switch (row->choice) {
    case ModeChoice::Always:
        break;
    case ModeChoice::BelowCamera:
        camera = type >= kViewTypeCamera;
        break;
    case ModeChoice::OnlyCamera:
        camera = type == kViewTypeCamera;
        break;
    case ModeChoice::CameraAlways:
        camera = true;
        break;
    }
    // Camera modes move a node, which playback would move back.
    if (camera)
        StopPlayback();
    ModeStackPushStd(camera ? row->cameraMode : row->viewMode);
    return 0;
}

LRESULT OnZoomExtents(const CommandMessage& message)
{
    StopPlayback();
    CmdZoomExtents(message.id == 50100, message.lParam != 0);
    return 0;
}

LRESULT OnZoomExtentsSelected(const CommandMessage& message)
{
    ZoomExtentsWithSelection(message, TRUE, 311);
    return 0;
}

LRESULT OnZoomExtentsUnselected(const CommandMessage& message)
{
    ZoomExtentsWithSelection(message, FALSE, 331);
    return 0;
}

LRESULT OnToggleSingleView(const CommandMessage&)
{
    StopPlayback();
    // A mode holding the mouse keeps its views; a control's own capture (a
    // spinner drag) does not stop the toggle.
    if (IsMouseCaptured() || IsUndoMenuDisabled())
        return 0;
    const BOOL crossHair = GetCrossHairCursor();
    if (crossHair) {
        SetCrossHairCursor(FALSE);
        RedrawAtCurrentTime();
        PauseViewCommand(kCrossHairPause);
    }
    ReleaseViewportTextures();
    CmdToggleSingleView();
    if (crossHair) {
        PauseViewCommand(kCrossHairPause);
        SetCrossHairCursor(TRUE);
    }
    return 0;
}

LRESULT OnZoomStep(const CommandMessage& message)
{
    ZoomActiveViewStep(message.id == 320 ? 1 : 0);
    return 0;
}

LRESULT OnPanToCursor(const CommandMessage&)
{
    PanViewToCursor();
    return 0;
}

LRESULT OnZoomButtonClick(const CommandMessage& message)
{
    const auto* click = std::find_if(std::begin(kZoomClicks), std::end(kZoomClicks),
                                     [&](const ZoomClick& entry) { return entry.command == message.id; });
    if (click == std::end(kZoomClicks))
        return 0;
    SetZoomClickMode(click->mode);
    if (HWND panel = GetViewControlPanelWindow())
        SendMessageA(panel, WM_COMMAND, MAKEWPARAM(click->button, kZoomClickCode), 0);
    SetZoomClickMode(0);
    return 0;
}

LRESULT OnRotateStep(const CommandMessage& message)
{
    const int index = message.id - kFirstRotateCommand;
    if (index < 0 || index >= static_cast<int>(std::size(kRotateSteps)))
        return 0;
    const RotateStep& step = kRotateSteps[index];
    RotateActiveViewStep(step.axis, step.direction, step.large);
    return 0;
}

LRESULT OnCancelMouseOperation(const CommandMessage&)
{
    if (CmdIsAnimPlaying()) {
        CmdStopAnimPlayback();
        return 0;
    }
    MouseManager* mouse = GetMouseManager();
    HWND view = GetViewportWindow(GetActiveViewportIndex());
    if (!mouse || !view)
        return 0;
    // A right click outside every window ends what the left button began.
    const WORD coordinate = static_cast<WORD>(kCancelPoint);
    const LPARAM point = static_cast<LPARAM>(static_cast<LONG>(MAKELONG(coordinate, coordinate)));
    mouse->MouseWinProc(view, WM_RBUTTONDOWN, MK_RBUTTON, point);
    mouse->MouseWinProc(view, WM_RBUTTONUP, 0, point);
    if (ModeStackGetTopID() == kPickModeId)
        mouse->MouseWinProc(view, WM_MOUSE_CANCEL_INTERACTION, 0, point);
    return 0;
}

LRESULT OnSubObjectCommand(const CommandMessage&)
{
    TaskSubObjectCommand();
    FocusActiveViewport();
    return 0;
}
