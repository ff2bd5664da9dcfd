// The Display task's page procedure: the buttons, the three-state boxes,
// the category and filter controls, the display colour radio buttons, the
// name field and the colour swatch.
#include <cmdpanel/intern/DisplayTask.h>

#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/DisplayAttributes.h>
#include <cmdpanel/intern/DisplayFilters.h>
#include <cmdpanel/intern/DisplayPicks.h>
#include <cmdpanel/intern/TaskHeader.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/Object.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <modal/ModalQuestion.h>

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <string>

using namespace display_ids;
using DisplayAttrib::SelectionProperty;

namespace {

// Turns the messages of the header and the pages into display commands. DisplayTaskDlgProc finds
// the task in the dialog's user data and hands the message to OnDialogMessage, which sends
// WM_COMMAND on to OnCommand. There the id is offered to one handler after another until one takes
// it, so the order of the calls decides who gets an id. Push buttons and three-state boxes are
// rows in two tables that pair an id with its actions; the rest is handled in code. Commands that
// change the display are followed by a redraw, and many also refresh the controls and give the
// focus back to the main window.
constexpr int kRedrawAfterCommand = 2;
constexpr int kTooltipNotice = -520;
constexpr int kAllCategories = 0xffff;

constexpr int kCommandsStandardMode = 1;

// A pick button starts its mode, or ends it when it runs.
void ToggleByHit(DisplayPicks::ByHit kind)
{
    // Ending goes through the mode stack, so the picks made so far are recorded by the mode's own
    // ExitMode.
    if (DisplayPicks::IsByHitRunning(kind))
        ModeStackSetStd(kCommandsStandardMode);
    else
        DisplayPicks::StartByHit(kind);
}

// How a button's command is followed.
enum class Redraw { kAll, kViews, kDisplayChange };

// The actions are lambdas without captures, which convert to plain function pointers, so a row can
// hold them directly.
struct DisplayButton {
    int id;
    void (*run)();
    Redraw redraw;
};
// A new push button needs only a row here, as OnButton finds it by id. The last column picks the
// redraw that follows the command.
const DisplayButton kDisplayButtons[] = {
    {kHideSelected, [] { DisplayAttrib::HideSelectedNodes(TRUE); }, Redraw::kAll},
    {kHideUnselected, [] { DisplayAttrib::HideUnselected(); }, Redraw::kViews},
    {kUnhideAll, [] { DisplayAttrib::UnhideAll(); }, Redraw::kViews},
    {kFreezeSelected, [] { DisplayAttrib::FreezeSelection(); }, Redraw::kViews},
    {kFreezeUnselected, [] { DisplayAttrib::FreezeUnselected(); }, Redraw::kViews},
    {kUnfreezeAll, [] { DisplayAttrib::UnfreezeAll(); }, Redraw::kViews},
    {kFreezeByName, [] { DisplayPicks::RunByName(DisplayPicks::ByName::kFreeze); }, Redraw::kViews},
    {kUnfreezeByName, [] { DisplayPicks::RunByName(DisplayPicks::ByName::kUnfreeze); }, Redraw::kViews},
    {kHideByName, [] { DisplayPicks::RunByName(DisplayPicks::ByName::kHide); }, Redraw::kDisplayChange},
    {kUnhideByName, [] { DisplayPicks::RunByName(DisplayPicks::ByName::kUnhide); }, Redraw::kDisplayChange},
    {kHideByHit, [] { ToggleByHit(DisplayPicks::ByHit::kHide); }, Redraw::kViews},
    {kFreezeByHit, [] { ToggleByHit(DisplayPicks::ByHit::kFreeze); }, Redraw::kViews},
    {kUnfreezeByHit, [] { ToggleByHit(DisplayPicks::ByHit::kUnfreeze); }, Redraw::kViews},
};

// A three-state box: which summary decides, on which answer the first
// action runs, and the two actions.
struct PropertyBox {
    int id;
    SummaryProperty property;
    bool whenAll; // true: the first action when all have it; false: when none has
    void (*first)();
    void (*otherwise)();
};
void SetProperty(SelectionProperty property, bool on)
{
    DisplayAttrib::SetSelectionProperty(property, on);
}
// Two boxes run against the property they test. Frozen-in-grey is tested through the not-grey bit,
// so when every node has that bit, a click turns grey on. Edges-only is tested through all-edges,
// so when no node shows all edges, a click turns edges-only off.
const PropertyBox kPropertyBoxes[] = {
    {kDisplayAsBox, SummaryProperty::kBox, true, [] { SetProperty(SelectionProperty::kBoxMode, false); },
     [] { SetProperty(SelectionProperty::kBoxMode, true); }},
    {kBackfaceCull, SummaryProperty::kBackfaceCull, true, [] { SetProperty(SelectionProperty::kBackfaceCull, false); },
     [] { SetProperty(SelectionProperty::kBackfaceCull, true); }},
    {kShaded, SummaryProperty::kShadedVertexColors, true,
     [] { SetProperty(SelectionProperty::kShadedVertexColors, false); },
     [] { SetProperty(SelectionProperty::kShadedVertexColors, true); }},
    {kVertexTicks, SummaryProperty::kVertexTicks, true, [] { SetProperty(SelectionProperty::kVertexTicks, false); },
     [] { SetProperty(SelectionProperty::kVertexTicks, true); }},
    {kVertexColors, SummaryProperty::kVertexColors, true, [] { SetProperty(SelectionProperty::kVertexColors, false); },
     [] { SetProperty(SelectionProperty::kVertexColors, true); }},
    {kSeeThrough, SummaryProperty::kSeeThrough, true, [] { SetProperty(SelectionProperty::kSeeThrough, false); },
     [] { SetProperty(SelectionProperty::kSeeThrough, true); }},
    {kIgnoreExtents, SummaryProperty::kIgnoreExtents, true,
     [] { SetProperty(SelectionProperty::kIgnoreExtents, false); },
     [] { SetProperty(SelectionProperty::kIgnoreExtents, true); }},
    // Grey on clears the frozen-not-grey bit.
    {kFrozenInGray, SummaryProperty::kFrozenNotGray, true, [] { SetProperty(SelectionProperty::kFrozenGray, true); },
     [] { SetProperty(SelectionProperty::kFrozenGray, false); }},
    // "Edges Only" off sets all edges.
    {kEdgesOnly, SummaryProperty::kAllEdges, false, [] { SetProperty(SelectionProperty::kEdgesOnly, false); },
     [] { SetProperty(SelectionProperty::kEdgesOnly, true); }},
    {kTrajectory, SummaryProperty::kTrajectory, false, [] { DisplayAttrib::SetTrajectoryOnSelection(TRUE); },
     [] { DisplayAttrib::SetTrajectoryOnSelection(FALSE); }},
    {kDisplayLinks, SummaryProperty::kDisplayLinks, false, [] { SetProperty(SelectionProperty::kDisplayLinks, true); },
     [] {
         // Switching links off also switches off links replacing the object, which makes no sense
         // without links.
         SetProperty(SelectionProperty::kDisplayLinks, false);
         SetProperty(SelectionProperty::kLinkReplacesObject, false);
     }},
    {kLinkReplaces, SummaryProperty::kLinkReplacesObject, false,
     [] {
         // The reverse rule: a link that replaces the object has to be shown, so links are
         // switched on as well. Switching the replacement off again leaves the links as they are.
         SetProperty(SelectionProperty::kLinkReplacesObject, true);
         SetProperty(SelectionProperty::kDisplayLinks, true);
     },
     [] { SetProperty(SelectionProperty::kLinkReplacesObject, false); }},
};

// Serves both tables, since each row type has an id member. A null result tells the caller that
// the id is not its own.
template <class Row, std::size_t N> const Row* FindDisplayRow(const Row (&rows)[N], int id)
{
    const Row* row = std::find_if(std::begin(rows), std::end(rows), [id](const Row& r) { return r.id == id; });
    return row == std::end(rows) ? nullptr : row;
}

int SceneCategoryFlags()
{
    // Without a scene no category counts as hidden.
    Scene* scene = GetScene();
    return scene ? scene->GetHideByCategoryFlags() : 0;
}

} // namespace

