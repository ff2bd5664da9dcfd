// The commands of the menus a viewport window owns.
#include <viewport/LabelMenu.h>
#include <viewport/NodeViews.h>
#include <viewport/ViewportRedraw.h>
#include <viewport/ViewportWnd.h>
#include <viewport/ViewsMenu.h>

#include <scene/SceneServices.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/Viewport.h>

#include <drawsy/GraphicsWindow.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/RightClickMenu.h>
#include <revoka/UndoManager.h>

namespace {

// Carries out the command ids that menus owned by a viewport window send. RunLabelMenuCommand
// tries an id in a fixed order: the plug-in range goes to the right-click menu manager, ids in
// kForwardedIds go to the main window unchanged, then three tables are searched, and a switch
// handles what is left. Handlers that change how the viewport draws store the new state first and
// then go through MarkAndRedraw, so the redraw already sees it. An id that no step matches does
// nothing.
constexpr int kLabelMenuRedrawAll = 2;
// Travels in the high word of WM_COMMAND's wParam, where Windows puts 0 for a menu choice and 1
// for an accelerator. Forwarded ids thus arrive in accelerator form; the translated ones are sent
// with 0.
constexpr WORD kForwardedMarker = 1;
constexpr int kSelectUndoName = 10007;
constexpr int kTextureCorrectionOn = 0x40;
constexpr int kEdgedFacesOn = 0x80;
constexpr int kScaleClassFirst = 4;
constexpr int kScaleClassLast = 6;

// Both ends are inclusive, so {308, 308} matches the single id 308.
struct IdRange {
    UINT first;
    UINT last;
};
// Commands the main window carries out for the viewport's menus.
const IdRange kForwardedIds[] = {
    {160, 176},     {228, 244},     {308, 308},     {40059, 40064}, {40135, 40135}, {40148, 40148},
    {40180, 40183}, {40196, 40196}, {40215, 40215}, {40277, 40277}, {40299, 40311}, {40315, 40320},
    {40380, 40389}, {40391, 40395}, {40404, 40423}, {40461, 40461}, {40702, 40702},
};

struct LevelCommand {
    UINT id;
    int level;
};
// Several ids may lead to one level (40118 and 40258 both give 0), but an id may appear only once:
// the search stops at its first row.
const LevelCommand kLevelCommands[] = {
    {40118, 0}, {40119, 2}, {40120, 6}, {40257, 1}, {40258, 0},
    {40259, 2}, {40260, 3}, {40261, 4}, {40262, 6}, {40263, 7},
};

struct MainCommand {
    UINT id;
    UINT mainId;
};
const MainCommand kMainCommands[] = {
    {40127, 40023}, {40161, 50001}, {40162, 50002}, {40217, 40084}, {40221, 40083},
};

// A plane of 0 means the button needs none. The three rows for button 50005 differ only in their
// plane, 1 to 3.
struct ConstraintCommand {
    UINT id;
    int button;
    int plane;
};
const ConstraintCommand kConstraintCommands[] = {
    {40250, 50004, 0}, {40251, 50006, 0}, {40252, 50007, 0}, {40253, 50005, 1}, {40254, 50005, 2}, {40256, 50005, 3},
};

HWND MainWindowOf(HWND window)
{
    return GetAncestor(window, GA_ROOT);
}

void SendToMain(HWND window, UINT id, WORD high)
{
    // SendMessageA returns only after the main window has handled the command, so its effects are
    // in place when the caller goes on.
    SendMessageA(MainWindowOf(window), WM_COMMAND, MAKEWPARAM(id, high), 0);
}

void MarkAndRedraw(Viewport& vp)
{
    InvalidateViewport(&vp, 0);
    RedrawViews(CmdGetTime(), kLabelMenuRedrawAll);
}

void ChangeDisplayLevel(Viewport& vp, int level)
{
    // Choosing the level already set costs no redraw and leaves the degrade times alone.
    if (vp.displayLevel == level)
        return;
    SetViewportDisplayLevel(vp, level);
    vp.currentLevel = level;
    vp.ResetDegradeTimes();
    MarkAndRedraw(vp);
    InvalidateViewportIfCapable(&vp);
}

void ToggleDisableView(Viewport& vp)
{
    vp.configApplied = 1;
    vp.enabled = !vp.enabled;
    if (vp.enabled) {
        MarkAndRedraw(vp);
        return;
    }
    // A view being disabled gets no redraw, only its label drawn again; the window's update is
    // therefore ended here instead of by a redraw.
    DrawViewportLabel(&vp);
    if (vp.gw) {
        vp.gw->invalidateRect(nullptr);
        vp.gw->endUpdate();
    }
}

// Any non-zero word becomes 0, and 0 becomes `on`: textureCorrection goes 0, 0x40, 0. A disabled
// viewport keeps the new word without redrawing; ToggleDisableView marks everything when it is
// enabled again.
void ToggleWord(Viewport& vp, int& word, int on)
{
    word = word ? 0 : on;
    if (vp.enabled)
        MarkAndRedraw(vp);
}

// More cameras or lights: the chooser, then the chosen node's view.
void ChooseMoreViews(HWND window, Viewport& vp, bool lights)
{
    if (!ChooseViewDialog(MainWindowOf(window), nullptr, lights))
        return;
    // The index counts within cameras or within lights, so the lookup has to follow the same
    // `lights` choice the dialog was given.
    const int index = GetChosenViewIndex();
    INode* node = lights ? FindNthViewLight(index) : FindNthViewCamera(index);
    if (!node)
        return;
    if (lights)
        SetSpotView(vp, node);
    else
        SetCameraView(vp, node);
    UpdateViewControlButtons(lights ? 2 : 1, 0);
    RedrawViews(CmdGetTime(), kLabelMenuRedrawAll);
}

INode* ViewedNode(Viewport& vp)
{
    // The view type is tested along with the reference, so a reference that does not belong to the
    // current type is ignored. Other types answer null.
    if (vp.viewType == 8 && vp.cameraRef && vp.cameraRef->GetNode())
        return vp.cameraRef->GetNode();
    if (vp.viewType == 12 && vp.spotRef && vp.spotRef->GetNode())
        return vp.spotRef->GetNode();
    if (vp.viewType == 13 && vp.shapeViewRef)
        return vp.shapeViewRef->GetNode();
    return nullptr;
}

void SelectViewedNode(Viewport& vp, bool target)
{
    INode* node = ViewedNode(vp);
    if (node && target)
        node = node->GetTarget();
    // Clearing and selecting inside one Begin/Accept pair makes them a single undo step. The
    // selection is cleared even when `node` is null.
    theHold.Begin();
    ClearSelection(0, 0, 1);
    if (node)
        SelectNode(node, 1, 0, 1);
    theHold.Accept(kSelectUndoName);
}

void UndoViewChange(Viewport& vp, bool redo)
{
    // View changes have an undo list of their own, separate from theHold, which records the
    // selection above.
    UndoManager* undo = vp.viewUndo;
    if (!undo || !(redo ? undo->canRedo() : undo->canUndo()))
        return;
    if (redo)
        undo->redo();
    else
        undo->undo();
    RedrawViews(CmdGetTime(), kLabelMenuRedrawAll);
}

bool InRanges(UINT id)
{
    for (const IdRange& range : kForwardedIds) {
        if (id >= range.first && id <= range.last)
            return true;
    }
    return false;
}

// True means the id was found, even if the handler had nothing to change; the caller then skips
// the switch.
bool RunTableCommand(HWND window, Viewport& vp, UINT id)
{
    for (const LevelCommand& c : kLevelCommands) {
        if (c.id == id) {
            ChangeDisplayLevel(vp, c.level);
            return true;
        }
    }
    for (const MainCommand& c : kMainCommands) {
        if (c.id == id) {
            SendToMain(window, c.mainId, 0);
            return true;
        }
    }
    for (const ConstraintCommand& c : kConstraintCommands) {
        if (c.id == id) {
            XformSetAxisConstraint(c.button, 1);
            if (c.plane)
                XformSetPlaneConstraint(c.plane);
            RedrawViews(CmdGetTime(), kLabelMenuRedrawAll);
            return true;
        }
    }
    return false;
}

void RunSwitchCommand(HWND window, Viewport& vp, UINT id)
{
    switch (id) {
    case 1:
        // The region edit's OK button: the main window's command 1 is the
        // zoom of all views, not a render.
        RenderSceneCommand();
        break;
    case kMoreLightsMenuId:
    case kMoreCamerasMenuId:
        ChooseMoreViews(window, vp, id == kMoreLightsMenuId);
        break;
    case 40121:
        vp.showGrid = !vp.showGrid;
        MarkAndRedraw(vp);
        break;
    case 40123:
        ViewportSetBkgDisplay(&vp, !ViewportGetBkgDisplay(&vp));
        MarkAndRedraw(vp);
        break;
    case 40125:
        ToggleWord(vp, vp.textureCorrection, kTextureCorrectionOn);
        break;
    case 40297:
        ToggleWord(vp, vp.edgesOnShaded, kEdgedFacesOn);
        break;
    case 40126:
        ToggleDisableView(vp);
        break;
    case 40137:
    case 40138:
        UndoViewChange(vp, id == 40138);
        break;
    case 40167: {
        CommandMode* mode = ModeStackGetTop();
        // An empty mode stack gives 0, which lies outside 4 to 6, so the button command is sent.
        // With a class of 4, 5 or 6 on top, the command is dropped.
        const int modeClass = mode ? mode->Class() : 0;
        if (modeClass < kScaleClassFirst || modeClass > kScaleClassLast)
            SendToMain(window, 50003, 0);
        break;
    }
    case 40247:
    case 40248:
        SelectViewedNode(vp, id == 40248);
        break;
    case 40369:
        ToggleViewportClipping(vp);
        break;
    default:
        break;
    }
}

} // namespace

void ToggleViewportClipping(Viewport& vp)
{
    vp.clippingOn = !vp.clippingOn;
    MarkAndRedraw(vp);
}

void RunLabelMenuCommand(Viewport& vp, HWND window, UINT id)
{
    if (id >= kFirstRightClickCommand && id <= kLastRightClickCommand) {
        // An item a plug-in added to the object right-click menu.
        GetRightClickMenuManager()->Process(id);
        return;
    }
    // Ranges are tested before the tables, so an id present in both would be forwarded and its
    // table row never reached.
    if (InRanges(id)) {
        SendToMain(window, id, kForwardedMarker);
        return;
    }
    if (!RunTableCommand(window, vp, id))
        RunSwitchCommand(window, vp, id);
}
