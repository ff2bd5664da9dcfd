// The display floater.  One at most; it mirrors what the Display task would
// show for the selection and the scene and hands every click to the task.
// States are read only at a paint after they went stale, and only through
// questions that make no command-panel task: a fresh program that opens
// the floater has no Display task until a click is forwarded to it.
#include <status/DisplayFloater.h>

#include <modal/CallbackBoundary.h>
#include <status/ObjectProperties.h>

#include <services/CmdPanelServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>

#include <scene/NodeDisplay.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlHelpers.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <orvane/ids.h>
#include <orvane/interact/CommandMode.h>
#include <pravel/ConfigManager.h>

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// String ids of the two tab titles. The position in the array is the tab index and also the page
// number that ShowPage takes.
constexpr int kTabTitles[] = {20896, 20897};
constexpr int kFloaterHelp = 3479;
constexpr int kPickHighlightColour = 4;
constexpr int kPickModeId = 400;
constexpr int kStandardMode = 1;
constexpr const char* kFloaterSection = "WindowState";
constexpr const char* kFloaterPositionKey = "DisplayFloaterPos";

// AnyNodeInDisplayState's kinds.
constexpr int kSomeHidden = 0;
constexpr int kSomeFrozen = 1;
constexpr int kSomeUnselected = 7;
constexpr int kSomeVisible = 11;
constexpr int kSomeUnfrozen = 12;

// The top left corners of these two frames give Start the offset by which page one is moved over
// page zero.
constexpr int kHideFrame = 1221;
constexpr int kCategoryFrame = 1225;

// ShowPage shows or hides these controls together. An id in neither page array, such as
// kFloaterTabs, stays visible whichever page is up, so a new control must be entered in one of
// them.
constexpr int kPageZero[] = {kHideFrame,
                             1222,
                             kFloaterHideSelected,
                             kFloaterHideUnselected,
                             kFloaterHideByName,
                             kFloaterHideByHit,
                             kFloaterUnhideAll,
                             kFloaterUnhideByName,
                             1223,
                             1224,
                             kFloaterFreezeSelected,
                             kFloaterFreezeUnselected,
                             kFloaterFreezeByName,
                             kFloaterFreezeByHit,
                             kFloaterUnfreezeAll,
                             kFloaterUnfreezeByName,
                             kFloaterUnfreezeByHit,
                             kFloaterHideFrozen};
// Page one stands beside page zero in the template and is moved over it.
constexpr int kPageOne[] = {kCategoryFrame,        kFloaterGeometry,       kFloaterShapes,           kFloaterLights,
                            kFloaterCameras,       kFloaterHelpers,        kFloaterSpaceWarps,       kFloaterBones,
                            kFloaterCategoriesAll, kFloaterCategoriesNone, kFloaterCategoriesInvert, 1226,
                            kFloaterDisplayAsBox,  kFloaterFrozenInGray,   kFloaterBackfaceCull,     kFloaterEdgesOnly,
                            kFloaterVertexTicks,   kFloaterSeeThrough,     kFloaterIgnoreExtents,    kFloaterTrajectory,
                            kFloaterFilters};

// The Display task's control each of ours stands for.
struct ForwardedControl {
    int control;
    int task;
};
// Controls without a row here are forwarded under their own id. TaskControlOf turns
// kFloaterHideSelected (1213) into 1200, while kFloaterFreezeSelected (1206) has no row and stays
// 1206.
constexpr ForwardedControl kForwarded[] = {
    {kFloaterHideSelected, 1200}, {kFloaterHideUnselected, 999}, {kFloaterHideByName, 1232},
    {kFloaterHideByHit, 1376},    {kFloaterUnhideAll, 1204},     {kFloaterUnhideByName, 1205},
    {kFloaterHideFrozen, 1629},   {kFloaterDisplayAsBox, 1023},  {kFloaterFrozenInGray, 1674},
    {kFloaterBackfaceCull, 1002}, {kFloaterEdgesOnly, 1000},     {kFloaterVertexTicks, 1375},
    {kFloaterTrajectory, 1001},   {kFloaterSeeThrough, 1627},    {kFloaterIgnoreExtents, 1650},
};

