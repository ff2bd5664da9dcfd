// The view and viewport rows: which viewport operations each command makes.
#include "ViewCommandDoubles.h"

#include <app/Application.h>
#include <app/resource.h>

#include <lexari/ResourceManager.h>

#include <orvane/ids.h>

namespace viewcmds {
namespace {

// Runs the view and viewport commands against doubles and compares the joined call log as one
// string, so the order of calls counts as well as their arguments. Tests fill in viewports, modes,
// selection or scene first, run a command, then read the log or the state the doubles kept.
// Toggles depend on that kept state, because a second run has to see what the first one left. Many
// commands finish alike, and the two constants here hold those common endings.
const char kViewRedraw[] = "RedrawViews(160,2); RefreshRenderDialog()";
// The same ending preceded by a clip plane fit. It names vp0, so it suits only commands that act
// on the first viewport.
const char kFitAndRedraw[] = "FitClipPlanesToBox(vp0); RedrawViews(160,2); RefreshRenderDialog()";

// Uses the separator that log.Joined() puts between calls.
std::string With(const std::string& calls, const std::string& tail)
{
    return calls + "; " + tail;
}

// The nodes are members so that the pointers tests put into the camera, spot light and selection
// lists stay valid for the whole test.
class ViewRows : public ViewCommandFixture {
  protected:
    TestNode camera0{"Camera01"};
    TestNode camera1{"Camera02"};
    TestNode spot0{"Spot01"};
    TestNode spot1{"Spot02"};
    TestNode box{"Box01"};
};

TEST_F(ViewRows, EachCommandReachesItsViewportOperations)
{
    // Ids from 160 and 228 pick by position: 161 takes the second camera and 228 the first spot
    // light.
    viewports.cameras = {&camera0, &camera1};
    viewports.spotLights = {&spot0, &spot1};
    const std::string view = "UpdateViewControlButtons(0,";
    // Optional third and fourth values are the notification code and lParam. 40196 passes an
    // lParam of 7 through but turns the broadcast marker into 0, and 40702 sends 1 without an
    // lParam and 0 with one. The grid view commands don't map to sub types in order: 40315 gives
    // 0, 40317 gives 5 and 40320 gives 4.
    ExpectCalls({
        {40059, With("SetActiveViewType(2); " + view + "2); InvalidateViewport(vp0,0)", kFitAndRedraw)},
        {40060, With("SetActiveViewType(4); " + view + "4); InvalidateViewport(vp0,0)", kFitAndRedraw)},
        {40064, With("SetActiveViewType(5); " + view + "5); InvalidateViewport(vp0,0)", kFitAndRedraw)},
        {40182, With("SetActiveViewType(7); " + view + "7); InvalidateViewport(vp0,0)", kFitAndRedraw)},
        {40183, With("SetActiveViewType(6); " + view + "6); InvalidateViewport(vp0,0)", kFitAndRedraw)},
        // Sent by the program itself: the render dialog only.
        {40061,
         "SetActiveViewType(0); " + view +
             "0); InvalidateViewport(vp0,0); FitClipPlanesToBox(vp0); "
             "RefreshRenderDialog()",
         0, kBroadcastMarker},
        {161, With("SetCameraView(vp0,Camera02); UpdateViewControlButtons(1,0)", kViewRedraw)},
        {228, With("SetSpotView(vp0,Spot01); UpdateViewControlButtons(2,0)", kFitAndRedraw)},
        {40215, With("SetShapeView(vp0); UpdateViewControlButtons(0,13)", kFitAndRedraw)},
        {40135, With("SetViewSubType(vp0,-1); SetGridView(vp0); UpdateViewControlButtons(0,9)", kFitAndRedraw)},
        {40315, With("SetViewSubType(vp0,0); SetGridView(vp0); UpdateViewControlButtons(0,9)", kFitAndRedraw)},
        {40317, With("SetViewSubType(vp0,5); SetGridView(vp0); UpdateViewControlButtons(0,9)", kFitAndRedraw)},
        {40320, With("SetViewSubType(vp0,4); SetGridView(vp0); UpdateViewControlButtons(0,9)", kFitAndRedraw)},
        {40227, "SaveActiveView()"},
        {40228, "RestoreActiveView()"},
        {40104, "ViewportUndoViewChange(vp0)"},
        {40101, "ViewportRedoViewChange(vp0)"},
        {40095, "ShowViewportBkgDialog()"},
        {40321, "MarkBackgroundDirty(vp0); InvalidateViewport(vp0,0)"},
        {40337, "FitBkgToViewport(vp0); InvalidateViewport(vp0,0)"},
        {342, "ViewportSetBkgDisplay(vp0,1); InvalidateViewport(vp0,0)"},
        {40105, "ShowAxisTripod()"},
        {401, "SetTransformGizmoPref(0); GizmoRefresh()"},
        {402, "SetTransformGizmoCenter(1); GizmoRefresh()"},
        {403, "SetTransformGizmoLabels(0); GizmoRefresh()"},
        {404, "SetTransformGizmoPlanes(1); GizmoRefresh()"},
        {40212, WithFullRedraw("SetViewportsNoDegrade(1)")},
        {40184, "SetAdaptiveDegradation(1)"},
        {326, "ToggleActiveViewportBoxMode()"},
        // The magnifier commands act only while the magnifier is on.
        {362, ""},
        {368, "SetViewportMagnify(vp0,1); InvalidateViewport(vp0,0)"},
        {59230, WithFullRedraw("SetViewportDisplaySwitch(vp0,12380,1)")},
        {374, "ToggleViewportClipping(vp0)"},
        {376, WithFullRedraw("SetCrossHairCursor(1)")},
        {216, WithFullRedraw("SetViewportBufferCaching(1)")},
        {299, "SetViewportDefaultLights(vp0,1); InvalidateViewport(vp0,0)"},
        {40077, "SetViewportGridDisplay(vp0,1); InvalidateViewport(vp0,0)"},
        {40078, "SetViewportGridDisplay(vp0,0); InvalidateViewport(vp0,0)"},
        {40196, "ShowTrackViewInActiveViewport(7); RefreshRenderDialog()", 0, 7},
        {40196, "ShowTrackViewInActiveViewport(0); RefreshRenderDialog()", 0, kBroadcastMarker},
        {40300, "ShowTrackViewInActiveViewport(2); RefreshRenderDialog()"},
        {40406, "OpenViewWindowInActiveViewport(2); RefreshRenderDialog()"},
        {40702, "OpenLiveShadeInActiveViewport(1)"},
        {40702, "OpenLiveShadeInActiveViewport(0)", 0, 4660},
    });
}

TEST_F(ViewRows, TheActiveViewportAndAFocusedHostedWindowChooseWhereAViewTypeGoes)
{
    viewports.activeIndex = 2;
    // With a hosted window in focus the type goes to SetActiveSlotKind instead of
    // SetActiveViewType, while the remaining calls still name the active viewport, vp2.
    viewports.focusedHosted = 1;
    Run(40063);
    EXPECT_EQ("SetActiveSlotKind(3); UpdateViewControlButtons(0,3); InvalidateViewport(vp2,0); "
              "FitClipPlanesToBox(vp2); RedrawViews(160,2); RefreshRenderDialog()",
              log.Joined());
}

TEST_F(ViewRows, GizmoSizeGrowsAndShrinksWithinItsBounds)
{
    struct SizeCase {
        int command;
        int before;
        int after;
    };
    // From 10 the size moves by 3 either way; 99 stops at 100 and 2 stops at 1. At the lower bound
    // the size is still written and the gizmo refreshed.
    const SizeCase cases[] = {{418, 10, 13}, {418, 99, 100}, {419, 10, 7}, {419, 2, 1}, {419, 1, 1}};
    for (const SizeCase& c : cases) {
        log.calls.clear();
        modes.gizmoSize = c.before;
        Run(c.command);
        EXPECT_EQ("SetTransformGizmoSize(" + std::to_string(c.after) + "); GizmoRefresh()", log.Joined())
            << c.command << " from " << c.before;
    }
}

TEST_F(ViewRows, DisplayLevelTogglesComeBackToPlainWireframeOnTheSecondUse)
{
    struct LevelCase {
        int command;
        int level;
    };
    // From plain wireframe each command goes to its own level, so 272 gives 0, 273 gives 2 and 415
    // gives 1.
    for (const LevelCase& c : {LevelCase{272, 0}, LevelCase{273, 2}, LevelCase{415, 1}}) {
        log.calls.clear();
        Run(c.command);
        EXPECT_EQ(c.level, viewports.viewports[0].displayLevel) << c.command;
        EXPECT_EQ("SetViewportDisplayLevel(vp0," + std::to_string(c.level) +
                      "); ResetDegradeTimes(vp0); InvalidateViewport(vp0,0)",
                  log.Joined());
        // This run depends on the level the first one stored; only the resulting level is checked,
        // not its calls.
        Run(c.command);
        EXPECT_EQ(kDisplayPlainWireframe, viewports.viewports[0].displayLevel) << c.command;
    }
    // Another level than the plain wireframe also goes back to it.
    viewports.viewports[0].displayLevel = kDisplayFacetsHighlights;
    // 272 must not go to its own level 0 from here, although the viewport is not at that level.
    Run(272);
    EXPECT_EQ(kDisplayPlainWireframe, viewports.viewports[0].displayLevel);
}

TEST_F(ViewRows, LayoutWideDisplayLevelsFollowTheActiveViewport)
{
    // Two viewports are in the layout and the second is active. The first starts at another level,
    // so following it instead would lead to plain wireframe.
    viewports.layoutCount = 2;
    viewports.activeIndex = 1;
    viewports.viewports[0].displayLevel = kDisplaySmooth;
    Run(335);
    EXPECT_EQ(0, viewports.viewports[0].displayLevel);
    EXPECT_EQ(0, viewports.viewports[1].displayLevel);
    EXPECT_EQ(kDisplayPlainWireframe, viewports.viewports[2].displayLevel) << "not in the layout";
    // The active viewport is now at level 0, so the same command takes both back to plain
    // wireframe.
    Run(335);
    EXPECT_EQ(kDisplayPlainWireframe, viewports.viewports[0].displayLevel);
    EXPECT_EQ(kDisplayPlainWireframe, viewports.viewports[1].displayLevel);
}

TEST_F(ViewRows, DisplaySwitchesToggleTheirChunkValuesAndRedrawOnlyAnEnabledViewport)
{
    struct SwitchCase {
        int command;
        int chunk;
        int on;
    };
    // The value for on differs by switch, 128, 1 or 65536, and must be stored as given, not as a
    // plain 1.
    for (const SwitchCase& c :
         {SwitchCase{369, 0x2836, 128}, SwitchCase{370, 0x3054, 1}, SwitchCase{371, 0x3058, 65536}}) {
        log.calls.clear();
        Run(c.command);
        EXPECT_EQ(c.on, viewports.displaySwitches[c.chunk]) << c.command;
        EXPECT_EQ("SetViewportDisplaySwitch(vp0," + std::to_string(c.chunk) + "," + std::to_string(c.on) +
                      "); InvalidateViewport(vp0,0); RedrawViews(160,2)",
                  log.Joined());
        // Off is 0 for each of the three, whatever the value for on was.
        Run(c.command);
        EXPECT_EQ(0, viewports.displaySwitches[c.chunk]) << c.command;
    }
    // A disabled viewport still gets its switch changed, but neither the invalidation nor the
    // redraw follows.
    viewports.viewports[0].enabled = 0;
    log.calls.clear();
    Run(369);
    // The log prints the chunk in decimal: 0x2836 is 10294. The value is 128 again because the
    // loop left this switch at 0.
    EXPECT_EQ("SetViewportDisplaySwitch(vp0,10294,128)", log.Joined());
}

TEST_F(ViewRows, BackgroundLockFollowsTheEnvironmentMapOrFlips)
{
    // vp0 is locked without an environment map and flips to 0. vp1 is locked with one, so a plain
    // flip would give 0, but the map keeps it at 1. vp2 and vp3 start unlocked and flip to 1.
    viewports.bkgLock[0] = TRUE;
    viewports.envBkg[1] = TRUE;
    viewports.bkgLock[1] = TRUE;
    Run(343);
    EXPECT_EQ(
        "SetBkgLockZoomPan(vp0,0); InvalidateViewport(vp0,0); SetBkgLockZoomPan(vp1,1); InvalidateViewport(vp1,0); "
        "SetBkgLockZoomPan(vp2,1); InvalidateViewport(vp2,0); SetBkgLockZoomPan(vp3,1); InvalidateViewport(vp3,0)",
        log.Joined());
}

TEST_F(ViewRows, EveryHomeGridTakesTheOppositeOfTheActiveOne)
{
    viewports.layoutCount = 2;
    // Only the active viewport's state counts: it shows its grid, so both viewports in the layout
    // are given 0 instead of each flipping its own.
    viewports.gridDisplay[0] = TRUE;
    Run(340);
    EXPECT_EQ("SetViewportGridDisplay(vp0,0); InvalidateViewport(vp0,0); SetViewportGridDisplay(vp1,0); "
              "InvalidateViewport(vp1,0)",
              log.Joined());
}

TEST_F(ViewRows, SceneActiveAndGhostingSwitchBackAndForth)
{
    // These switches are checked by state, and the second run of each proves that it reads the
    // current value instead of setting a fixed one.
    Run(375);
    EXPECT_EQ(0, scene.sceneActive);
    Run(375);
    EXPECT_EQ(1, scene.sceneActive);
    Run(40313);
    EXPECT_EQ(1, viewports.ghosting.ghostingOn);
    Run(40313);
    EXPECT_EQ(0, viewports.ghosting.ghostingOn);
}

TEST_F(ViewRows, CameraViewTakesTheSelectedCameraOrItsTargetsCamera)
{
    selection.selected = {&camera0};
    // The super class alone makes the node count as a camera; the scene's camera list is not
    // filled here.
    selection.superClasses[&camera0] = CAMERA_CLASS_ID;
    Run(40068);
    EXPECT_EQ(With("SetCameraView(vp0,Camera01); UpdateViewControlButtons(1,0)", kViewRedraw), log.Joined());

    // A camera's target answers the camera's super class and stands for it.
    TestNode target("Camera01.Target");
    // The view must use the owning camera, so the expected call names Camera02 and not the target.
    target.owner = &camera1;
    selection.selected = {&target};
    selection.superClasses[&target] = CAMERA_CLASS_ID;
    log.calls.clear();
    Run(40068);
    EXPECT_EQ(With("SetCameraView(vp0,Camera02); UpdateViewControlButtons(1,0)", kViewRedraw), log.Joined());
}

TEST_F(ViewRows, CameraViewCountsTheScenesCamerasWhenNoneIsSelected)
{
    // The selected box is no camera, so the choice falls to the scene's counts.
    selection.selected = {&box};
    viewports.cameras = {&camera0, &camera1};

    // The low word counts cameras and the high word spot lights. One camera is taken without
    // asking, even with two spot lights present.
    viewports.viewsMenuCounts = MAKELONG(1, 2);
    Run(40068);
    EXPECT_EQ(With("SetCameraView(vp0,Camera01); UpdateViewControlButtons(1,0)", kViewRedraw), log.Joined());

    // Several: the chooser shows the camera itself; a cancel ends the command.
    viewports.viewsMenuCounts = MAKELONG(2, 0);
    log.calls.clear();
    Run(40068);
    EXPECT_EQ("ShowCameraPickDialog(0)", log.Joined());
    // Once the chooser is confirmed, no SetCameraView call follows, because the chooser shows the
    // camera; only the buttons and the redraw are left to do.
    shell.pickAnswer = IDOK;
    log.calls.clear();
    Run(40068);
    EXPECT_EQ(With("ShowCameraPickDialog(0); UpdateViewControlButtons(1,0)", kViewRedraw), log.Joined());
}

TEST_F(ViewRows, CameraAndSpotViewsTellTheUserWhenTheSceneHasNone)
{
    viewports.viewsMenuCounts = 0;
    // One answer for each of the two commands below, queued before either box opens.
    Modal::QueueAnswer(IDOK);
    Modal::QueueAnswer(IDOK);
    Run(40068);
    Run(217);
    EXPECT_EQ("", log.Joined()) << "nothing changes";
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(2u, boxes.size());
    const std::string title = AppString(IDS_PRODUCT_SHORT_NAME);
    EXPECT_EQ(title + "|" + getResMgr()->getString(20508), boxes[0]);
    EXPECT_EQ(title + "|" + getResMgr()->getString(20509), boxes[1]);
    // Guards the two comparisons above, which empty resource texts would satisfy as well.
    EXPECT_STRNE("", getResMgr()->getString(20508));
    EXPECT_STRNE("", getResMgr()->getString(20509));
}

TEST_F(ViewRows, AMaximisedLayoutBringsInItsCameraSlot)
{
    viewports.maximized = TRUE;
    // With both flags set the command activates the layout's type 8 and neither sets a camera view
    // nor opens the chooser.
    viewports.maximizedShowsType = TRUE;
    Run(40068);
    EXPECT_EQ(With("ActivateMaximizedViewType(8); UpdateViewControlButtons(1,0)", kViewRedraw), log.Joined());
}

TEST_F(ViewRows, SpotViewTakesASelectedSpotLightAndFits)
{
    // Only the address matters, as an identity to compare. It does not point to a real Object and
    // must not be read through.
    Object* spotObject = reinterpret_cast<Object*>(&spot0);
    viewports.spotLightObject = spotObject;
    // The node counts as a spot light because its object is the same one the viewport double
    // reports.
    spot0.object = spotObject;
    selection.selected = {&spot0};
    Run(217);
    EXPECT_EQ(With("SetSpotView(vp0,Spot01); UpdateViewControlButtons(2,0)", kFitAndRedraw), log.Joined());

    // A selected node that is no spot light leaves the choice to the scene.
    selection.selected = {&box};
    // Three spot lights in the high word and no cameras: several to choose from, so the chooser
    // opens, with 1 for spot lights where cameras pass 0.
    viewports.viewsMenuCounts = MAKELONG(0, 3);
    log.calls.clear();
    Run(217);
    EXPECT_EQ("ShowCameraPickDialog(1)", log.Joined());
}

TEST_F(ViewRows, LiveShadeStartsOnlyWithAWindow)
{
    // Without a window object the command ends after the attempt to create one.
    Run(40701);
    EXPECT_EQ("AskCloseExistingLiveShade(); CreateLiveShadeWindow(0,-1)", log.Joined());

    CommandCapture shown;
    // Needed only as a non-null pointer; the capture is not a LiveShadeWindow, so nothing may use
    // it as one.
    LiveShadeWindow* liveShade = reinterpret_cast<LiveShadeWindow*>(&shown);
    viewports.liveShade = liveShade;
    log.calls.clear();
    // The object exists but has no window handle yet, so it is deleted again instead of being
    // rendered to.
    Run(40701);
    EXPECT_EQ("AskCloseExistingLiveShade(); CreateLiveShadeWindow(0,-1); DeleteLiveShadeWindow()", log.Joined());

    // Now both the object and its window exist, and rendering begins.
    viewports.liveShadeWindow = shown.window;
    log.calls.clear();
    Run(40701);
    EXPECT_EQ("AskCloseExistingLiveShade(); CreateLiveShadeWindow(0,-1); LiveShadeBeginRender()", log.Joined());

    // Refusing to close the existing window stops the command before anything is created.
    viewports.askCloseLiveShade = FALSE;
    log.calls.clear();
    Run(40701);
    EXPECT_EQ("AskCloseExistingLiveShade()", log.Joined());
}

TEST_F(ViewRows, ViewportWindowCommandsArePassedToTheActiveSlot)
{
    CommandCapture slot;
    viewports.slotWindow = slot.window;
    // Playback is stopped once for the two runs together, since the first stop clears the flag.
    modes.playing = TRUE;
    // The code 1 and lParam 5 have to reach the slot window unchanged.
    Run(40126, 1, 5);
    Run(306);
    EXPECT_EQ("CmdStopAnimPlayback()", log.Joined());
    ASSERT_EQ(2u, slot.received.size());
    EXPECT_EQ(40126, slot.received[0].id);
    EXPECT_EQ(1, slot.received[0].code);
    EXPECT_EQ(5, slot.received[0].lParam);
    // 306 is translated on the way: the slot receives 40125, not the id that was run.
    EXPECT_EQ(40125, slot.received[1].id);
}

} // namespace
} // namespace viewcmds