void DisplayTask::FocusMainWindow()
{
    if (Interface* core = GetCOREInterface())
        SetFocus(core->GetMainWindow());
}

// The result says whether the id belongs to the button table, not whether a command ran.
bool DisplayTask::OnButton(int id, int code)
{
    const DisplayButton* row = FindDisplayRow(kDisplayButtons, id);
    if (!row)
        return false;
    // Notices other than a click run nothing but still count as taken, so OnCommand does not offer
    // the id to the later handlers.
    if (code != BN_CLICKED) {
        if (id == kFreezeByHit)
            FocusMainWindow();
        return true;
    }
    row->run();
    // The controls are updated before the redraw and whatever the row's redraw kind is, so the
    // panel follows the command in every case.
    UpdateControls();
    switch (row->redraw) {
    case Redraw::kAll:
        GetAppShellServices().RedrawAllViewports();
        break;
    case Redraw::kViews:
        InvalidateAllViewports();
        RedrawViews(CmdGetTime(), kRedrawAfterCommand);
        break;
    case Redraw::kDisplayChange:
        DisplayAttrib::RefreshAfterDisplayChange();
        break;
    }
    FocusMainWindow();
    return true;
}

bool DisplayTask::OnPropertyBox(int id)
{
    const PropertyBox* box = FindDisplayRow(kPropertyBoxes, id);
    if (!box)
        return false;
    // Decides what a click does when the selected nodes differ. If two of three nodes are shown as
    // boxes, All is false and the second action turns box mode on for the selection; once all
    // three have it, the next click turns it off. For trajectories the test is None, so a mixed
    // selection is switched off first and on by the next click.
    const bool first = box->whenAll ? m_summary.All(box->property) : m_summary.None(box->property);
    (first ? box->first : box->otherwise)();
    UpdateControls();
    RedrawViews(CmdGetTime(), kRedrawAfterCommand);
    FocusMainWindow();
    return true;
}