struct CategoryBox {
    int control;
    int bit;
};
// Each bit is the box's place in the hide-by-category mask. Refresh tests it and Command adds it
// up again: with only geometry (1) and lights (4) checked, the mask is 5.
constexpr CategoryBox kCategoryBoxes[] = {
    {kFloaterGeometry, 1}, {kFloaterShapes, 2},      {kFloaterLights, 4},  {kFloaterCameras, 8},
    {kFloaterHelpers, 16}, {kFloaterSpaceWarps, 32}, {kFloaterBones, 128},
};

// A display property box: how a node answers it (the box's own sense).
struct PropertyBox {
    int control;
    // When true, the box is enabled only if the selection holds a shape or geometry node. When
    // false, any selected node will do.
    bool geometryOnly;
    BOOL (*get)(INode*);
};
// Two rows answer the opposite of the node's flag, because the box is worded the other way round:
// a node whose GetAllEdges is TRUE leaves the edges-only box unchecked, and GetDisplayFlag19 is
// turned round in the same way.
const PropertyBox kPropertyBoxes[] = {
    {kFloaterDisplayAsBox, true, [](INode* n) { return n->GetDisplayAsBox(); }},
    {kFloaterBackfaceCull, true, [](INode* n) { return n->GetBackfaceCull(); }},
    {kFloaterEdgesOnly, true, [](INode* n) { return static_cast<BOOL>(!n->GetAllEdges()); }},
    {kFloaterVertexTicks, true, [](INode* n) { return n->GetVertexTicks(); }},
    {kFloaterTrajectory, false, [](INode* n) { return n->IsTrajectoryShown(); }},
    {kFloaterSeeThrough, true, [](INode* n) { return n->GetSeeThrough(); }},
    {kFloaterIgnoreExtents, false, [](INode* n) { return n->IsLeftOutOfExtents(); }},
    {kFloaterFrozenInGray, true, [](INode* n) { return static_cast<BOOL>(!n->GetDisplayFlag19()); }},
};

// The order is hide, freeze, unfreeze. s_pickStates, m_picks and the pickEnabled array in Refresh
// use the same indices, so all four must change together.
constexpr int kPickButtons[] = {kFloaterHideByHit, kFloaterFreezeByHit, kFloaterUnfreezeByHit};

// Kept for the program run.
POINT s_floaterPlace = {-1, -1};
// Start selects this page again when the floater is next opened.
int s_floaterPage = 0;
// The Display task's by-hit modes, as it last said.
int s_pickStates[3] = {0, 0, 0};

// The object lives as long as its dialog window. The constructor creates the dialog, WM_INITDIALOG
// leads to Start, and from then on Procedure passes messages to the object it finds in DWLP_USER.
// Changes only mark the states stale through MarkStale; the following WM_PAINT calls Refresh,
// which fills every box and button. Clicks go to Command. WM_DESTROY leads to Destroyed, which
// saves the position and deletes the object.
class DisplayFloater {
  public:
    DisplayFloater();
    ~DisplayFloater();

    HWND Window() const { return m_window; }
    void MarkStale();
    void ShowPickStates();
    // The message is sent, not posted, so the object has already been deleted when this returns.
    // Nothing may touch it afterwards.
    void Close() { SendMessageA(m_window, WM_CLOSE, 0, 0); }

    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    void Start(HWND window);
    void PlaceWindow();
    void ShowPage(int page);
    void Refresh();
    void Command(int id, int code, HWND control);
    void Destroyed();
    static void OnSelectionChanged(void* param, NotifyInfo*);

    HWND m_window = nullptr;
    bool m_statesValid = false;
    // Taken in Start with GetICustButton and given back in the destructor. An entry may be null,
    // and Refresh then enables the plain window instead.
    ICustButton* m_picks[3] = {};
};

DisplayFloater* s_floater = nullptr;

HWND MainWindowOfCore()
{
    Interface* core = GetCOREInterface();
    return core ? core->GetMainWindow() : nullptr;
}

// Null nodes are dropped here because FloaterCheckState calls the getter on every entry without
// testing it.
std::vector<INode*> FloaterSelection()
{
    std::vector<INode*> nodes;
    Interface* core = GetCOREInterface();
    for (int i = 0; core && i < core->GetSelNodeCount(); ++i) {
        if (INode* node = core->GetSelNode(i))
            nodes.push_back(node);
    }
    return nodes;
}