bool DisplayTask::OnCategoryControl(HWND dialog, int id)
{
    // A click on one category box reads all five again, so the mask comes from what the page shows
    // and not from the one box that changed.
    if ((id >= kGeometry && id <= kLastCategoryBox) || id == kOtherCategoryBox) {
        const struct {
            int id;
            int bit;
        } boxes[] = {{kGeometry, 0x1}, {kShapes, 0x2}, {kLights, 0x4}, {kCameras, 0x8}, {kHelpers, 0x10}};
        // With geometry and lights checked, for example, the mask becomes 0x1 | 0x4 = 0x5.
        int bits = 0;
        for (const auto& box : boxes) {
            if (IsDlgButtonChecked(dialog, box.id) == BST_CHECKED)
                bits |= box.bit;
        }
        DisplayFilters::SetHideByCategory(bits, FALSE, TRUE, TRUE);
        UpdateDisplayFloater();
        return true;
    }
    HWND list = GetDlgItem(dialog, kFilterList);
    switch (id) {
    case kCategoryAll:
        DisplayFilters::SetHideByCategory(kAllCategories, TRUE, TRUE, TRUE);
        return true;
    case kCategoryNone:
        DisplayFilters::SetHideByCategory(0, TRUE, TRUE, TRUE);
        return true;
    case kCategoryInvert:
        // Flips the scene's current flags: with geometry and lights hidden, the low five bits go
        // from 0x05 to 0x1a, which is shapes, cameras and helpers.
        DisplayFilters::SetHideByCategory(~SceneCategoryFlags(), TRUE, TRUE, TRUE);
        return true;
    case kFilterList:
        // The scene's category flags are passed back unchanged, so this applies only the new
        // choice in the filter list.
        DisplayFilters::SetHideCategoryAndFilterList(SceneCategoryFlags(), FALSE, list);
        return true;
    case kFilterNone:
        // Index -1 makes LB_SETSEL act on every entry, so this clears the whole list. The cleared
        // list is then applied like a choice made by hand.
        SendMessageA(list, LB_SETSEL, FALSE, -1);
        DisplayFilters::SetHideCategoryAndFilterList(SceneCategoryFlags(), FALSE, list);
        return true;
    case kFilterAdd:
    case kFilterRemove: {
        const bool add = id == kFilterAdd;
        HWND owner = GetCOREInterface() ? GetCOREInterface()->GetMainWindow() : nullptr;
        // The list window travels as the dialog's parameter, so the dialog procedure can reach it.
        // The call returns when the dialog has closed, and the list is then applied again however
        // it was closed.
        ModalDialogBoxA(GetModuleHandleA(nullptr),
                        MAKEINTRESOURCEA(add ? DisplayFilters::kAddFilterDialog : DisplayFilters::kRemoveFilterDialog),
                        owner,
                        add ? DisplayFilters::AddDisplayFilterDlgProc : DisplayFilters::RemoveDisplayFilterDlgProc,
                        reinterpret_cast<LPARAM>(list));
        DisplayFilters::SetHideCategoryAndFilterList(SceneCategoryFlags(), FALSE, list);
        UpdateDisplayFloater();
        return true;
    }
    default:
        // False lets OnCommand go on to the colour radio buttons and the header controls.
        return false;
    }
}