// None: unchecked; all: checked; otherwise indeterminate.  No node shows
// unchecked.
int FloaterCheckState(const std::vector<INode*>& nodes, BOOL (*get)(INode*))
{
    const auto on = std::count_if(nodes.begin(), nodes.end(), [get](INode* n) { return get(n) != FALSE; });
    // Zero must be tested before the size. With no nodes both numbers are 0 and the comparison
    // below would give a checked box. Of three nodes, one set gives indeterminate and three give
    // checked.
    if (on == 0)
        return BST_UNCHECKED;
    return on == static_cast<long>(nodes.size()) ? BST_CHECKED : BST_INDETERMINATE;
}

void EnableControl(HWND window, int id, bool on)
{
    EnableWindow(GetDlgItem(window, id), on ? TRUE : FALSE);
}

// Moves a control by a screen offset, keeping its size.
void MoveDialogControl(HWND window, int id, int dx, int dy)
{
    HWND control = GetDlgItem(window, id);
    RECT rect;
    if (!control || !GetWindowRect(control, &rect))
        return;
    // GetWindowRect answers in screen coordinates, but SetWindowPos places a child in its parent's
    // client coordinates, so both corners are converted first.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    SetWindowPos(control, nullptr, rect.left + dx, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT ScreenRectOf(HWND window, int id)
{
    // Cleared first, so a control that does not exist yields an all-zero rectangle rather than
    // random numbers.
    RECT rect = {};
    GetWindowRect(GetDlgItem(window, id), &rect);
    return rect;
}

int TaskControlOf(int control)
{
    const auto* row = std::find_if(std::begin(kForwarded), std::end(kForwarded),
                                   [control](const ForwardedControl& r) { return r.control == control; });
    return row == std::end(kForwarded) ? control : row->task;
}

DisplayFloater::DisplayFloater()
{
    // Set before the dialog exists, because WM_INITDIALOG runs inside the creation call and the
    // free functions below find the floater only through this pointer.
    s_floater = this;
    ModelessDialogA(getResMgr()->getHInst(kDisplayFloaterModule), MAKEINTRESOURCEA(kDisplayFloaterTemplate),
                    MainWindowOfCore(), Procedure, reinterpret_cast<LPARAM>(this));
    // Start sets m_window while the dialog is being created, so null here means that creation
    // failed. The caller sees the null window and deletes the object.
    if (!m_window) {
        s_floater = nullptr;
        return;
    }
    RegisterNotification(OnSelectionChanged, this, NOTIFY_SELECTIONSET_CHANGED);
    if (Interface* core = GetCOREInterface())
        core->RegisterDlgWnd(m_window);
    ShowWindow(m_window, SW_SHOW);
    SetFocus(nullptr);
}

DisplayFloater::~DisplayFloater()
{
    // Function, parameter and code must be the same three that were registered, or a later
    // selection change would call into a deleted object.
    UnRegisterNotification(OnSelectionChanged, this, NOTIFY_SELECTIONSET_CHANGED);
    for (ICustButton*& button : m_picks) {
        if (button)
            ReleaseICustButton(button);
        button = nullptr;
    }
    if (s_floater == this)
        s_floater = nullptr;
}

void DisplayFloater::OnSelectionChanged(void* param, NotifyInfo*)
{
    static_cast<DisplayFloater*>(param)->MarkStale();
}

void DisplayFloater::MarkStale()
{
    // Nothing is read here, so many changes in a row cost one Refresh. Invalidating a small corner
    // is enough to bring a WM_PAINT, and the cleared flag makes that paint read the states.
    m_statesValid = false;
    RECT corner = {0, 0, 10, 10};
    InvalidateRect(m_window, &corner, FALSE);
}

void DisplayFloater::PlaceWindow()
{
    RECT rect;
    GetWindowRect(m_window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (ConfigManager* config = getCfgMgr()) {
        // The section has to be chosen before the key is read or written; Destroyed does the same
        // before saving.
        config->setSection(kFloaterSection);
        int place[2] = {};
        int count = 2;
        if (config->getIntArray(kFloaterPositionKey, place, &count, 2) && count >= 2) {
            // A place no screen shows would lose the window: the remembered
            // one, or the centre, stands instead.
            RECT wanted = {place[0], place[1], place[0] + width, place[1] + height};
            // The virtual screen spans all monitors and its origin can be negative. Any overlap is
            // enough: with a screen from 0 to 1920, a window 200 wide saved at x 1900 is accepted
            // and one at 5000 is not.
            RECT screen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                           GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                           GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
            RECT shown;
            if (IntersectRect(&shown, &wanted, &screen))
                s_floaterPlace = {place[0], place[1]};
        }
    }
    // The initial -1 means that no place is known, neither from the configuration nor from an
    // earlier closing in this run.
    if (s_floaterPlace.x == -1 || s_floaterPlace.y == -1) {
        CenterWindow(m_window, GetParent(m_window));
        return;
    }
    SetWindowPos(m_window, nullptr, s_floaterPlace.x, s_floaterPlace.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DisplayFloater::Start(HWND window)
{
    m_window = window;
    PlaceWindow();

    const COLORREF highlight = GetColorManager()->GetColor(ColorId(kPickHighlightColour));
    for (int i = 0; i < 3; ++i) {
        HWND button = GetDlgItem(window, kPickButtons[i]);
        SendMessageA(button, CC_COMMAND, CC_CMD_SET_TYPE, 1);
        SendMessageA(button, CC_COMMAND, CC_CMD_HILITE_COLOR, highlight);
        m_picks[i] = GetICustButton(button);
    }

    // Both frames are measured before the loop, since kCategoryFrame is itself the first control
    // it moves.
    const RECT hideFrame = ScreenRectOf(window, kHideFrame);
    const RECT categoryFrame = ScreenRectOf(window, kCategoryFrame);
    // Page one ends up five pixels to the right of the hide frame's left edge. With the frames at
    // 100 and 300, dx is -195 and the category frame lands at 105.
    const int dx = hideFrame.left - categoryFrame.left + 5;
    const int dy = hideFrame.top - categoryFrame.top;
    for (int id : kPageOne)
        MoveDialogControl(window, id, dx, dy);

    // The window ends at the tab control's right edge, with its frame.
    RECT windowRect;
    GetWindowRect(window, &windowRect);
    const RECT tabs = ScreenRectOf(window, kFloaterTabs);
    RECT client;
    GetClientRect(window, &client);
    POINT clientOrigin = {0, 0};
    ClientToScreen(window, &clientOrigin);
    // Width of the window's right border. With the window from 100 to 900 and the client area
    // ending at 892 it is 8; a tab control ending at 400 then gives a window width of 400 + 8 + 1
    // - 100 = 309.
    const int frame = windowRect.right - (clientOrigin.x + client.right);
    SetWindowPos(window, nullptr, 0, 0, tabs.right + frame + 1 - windowRect.left,
                 windowRect.bottom - windowRect.top - 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    HWND tabControl = GetDlgItem(window, kFloaterTabs);
    for (int i = 0; i < 2; ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(getResMgr()->getString(kTabTitles[i]));
        SendMessageA(tabControl, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    // Setting the selection by message sends no TCN_SELCHANGE, so ShowPage has to be called by
    // hand.
    SendMessageA(tabControl, TCM_SETCURSEL, s_floaterPage, 0);
    ShowPage(s_floaterPage);
    Refresh();
}

void DisplayFloater::ShowPage(int page)
{
    for (int id : kPageZero)
        ShowWindow(GetDlgItem(m_window, id), page == 0 ? SW_SHOW : SW_HIDE);
    for (int id : kPageOne)
        ShowWindow(GetDlgItem(m_window, id), page == 1 ? SW_SHOW : SW_HIDE);
    SetWindowPos(GetDlgItem(m_window, kFloaterHideFrozen), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void DisplayFloater::ShowPickStates()
{
    for (int i = 0; i < 3; ++i)
        SendMessageA(GetDlgItem(m_window, kPickButtons[i]), CC_COMMAND, CC_CMD_SET_STATE, s_pickStates[i]);
}

void DisplayFloater::Refresh()
{
    // Set before the reading starts, so that a MarkStale arriving during it is kept and the next
    // paint reads again.
    m_statesValid = true;
    HWND window = m_window;
    const std::vector<INode*> nodes = FloaterSelection();
    const bool any = !nodes.empty();
    NodeSelection* selection = GetSelectionSet();
    const bool groupFree = !HasGroupHead(selection, TRUE) && !HasGroupMember(selection, TRUE);
    const bool geometry = any && SelectionHasShapeOrGeometryNode();

    for (const PropertyBox& box : kPropertyBoxes) {
        // With only a light selected, the trajectory box is enabled and the geometry-only boxes
        // are greyed. The check mark is set from all selected nodes in either case.
        EnableControl(window, box.control, any && (geometry || !box.geometryOnly));
        CheckDlgButton(window, box.control, FloaterCheckState(nodes, box.get));
    }

    Interface* core = GetCOREInterface();
    const DWORD categories = core ? core->GetHideByCategoryMask() : 0;
    for (const CategoryBox& box : kCategoryBoxes)
        CheckDlgButton(window, box.control, (categories & box.bit) ? BST_CHECKED : BST_UNCHECKED);
    // The bones box can be changed only while the geometry bit (1) is clear.
    EnableControl(window, kFloaterBones, (categories & 1) == 0);

    HWND filters = GetDlgItem(window, kFloaterFilters);
    SendMessageA(filters, LB_RESETCONTENT, 0, 0);
    for (int i = 0; core && i < core->GetNumberDisplayFilters(); ++i) {
        const char* name = core->GetDisplayFilterName(i);
        const LRESULT at = SendMessageA(filters, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
        // LB_ADDSTRING returns the row the name landed on, which in a sorted list need not be i. A
        // failed add is negative and must not reach LB_SETSEL, where -1 selects every row.
        if (at >= 0 && core->GetDisplayFilter(i))
            SendMessageA(filters, LB_SETSEL, TRUE, at);
    }

    const bool someUnselected = AnyNodeInDisplayState(kSomeUnselected) != FALSE;
    const bool someHidden = AnyNodeInDisplayState(kSomeHidden) != FALSE;
    const bool someFrozen = AnyNodeInDisplayState(kSomeFrozen) != FALSE;
    EnableControl(window, kFloaterHideSelected, any && groupFree);
    EnableControl(window, kFloaterFreezeSelected, any && groupFree);
    EnableControl(window, kFloaterHideUnselected, someUnselected && groupFree);
    EnableControl(window, kFloaterFreezeUnselected, someUnselected && groupFree);
    EnableControl(window, kFloaterHideByName, (someUnselected || any) && groupFree);
    EnableControl(window, kFloaterFreezeByName, (someUnselected || any) && groupFree);
    EnableControl(window, kFloaterUnhideAll, someHidden && groupFree);
    EnableControl(window, kFloaterUnhideByName, someHidden && groupFree);
    EnableControl(window, kFloaterUnfreezeAll, someFrozen && groupFree);
    EnableControl(window, kFloaterUnfreezeByName, someFrozen && groupFree);
    // Hiding and freezing by hit do not depend on groupFree. Unfreezing by hit does, unless
    // GetPickFrozenOnly already answers yes.
    const bool pickEnabled[3] = {AnyNodeInDisplayState(kSomeVisible) != FALSE,
                                 AnyNodeInDisplayState(kSomeUnfrozen) != FALSE,
                                 GetPickFrozenOnly() || (someFrozen && groupFree)};
    for (int i = 0; i < 3; ++i) {
        if (m_picks[i])
            m_picks[i]->Enable(pickEnabled[i] ? TRUE : FALSE);
        else
            EnableControl(window, kPickButtons[i], pickEnabled[i]);
    }

    CheckDlgButton(window, kFloaterHideFrozen, GetHideFrozenObjects() ? BST_CHECKED : BST_UNCHECKED);
    ShowPickStates();
}

void DisplayFloater::Command(int id, int code, HWND control)
{
    switch (id) {
    case kFloaterGeometry:
    case kFloaterShapes:
    case kFloaterLights:
    case kFloaterCameras:
    case kFloaterHelpers:
    case kFloaterSpaceWarps:
    case kFloaterBones: {
        int bits = 0;
        // The mask is rebuilt from all the boxes, not only the clicked one, because
        // SetHideByCategory is given the whole mask.
        for (const CategoryBox& box : kCategoryBoxes) {
            if (IsDlgButtonChecked(m_window, box.control) == BST_CHECKED)
                bits |= box.bit;
        }
        SetHideByCategory(bits, 1, 1, 1);
        return;
    }
    case kFloaterCategoriesAll:
    case kFloaterCategoriesNone:
    case kFloaterCategoriesInvert: {
        Interface* core = GetCOREInterface();
        const int current = core ? static_cast<int>(core->GetHideByCategoryMask()) : 0;
        // Inverting keeps to the low 16 bits, the same range that All sets: a mask of 5 becomes
        // 0xFFFA.
        const int bits = id == kFloaterCategoriesAll ? 0xFFFF : id == kFloaterCategoriesNone ? 0 : ~current & 0xFFFF;
        SetHideByCategory(bits, 1, 1, 1);
        MarkStale();
        return;
    }
    case kFloaterFilters: {
        // Other list box notifications also arrive under this id and must not apply the filters.
        if (code != LBN_SELCHANGE)
            return;
        Interface* core = GetCOREInterface();
        SetHideCategoryAndFilterList(core ? static_cast<int>(core->GetHideByCategoryMask()) : 0, 1, control);
        MarkStale();
        return;
    }
    case kFloaterHideByHit:
    case kFloaterFreezeByHit:
    case kFloaterUnfreezeByHit:
        if (Interface* core = GetCOREInterface()) {
            // A running mode with this id is ended first, and the click is then forwarded like any
            // other button's.
            CommandMode* mode = core->GetCommandMode();
            if (mode && mode->ID() == kPickModeId)
                core->SetStdCommandMode(kStandardMode);
        }
        break;
    case kFloaterTabs:
        return;
    default:
        break;
    }
    SendDisplayTaskCommand(TaskControlOf(id), code, control);
}

void DisplayFloater::Destroyed()
{
    RECT rect;
    // The window still exists during WM_DESTROY, so its last position can be read here. It is kept
    // for this run and also written to the configuration.
    if (GetWindowRect(m_window, &rect)) {
        s_floaterPlace = {rect.left, rect.top};
        if (ConfigManager* config = getCfgMgr()) {
            config->setSection(kFloaterSection);
            const int place[2] = {rect.left, rect.top};
            config->putIntArray(kFloaterPositionKey, place, 2);
        }
    }
    if (Interface* core = GetCOREInterface())
        core->UnRegisterDlgWnd(m_window);
    // The destructor releases the button interfaces and clears s_floater. No member may be used
    // after this line.
    delete this;
}

INT_PTR CALLBACK DisplayFloater::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG stores the pointer, and null again after WM_DESTROY. Messages such
    // as WM_SETFONT arrive earlier, which is why the cases below test it.
    auto* floater = reinterpret_cast<DisplayFloater*>(GetWindowLongPtrA(window, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        floater = reinterpret_cast<DisplayFloater*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        floater->Start(window);
        return FALSE;
    case WM_PAINT:
        if (floater && !floater->m_statesValid)
            floater->Refresh();
        // Returning FALSE leaves the painting to the dialog's default handling, which validates
        // the area. Otherwise WM_PAINT would keep coming back.
        return FALSE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (floater && header && header->idFrom == kFloaterTabs && header->code == TCN_SELCHANGE) {
            s_floaterPage = static_cast<int>(SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
            floater->ShowPage(s_floaterPage);
        }
        return FALSE;
    }
    case WM_COMMAND:
        if (floater)
            floater->Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off before
        // comparing.
        if ((wParam & 0xFFF0) != SC_CONTEXTHELP)
            return FALSE;
        getHelpSys()->help(HELP_TYPE_CONTEXT, kFloaterHelp);
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return TRUE;
    case WM_DESTROY:
        if (floater) {
            // Cleared before the object deletes itself, so that messages still to come for this
            // window find null.
            SetWindowLongPtrA(window, DWLP_USER, 0);
            floater->Destroyed();
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

void OpenDisplayFloaterWindow()
{
    if (s_floater) {
        ShowWindow(s_floater->Window(), SW_SHOWNORMAL);
        SetWindowPos(s_floater->Window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
    // From here the window owns the object and WM_DESTROY deletes it. Only a floater that never
    // got a window is deleted by hand.
    auto* floater = new DisplayFloater();
    if (!floater->Window())
        delete floater;
}

void CloseDisplayFloaterWindow()
{
    if (s_floater)
        s_floater->Close();
}

void UpdateDisplayFloaterWindow()
{
    if (s_floater)
        s_floater->MarkStale();
}

void SetDisplayFloaterPickStates(int hide, int freeze, int unfreeze)
{
    // Stored even while the floater is closed, so the next one to open shows the right buttons
    // pressed.
    s_pickStates[0] = hide;
    s_pickStates[1] = freeze;
    s_pickStates[2] = unfreeze;
    if (s_floater)
        s_floater->ShowPickStates();
}

HWND DisplayFloaterWindow()
{
    return s_floater ? s_floater->Window() : nullptr;
}