bool DisplayTask::OnColorRadio(HWND dialog, int id)
{
    const struct {
        int first;
        int second;
        int bit;
    } pairs[] = {{kWireObject, kWireMaterial, 1}, {kShadedObject, kShadedMaterial, 2}};
    for (const auto& pair : pairs) {
        if (id != pair.first && id != pair.second)
            continue;
        CheckRadioButton(dialog, pair.first, pair.second, id);
        // The second button of a pair stands for material colour and sets the bit, the first
        // clears it. Choosing kShadedMaterial therefore sets bit 2 to TRUE and leaves bit 1 alone.
        SetDisplayColorBit(pair.bit, id == pair.second);
        DisplayAttrib::RefreshAfterDisplayChange();
        return true;
    }
    return false;
}

void DisplayTask::OnNameChanged()
{
    TaskHeader::RenameSelection(m_nameEdit);
}

void DisplayTask::OnSwatchClick()
{
    // The header is passed along as the dialog that holds the swatch.
    TaskHeader::ClickSwatch(m_header, kSwatch);
}

void DisplayTask::DrawSwatch(const DRAWITEMSTRUCT& item)
{
    TaskHeader::DrawSelectionSwatch(item);
}

void DisplayTask::OnCommand(HWND dialog, int id, int code, HWND)
{
    if (OnButton(id, code))
        return;
    // The code is tested first, so a box's other notices never run its action. They fall through
    // to the handlers below.
    if (code == BN_CLICKED && OnPropertyBox(id))
        return;
    if (id == kHideFrozen) {
        // Flips the stored setting without reading the box; UpdateControls brings the panel into
        // line afterwards.
        SetDisplayTaskHideFrozen(!GetDisplayTaskHideFrozen());
        InvalidateAllViewports();
        RedrawViews(CmdGetTime(), kRedrawAfterCommand);
        UpdateControls();
        UpdateDisplayFloater();
        FocusMainWindow();
        return;
    }
    if (OnCategoryControl(dialog, id))
        return;
    if (code == BN_CLICKED && OnColorRadio(dialog, id))
        return;
    // The name field acts on each edit, not only when the user leaves it.
    if (id == kNameEdit && code == EN_CHANGE)
        OnNameChanged();
    else if (id == kSwatch)
        OnSwatchClick();
}

// Plays a command as if the control had sent it, so it takes the same way through
// DisplayTaskDlgProc as a real click. SendMessageA returns only after the command has been
// handled. An id found on no page is ignored, and a null control is replaced by the page's own
// control for that id.
void DisplayTask::SendCommand(int id, int code, HWND control)
{
    HWND page = PageOfControl(id);
    if (!page)
        return;
    if (!control)
        control = GetDlgItem(page, id);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

INT_PTR DisplayTask::OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        OnCommand(dialog, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // The notice code is unsigned in the header, so it is cast before being compared with a
        // negative number. The control's id serves as the string id of its tooltip, so the two
        // must be kept equal.
        if (header && static_cast<int>(header->code) == kTooltipNotice) {
            auto* tip = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            tip->lpszText = const_cast<char*>(getResMgr()->getString(static_cast<int>(header->idFrom)));
        }
        return FALSE;
    }
    case WM_DRAWITEM:
        // Only the swatch is drawn here; other owner-drawn items are reported as not handled.
        if (wParam == kSwatch && lParam) {
            DrawSwatch(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return FALSE;
    case CC_EDIT_ENTER:
        // Enter in the name field gives the keyboard back to the main window.
        if (static_cast<int>(wParam) == kNameEdit)
            FocusMainWindow();
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // Mouse messages on a page are passed to the rollup container. The header is left out,
        // because it is not one of the container's pages.
        if (m_rollups && dialog != m_header)
            m_rollups->DlgMouseMessage(dialog, message, wParam, lParam);
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK DisplayTaskDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* task = reinterpret_cast<DisplayTask*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    // TRUE lets the dialog manager set the initial focus itself. The answer needs no task, since
    // the user data is stored only after creation.
    if (message == WM_INITDIALOG)
        return TRUE;
    if (!task)
        return FALSE;
    // An exception must not travel out of a window procedure into the system's code that called
    // it, so each one stops here and the message is reported as not handled.
    try {
        return task->OnDialogMessage(dialog, message, wParam, lParam);
    } catch (...) {
        DebugPrint("Display task: message %u failed\n", message);
        return FALSE;
    }
}
