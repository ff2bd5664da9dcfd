// The Viewport Configuration dialog's layout page (dialog 149): fourteen
// layout buttons, a preview of the chosen layout holding one slot view
// chooser ("CamSelect") per slot, and applying the layouts and the slots'
// views to the panel.  The same chooser opens over a hosted window of the
// panel to change what that slot shows.
#include <viewport/ViewportConfigDialog.h>
#include <modal/CallbackBoundary.h>

#include <viewport/DefaultViews.h>
#include <viewport/LiveShadeHosting.h>
#include <viewport/ViewChanges.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewTypeSwitch.h>
#include <viewport/ViewZoom.h>
#include <viewport/ViewportLayout.h>
#include <viewport/ViewportRedraw.h>
#include <viewport/ViewsMenu.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/TabbedDialog.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>
#include <services/ViewportSlotWindow.h>

#include <lexari/ResourceManager.h>
#include <orvane/INode.h>

#include <string>

namespace {

// The button ids must stay consecutive: an id minus this one is the index into kLayoutCodes and
// also the cell of the strip bitmap.
constexpr int kFirstLayoutButton = 1092;
constexpr int kLastLayoutButton = 1105;
constexpr int kLayoutButtonCount = kLastLayoutButton - kFirstLayoutButton + 1;
// A command the page sends itself when the code has no button; it redraws the selected button and
// leaves the code alone.
constexpr int kButtonsOnlyRedraw = 4;
constexpr int kLayoutARadio = 1000;
constexpr int kLayoutBRadio = 1001;
constexpr int kPreviewArea = 1147;
constexpr int kLayoutStripBitmap = 155;
constexpr int kStripCellWidth = 41;
constexpr int kStripCellHeight = 31;
// A strip cell of 41 x 31 drawn at (2, 2) leaves two pixels free on each side, which the frame
// fills.
constexpr int kButtonWidth = 45;
constexpr int kButtonHeight = 35;
constexpr int kButtonsLeft = 30;
constexpr int kButtonsStep = 55;
constexpr int kFirstRowTop = 30;
constexpr int kSecondRowTop = 75;
constexpr int kButtonsPerRow = 7;
constexpr COLORREF kPlainFrame = RGB(192, 192, 192);
constexpr COLORREF kChooserText = RGB(192, 192, 192);

constexpr int kChooseMenu = 154;
constexpr int kTrackViewName = 30195;
constexpr int kLiveShadeName = 10401;
constexpr int kRestoreText = 21042;
constexpr int kWindowText = 21043;

// Chooser and panel commands and messages.
constexpr UINT kChoiceMadeMessage = 5376;
// Goes to the chooser's parent, as kChoiceMadeMessage does: the page for its own choosers, the
// panel's window for the one opened over a hosted window.
constexpr UINT kChooserClosedMessage = 5377;
constexpr UINT kHostedTrackViewMessage = 36545;
constexpr UINT kHostedWindowMessage = 36547;
constexpr UINT kHostedLiveShadeMessage = 36548;
constexpr int kMaximizeCommand = 50026;
constexpr int kNewTrackViewCommand = 40196;
constexpr int kFirstSavedTrackViewCommand = 40299;
constexpr int kLastSavedTrackViewCommand = 40311;
// These twenty commands map one to one onto the types from kTypeFirstViewWindow up: 40404 is type
// 16, 40423 is type 35.
constexpr int kFirstViewWindowCommand = 40404;
constexpr int kLastViewWindowCommand = 40423;
constexpr int kLiveShadeCommand = 40702;
constexpr int kGridViewCommand = 40135;
constexpr int kShapeViewCommand = 40215;

// These values share SlotViewChoice::type with the kView constants, so they must not collide with
// them. ApplySlotView leaves a slot of this type as it is.
constexpr int kTypeNothing = 10;
constexpr int kTypeTrackView = 11;
constexpr int kTypeHostedWindow = 14;
constexpr int kTypeLiveShade = 15;
// Tested with >= throughout, so any new type above this value would be taken for a view window.
constexpr int kTypeFirstViewWindow = 16;

// The order must match the button ids and the cells of the strip. kLayoutPreview has no entry,
// hence no button.
const int kLayoutCodes[kLayoutButtonCount] = {kLayoutOne,
                                              kLayoutTwoSideBySide,
                                              kLayoutTwoStacked,
                                              kLayoutTwoSmallTop,
                                              kLayoutTwoLargeTop,
                                              kLayoutThreeRightFull,
                                              kLayoutThreeLeftFull,
                                              kLayoutThreeBottomFull,
                                              kLayoutThreeTopFull,
                                              kLayoutFourThreeLeft,
                                              kLayoutFourThreeRight,
                                              kLayoutFourThreeTop,
                                              kLayoutFourThreeBottom,
                                              kLayoutFour};

// Fixed views by command, and grid planes by command.
const struct {
    // Read in both directions: ChooseByCommand goes from command to type, CheckCurrentChoice from
    // type to command.
    int command;
    int type;
} kFixedViewCommands[] = {{40059, kViewTop},    {40060, kViewFront}, {40061, kViewLeft},        {40062, kViewRight},
                          {40063, kViewBottom}, {40064, kViewBack},  {40182, kViewPerspective}, {40183, kViewUser}};
const struct {
    // The plane numbers do not follow the command order, so the plane cannot be had by
    // subtraction.
    int command;
    int plane;
} kGridPlaneCommands[] = {{40315, 0}, {40316, 2}, {40317, 5}, {40318, 3}, {40319, 1}, {40320, 4}};

// The view of a slot read when the page opened, with the serial of the
// viewport it came from.
struct SavedSlotView {
    int level;
    int orthographic;
    // -1 marks a record with no view in it; no viewport type matches it when a view is looked up.
    int viewType;
    Matrix3 tm;
    Point3 focus;
    // The field of view of a perspective viewport, the zoom of any other.
    float fovOrZoom;
    float focalDistance;
    // Lets RestoreSavedSlotView recognise the viewport's own record and pass over it.
    int sourceSerial;
};

// The working set: the choosers paint it and ApplySlotView reads it. It holds one layout at a
// time, so it must be refilled from s_layoutChoices before another layout is shown or applied.
SlotViewChoice s_choices[kViewportSlotCount];
SlotViewChoice s_layoutChoices[2][kViewportSlotCount];
// Text for the view window types only; track views and LiveShade take theirs from the resources.
std::string s_hostedNames[2][kViewportSlotCount];
int s_subAtOpen[2][kViewportSlotCount];
SavedSlotView s_saved[2][kViewportSlotCount];
// The codes as edited on the page; they reach the panel only through ApplyLayout.
int s_editedCodes[2] = {kLayoutFour, kLayoutFour};
int s_editedLayout = 0;
int s_layoutAtOpen = 0;
// True for a layout whose code and choices have not been loaded yet. SwitchLayout clears it on the
// first visit, so both being false tells ApplyLayoutPage that both layouts were loaded.
bool s_reload[2] = {false, false};
// Bounds the search through s_saved to the slots the layout had when the page opened.
int s_slotCountAtOpen = 0;
int s_selectedButton = 0;
HWND s_choosers[kViewportSlotCount] = {};
// The chooser the panel opens over a hosted window.
HWND s_hostedChooser = nullptr;
int s_hostedChooserSlot = 0;
// Set when a chooser opens over a hosted window and reset when the page opens; FillChooserMenu
// reads it.
bool s_chooserIsLive = false;

int ButtonOfCode(int code)
{
    for (int i = 0; i < kLayoutButtonCount; ++i) {
        if (kLayoutCodes[i] == code)
            return kFirstLayoutButton + i;
    }
    // 0 doubles as "no button", which SelectButton accepts and SwitchLayout tests for.
    return 0;
}

// Walks the enumeration until nth answers null. The count is written only when the node was not
// found, so a caller reads it only after -1.
int FindNodeIndex(INode* node, INode* (*nth)(int), int* count)
{
    int i = 0;
    for (INode* n = nth(0); n; n = nth(++i)) {
        if (n == node)
            return i;
    }
    *count = i;
    return -1;
}

int SubTypeOf(Viewport& vp)
{
    if (vp.viewType == kViewGrid)
        return vp.viewSubType;
    int count = 0;
    if (vp.viewType == kViewCamera) {
        // A camera missing from the enumeration gets the count, the first index for which
        // FindNthViewCamera gave no node, so it does not pass for another camera.
        const int index = FindNodeIndex(vp.cameraRef->GetNode(), FindNthViewCamera, &count);
        return index >= 0 ? index : count;
    }
    const int index = FindNodeIndex(vp.spotRef->GetNode(), FindNthViewLight, &count);
    return index >= 0 ? index : count;
}

SavedSlotView SaveSlotView(Viewport& vp)
{
    SavedSlotView s;
    s.level = vp.displayLevel;
    s.orthographic = vp.perspective ? 0 : 1;
    s.viewType = vp.viewType;
    s.tm = vp.worldToView;
    s.focus = vp.panOffset;
    // One field serves both projections, so a reader must know the view's kind;
    // RestoreSavedSlotView goes by the viewport's state.
    s.fovOrZoom = vp.perspective ? vp.projWords[2] : vp.zoom;
    s.focalDistance = vp.focalDist;
    s.sourceSerial = vp.GetViewportSerial();
    return s;
}

// The slot's saved view of the viewport's type put back; with `flag` 0 the
// viewport's own record is skipped, so that a slot changed to a type takes
// the framing another slot had for it.
void RestoreSavedSlotView(Viewport& vp, int layout, int flag)
{
    // The first matching record in slot order wins and ends the search. Without a match the
    // viewport keeps what it has.
    for (int i = 0; i < s_slotCountAtOpen && i < kViewportSlotCount; ++i) {
        const SavedSlotView& s = s_saved[layout][i];
        if (s.viewType != vp.viewType || (flag == 0 && s.sourceSerial == vp.GetViewportSerial()))
            continue;
        // Grid and shape views get their zoom back but not the saved matrix.
        if (vp.viewType == kViewGrid || vp.viewType == kViewShape) {
            SetViewportZoom(vp, s.fovOrZoom, nullptr);
        } else if (!vp.perspective) {
            if (vp.viewType != kViewLeft)
                vp.SetViewportTM(s.tm);
            // A zoom of zero or less is not applied, and the viewport keeps its present one.
            if (s.fovOrZoom > 0.0f)
                SetViewportZoom(vp, s.fovOrZoom, nullptr);
        } else {
            SetPerspUserView(vp, s.tm, s.fovOrZoom, s.focalDistance);
        }
        SetViewportFocalDistance(vp, s.focalDistance);
        vp.panOffset = vp.panOffset + s.focus;
        vp.displayLevel = vp.currentLevel = s.level;
        vp.ResetDegradeTimes();
        vp.ViewChanged();
        ResetNodeDisplayCaches();
        InvalidateViewport(&vp, 0);
        return;
    }
}

bool ShowsChoice(ViewPanel& panel, int slot, const SlotViewChoice& c)
{
    // A hosted window covers the slot, so its viewport does not count as showing anything.
    if (panel.IsSlotHosted(slot))
        return false;
    Viewport* vp = panel.GetViewport(panel.GetViewportOfSlot(slot));
    if (!vp || vp->viewType != c.type)
        return false;
    // The subtype matters only for grids, cameras and lights. A fixed view picked from the menu
    // carries -1, which SubTypeOf does not give for such a view, so comparing it would reject a
    // slot that already matches.
    return vp->viewType != kViewGrid && vp->viewType != kViewCamera && vp->viewType != kViewSpot
               ? true
               : SubTypeOf(*vp) == c.subType;
}

void PostHostedCommand(int command)
{
    // Sent, not posted: the main window has handled the command when this returns. The caller must
    // have made the target slot active first.
    if (HWND main = GetAppMainWindow())
        SendMessageA(main, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

void ApplyLayout(ViewPanel& panel, int layout)
{
    // The index comes first, so that the code and the slots below go to this layout.
    panel.SetLayoutIndex(layout);
    panel.SetViewportLayout(s_editedCodes[layout], 1);
    // ApplySlotView reads s_choices and not the layout's own array, so the copy must precede the
    // loop.
    for (int i = 0; i < kViewportSlotCount; ++i)
        s_choices[i] = s_layoutChoices[layout][i];
    const int slots = GetLayoutCodeSlotCount(s_editedCodes[layout]);
    for (int slot = 0; slot < slots; ++slot)
        ApplySlotView(panel, slot, layout, 0);
}

void ApplyLayoutPage()
{
    ViewPanel* panel = GetViewportConfigPanel();
    if (!panel)
        return;
    // Undone before the active index is read, so that the index belongs to the full layout.
    if (panel->IsLayoutMaximized())
        panel->ToggleMaximizeViewport();
    const int active = panel->GetActiveViewportIndex();
    // A layout never visited still has a copied code and kTypeNothing in its slots; applying it
    // would overwrite its real code. So the other layout is applied only once both are loaded.
    if (!s_reload[0] && !s_reload[1]) {
        ApplyLayout(*panel, 1 - s_editedLayout);
        // That layout is the stored one from now on: its slots keep what
        // they show, so that a save writes them.
        panel->StoreShownSlots(1 - s_editedLayout);
    }
    // The edited layout goes last, which leaves the panel on it and s_choices filled with its
    // entries.
    ApplyLayout(*panel, s_editedLayout);
    const int count = panel->GetNumViewports();
    // ApplySlotView moves the active viewport as it goes, so the earlier one is put back. If the
    // new layout has fewer viewports, index 3 of 2 for instance, the first becomes active.
    panel->SetActiveViewportIndex(active >= 0 && active < count ? active : 0);
}

RECT PreviewRect(HWND page)
{
    RECT r;
    GetWindowRect(GetDlgItem(page, kPreviewArea), &r);
    // From screen to page coordinates, with the rectangle taken as two points; the choosers are
    // children of the page and MoveWindow places them in its coordinates.
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The chosen code laid out in the preview area, one chooser per slot.
void PreviewLayout(HWND page, int code)
{
    const RECT area = PreviewRect(page);
    LayoutSituation situation;
    // The preview uses the code's default fractions, not those the panel has stored for its
    // splitters.
    situation.fractions = GetDefaultLayoutFractions(code);
    const LayoutPlacement placement =
        ComputeViewportLayout(code, area.left, area.top, area.right - area.left, area.bottom - area.top, situation);
    for (int slot = 0; slot < kViewportSlotCount; ++slot) {
        const SlotPlacement& p = placement.slots[slot];
        // Null when the window could not be created or has been destroyed already.
        if (!s_choosers[slot])
            continue;
        MoveWindow(s_choosers[slot], p.x, p.y, p.width, p.height, TRUE);
        // Unused slots have been moved to the parked position and are hidden, not destroyed, so a
        // later code can show them again.
        ShowWindow(s_choosers[slot], p.shown ? SW_SHOW : SW_HIDE);
    }
}

void BlitStripCell(HDC dc, HBITMAP strip, int x, int y, int width, int height, int cell)
{
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, strip);
    // The cells lie side by side: cell 3 at a width of 41 starts at pixel 123.
    BitBlt(dc, x, y, width, height, memory, cell * width, 0, SRCCOPY);
    // The strip must be out of the device context before the caller deletes it, as a bitmap cannot
    // be deleted while selected.
    SelectObject(memory, old);
    DeleteDC(memory);
}

void DrawLayoutButton(HWND page, int id, bool highlighted)
{
    HWND button = GetDlgItem(page, id);
    HDC dc = GetDC(button);
    if (!dc)
        return;
    // Loaded and deleted on each draw. If the bitmap cannot be loaded, the button still gets its
    // frame.
    if (HBITMAP strip = LoadBitmapA(getResMgr()->getHInst(), MAKEINTRESOURCEA(kLayoutStripBitmap))) {
        BlitStripCell(dc, strip, 2, 2, kStripCellWidth, kStripCellHeight, id - kFirstLayoutButton);
        DeleteObject(strip);
    }
    RECT client;
    GetClientRect(button, &client);
    HBRUSH frame = CreateSolidBrush(highlighted ? RGB(255, 255, 255) : kPlainFrame);
    RECT inner = client;
    InflateRect(&inner, -1, -1);
    // Two nested one-pixel frames make the two-pixel border around the cell.
    FrameRect(dc, &inner, frame);
    FrameRect(dc, &client, frame);
    DeleteObject(frame);
    ReleaseDC(button, dc);
}

// An id of 0 clears the selection. Passing the selected id again just redraws it highlighted,
// without a plain drawing in between.
void SelectButton(HWND page, int id)
{
    const int previous = s_selectedButton;
    s_selectedButton = id;
    if (previous && previous != id)
        DrawLayoutButton(page, previous, false);
    if (id)
        DrawLayoutButton(page, id, true);
}

void PlaceButtons(HWND page)
{
    for (int i = 0; i < kLayoutButtonCount; ++i) {
        // Button 9 falls in column 2 of the second row: x = 30 + 2 * 55 = 140, y = 75.
        const int x = kButtonsLeft + (i % kButtonsPerRow) * kButtonsStep;
        const int y = i < kButtonsPerRow ? kFirstRowTop : kSecondRowTop;
        MoveWindow(GetDlgItem(page, kFirstLayoutButton + i), x, y, kButtonWidth, kButtonHeight, FALSE);
    }
}

// Reads the panel's current layout into the page's state, marks the other layout as not loaded,
// then creates the choosers and lays them out. Without a panel it stops early, and the page has no
// choosers.
void InitLayoutPage(HWND page)
{
    s_chooserIsLive = false;
    ViewPanel* panel = GetViewportConfigPanel();
    if (!panel)
        return;
    const int layout = panel->GetLayoutIndex() == 1 ? 1 : 0;
    s_editedLayout = s_layoutAtOpen = layout;
    // Only the layout that is not current is marked for loading, as the loop below reads the
    // current one.
    s_reload[0] = layout == 1;
    s_reload[1] = layout == 0;
    CheckRadioButton(page, kLayoutARadio, kLayoutBRadio, kLayoutARadio + layout);
    // Must come before the slot count is read, since a maximized panel shows a single slot.
    if (panel->IsLayoutMaximized())
        panel->ToggleMaximizeViewport();
    s_slotCountAtOpen = panel->GetLayoutSlotCount();
    for (int i = 0; i < kViewportSlotCount; ++i) {
        // Slots the layout does not have start as a top view, so switching to a code with more
        // slots has something to offer.
        SlotViewChoice entry = {kViewTop, -1};
        if (i < s_slotCountAtOpen && panel->IsSlotHosted(i)) {
            HostedSlotWindow* hosted = panel->GetHostedSlotWindow(i);
            entry.type = hosted ? hosted->GetViewType() : kTypeTrackView;
            s_hostedNames[layout][i] = hosted && entry.type != kTypeLiveShade ? hosted->GetHostedName() : "";
        } else if (i < s_slotCountAtOpen) {
            Viewport& vp = *panel->GetViewport(panel->GetViewportOfSlot(i));
            entry.type = vp.viewType;
            entry.subType = SubTypeOf(vp);
            s_saved[layout][i] = SaveSlotView(vp);
        }
        s_choices[i] = entry;
        s_layoutChoices[layout][i] = entry;
        s_subAtOpen[layout][i] = entry.subType;
        // Placeholders for the other layout: kTypeNothing keeps ApplySlotView off its slots, and
        // the -1 becomes a top view when SwitchLayout loads it.
        s_layoutChoices[1 - layout][i] = {kTypeNothing, -1};
        s_saved[1 - layout][i].viewType = -1;
    }
    s_editedCodes[layout] = panel->GetLayoutCode();
    // Only a starting value; SwitchLayout replaces it with the layout's own code.
    s_editedCodes[1 - layout] = panel->GetLayoutCode();
    // Created hidden at a token size; PreviewLayout gives them their place and shows them. The
    // slot number in the user data is how the window procedure's helpers find their entry.
    for (int slot = 0; slot < kViewportSlotCount; ++slot) {
        s_choosers[slot] = CreateWindowExA(0, "CamSelect", "", WS_CHILD, 0, 0, 4, 4, page, nullptr,
                                           GetModuleHandleA(nullptr), nullptr);
        if (s_choosers[slot])
            SetWindowLongPtrA(s_choosers[slot], GWLP_USERDATA, slot);
    }
    PlaceButtons(page);
    // Set without drawing; the highlight appears when the page is shown or the button draws
    // itself.
    s_selectedButton = ButtonOfCode(s_editedCodes[layout]);
    PreviewLayout(page, s_editedCodes[layout]);
}

// Moves the panel's index at once, because GetLayoutCode below answers for the panel's current
// layout. Cancelling sets the index back.
void SwitchLayout(HWND page, int layout)
{
    ViewPanel* panel = GetViewportConfigPanel();
    s_editedLayout = layout;
    if (panel)
        panel->SetLayoutIndex(layout);
    CheckRadioButton(page, kLayoutARadio, kLayoutBRadio, kLayoutARadio + layout);
    // Done once per opening of the page, so going back and forth between the layouts keeps the
    // edits made in each.
    if (s_reload[layout]) {
        for (int i = 0; i < kViewportSlotCount; ++i) {
            const int type = s_saved[layout][i].viewType;
            s_layoutChoices[layout][i] = {type >= 0 ? type : kViewTop, s_subAtOpen[layout][i]};
        }
        if (panel)
            s_editedCodes[layout] = panel->GetLayoutCode();
        s_reload[layout] = false;
    }
    // Comes after the loading step, which may just have filled the layout's entries.
    for (int i = 0; i < kViewportSlotCount; ++i)
        s_choices[i] = s_layoutChoices[layout][i];
    PreviewLayout(page, s_editedCodes[layout]);
    const int button = ButtonOfCode(s_editedCodes[layout]);
    // Runs back through OnLayoutPageCommand, which stores the same code again and moves the
    // highlight to its button.
    SendMessageA(page, WM_COMMAND, static_cast<WPARAM>(button ? button : kButtonsOnlyRedraw), 0);
}

void OnLayoutPageCommand(HWND page, int id)
{
    if (id >= kFirstLayoutButton && id <= kLastLayoutButton) {
        // Button 1095 is index 3, kLayoutTwoSmallTop. The slot choices stay, so they carry over to
        // the new arrangement.
        s_editedCodes[s_editedLayout] = kLayoutCodes[id - kFirstLayoutButton];
        PreviewLayout(page, s_editedCodes[s_editedLayout]);
        SelectButton(page, id);
    } else if (id == kLayoutARadio || id == kLayoutBRadio) {
        SwitchLayout(page, id - kLayoutARadio);
    } else if (id == IDCANCEL) {
        // Only the index has to be put back here: SwitchLayout moves it while the page is open,
        // whereas codes and choices wait for the apply.
        if (ViewPanel* panel = GetViewportConfigPanel())
            panel->SetLayoutIndex(s_layoutAtOpen);
    } else if (id == kButtonsOnlyRedraw) {
        SelectButton(page, s_selectedButton);
    }
}

// Runs on the page's WM_DESTROY, which arrives before its children are destroyed. The handles are
// cleared so that PreviewLayout skips them afterwards.
void DestroyChoosers()
{
    for (HWND& chooser : s_choosers) {
        if (chooser)
            DestroyWindow(chooser);
        chooser = nullptr;
    }
}

// ---- the chooser ----

std::string ChoiceName(const SlotViewChoice& c, int slot)
{
    ResourceManager* resources = getResMgr();
    if (c.type == kTypeTrackView)
        return resources->getString(kTrackViewName);
    if (c.type == kTypeLiveShade)
        return resources->getString(kLiveShadeName);
    // Comes after the two named types, which lie below 16 and have their texts in the resources.
    if (c.type >= kTypeFirstViewWindow)
        return s_hostedNames[s_editedLayout][slot];
    if (c.type == kViewCamera || c.type == kViewSpot) {
        // The index is looked up anew each time, so a renamed node shows its new name; one that no
        // longer exists gives an empty text.
        INode* node = c.type == kViewCamera ? FindNthViewCamera(c.subType) : FindNthViewLight(c.subType);
        const char* name = node ? node->GetNodeName() : nullptr;
        return name ? name : "";
    }
    const char* name = Viewport::GetViewTypeName(nullptr, c.type, c.subType);
    return name ? name : "";
}

void PaintChooser(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const int slot = static_cast<int>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // The user data is checked because it indexes s_choices directly.
    if (slot >= 0 && slot < kViewportSlotCount) {
        const std::string name = ChoiceName(s_choices[slot], slot);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kChooserText);
        // Stock fonts and brushes are not deleted; the previous font is selected back before the
        // paint ends.
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        DrawTextA(dc, name.c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old);
    }
    EndPaint(window, &ps);
}

// A negative active index is taken by the callers to mean that a hosted window fills the panel. A
// missing panel answers the same.
bool NoViewportActive()
{
    ViewPanel* panel = GetViewportConfigPanel();
    return !panel || panel->GetActiveViewportIndex() < 0;
}

// The one item of a panel that shows a hosted window alone: "Restore" and
// what the slot shows.
std::string RestoreItemText(int slot)
{
    ResourceManager* resources = getResMgr();
    std::string text = resources->getString(kRestoreText);
    // A slot number out of range is treated as a track view. kTypeHostedWindow matches neither
    // branch below and leaves just the first text.
    const int type = slot >= 0 && slot < kViewportSlotCount ? s_choices[slot].type : kTypeTrackView;
    if (type == kTypeTrackView || type == kTypeLiveShade) {
        text += resources->getString(type == kTypeTrackView ? kTrackViewName : kLiveShadeName);
        text += resources->getString(kWindowText);
    } else if (type >= kTypeFirstViewWindow) {
        text += s_hostedNames[s_editedLayout][slot];
    }
    return text;
}

// The menu resource holds two popups: the first for choosing a view, the second for a hosted
// window shown alone. The picked command comes back to this window as WM_COMMAND and is handled by
// OnChooserCommand.
void OpenChooserMenu(HWND window, int x, int y)
{
    HMENU menu = LoadMenuA(getResMgr()->getHInst(), MAKEINTRESOURCEA(kChooseMenu));
    if (!menu)
        return;
    const bool hostedAlone = NoViewportActive();
    HMENU popup = GetSubMenu(menu, hostedAlone ? 1 : 0);
    if (popup && hostedAlone) {
        const int slot = static_cast<int>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // Position 0 is replaced by an item carrying the maximize command, which toggles the
        // window back.
        ModifyMenuA(popup, 0, MF_BYPOSITION | MF_STRING, kMaximizeCommand, RestoreItemText(slot).c_str());
    }
    if (popup) {
        POINT at = {x, y};
        ClientToScreen(window, &at);
        // Sends WM_INITMENUPOPUP before the popup appears, which is when FillChooserMenu fills it.
        // The call returns once the menu has closed.
        TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
    }
    // Takes the popups with it; the chosen command carries only its id and does not need the menu
    // any more.
    DestroyMenu(menu);
}

// Works out the one menu id that stands for the entry, the reverse of ChooseByCommand. An id of 0
// means nothing to mark, as for hosted windows.
void CheckCurrentChoice(HMENU popup, const SlotViewChoice& c)
{
    int id = 0;
    for (const auto& v : kFixedViewCommands) {
        if (v.type == c.type)
            id = v.command;
    }
    if (c.type == kViewGrid) {
        // Stands when no plane matches, as with the -1 stored for a grid chosen without a plane.
        id = kGridViewCommand;
        for (const auto& g : kGridPlaneCommands) {
            if (g.plane == c.subType)
                id = g.command;
        }
    } else if (c.type == kViewShape) {
        id = kShapeViewCommand;
    } else if (c.type == kViewCamera) {
        // Index 2 marks the third camera item. An index with no item in the menu marks nothing.
        id = static_cast<int>(kFirstCameraMenuId) + c.subType;
    } else if (c.type == kViewSpot) {
        id = static_cast<int>(kFirstLightMenuId) + c.subType;
    }
    if (id)
        CheckMenuItem(popup, static_cast<UINT>(id), MF_BYCOMMAND | MF_CHECKED);
}

void FillChooserMenu(HWND window, HMENU popup)
{
    ViewPanel* panel = GetViewportConfigPanel();
    // In these cases the popup keeps its present items, among them the restore text set by
    // OpenChooserMenu.
    if (NoViewportActive() || (panel && panel->GetLayoutCode() == kLayoutOne && s_chooserIsLive))
        return;
    // Deletes at position 0 until that fails, since the remaining items move up after each
    // deletion.
    while (DeleteMenu(popup, 0, MF_BYPOSITION)) {
    }
    FillViewsMenuItems(popup, true);
    const int slot = static_cast<int>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (slot >= 0 && slot < kViewportSlotCount)
        CheckCurrentChoice(popup, s_choices[slot]);
}

// Sets the slot's entry for a chosen command; false for one that is no
// choice.
bool ChooseByCommand(SlotViewChoice& c, int slot, int id, HWND window)
{
    for (const auto& v : kFixedViewCommands) {
        if (v.command == id) {
            c = {v.type, -1};
            return true;
        }
    }
    for (const auto& g : kGridPlaneCommands) {
        if (g.command == id) {
            c = {kViewGrid, g.plane};
            return true;
        }
    }
    const int cameraId = static_cast<int>(kFirstCameraMenuId);
    const int lightId = static_cast<int>(kFirstLightMenuId);
    // Sixteen ids are set aside for cameras and sixteen for lights, and the offset is the index in
    // the scene's enumeration. Those beyond are reached through the dialog below.
    if (id >= cameraId && id < cameraId + 16) {
        c = {kViewCamera, id - cameraId};
    } else if (id >= lightId && id < lightId + 16) {
        c = {kViewSpot, id - lightId};
    } else if (id == static_cast<int>(kMoreCamerasMenuId) || id == static_cast<int>(kMoreLightsMenuId)) {
        const bool lights = id == static_cast<int>(kMoreLightsMenuId);
        // A cancelled dialog leaves the entry as it was, and the function still answers true.
        if (ChooseViewDialog(window, getResMgr()->getHInst(), lights) && GetChosenViewIndex() >= 0)
            c = {lights ? kViewSpot : kViewCamera, GetChosenViewIndex()};
    } else if (id == kGridViewCommand) {
        c = {kViewGrid, -1};
    } else if (id == kShapeViewCommand) {
        c = {kViewShape, -1};
    } else if (id == kNewTrackViewCommand) {
        c = {kTypeTrackView, -1};
        s_hostedNames[s_editedLayout][slot].clear();
    } else if (id >= kFirstSavedTrackViewCommand && id <= kLastSavedTrackViewCommand) {
        c = {kTypeTrackView, -1};
    } else if (id >= kFirstViewWindowCommand && id <= kLastViewWindowCommand) {
        // Command 40407 becomes type 19; ApplySlotView does the reverse to get the command back.
        c = {kTypeFirstViewWindow + id - kFirstViewWindowCommand, -1};
    } else if (id == kLiveShadeCommand) {
        if (c.type != kTypeLiveShade)
            c = {kTypeLiveShade, -1};
    } else {
        return false;
    }
    return true;
}

void OnChooserCommand(HWND window, int id)
{
    const int slot = static_cast<int>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (slot < 0 || slot >= kViewportSlotCount)
        return;
    // Not a choice, so the slot's entry stays as it is. A slot without a hosted window passes
    // serial 0.
    if (id == kMaximizeCommand) {
        if (ViewPanel* panel = GetViewportConfigPanel())
            panel->ToggleMaximizeHostedWindow(
                panel->GetHostedSlotWindow(slot) ? panel->GetHostedSlotWindow(slot)->GetHostedSerial() : 0);
        // Posted, so the parent acts only after this handler is done; it may destroy this very
        // window in response.
        PostMessageA(GetParent(window), kChooserClosedMessage, 0, 0);
        return;
    }
    // The answer is not used: an unknown command leaves the entry alone, and the repaint and the
    // message follow all the same.
    ChooseByCommand(s_choices[slot], slot, id, window);
    InvalidateRect(window, nullptr, TRUE);
    // Without this copy the choice would be lost at the next SwitchLayout or ApplyLayout, which
    // refill s_choices from the layout's entries.
    s_layoutChoices[s_editedLayout][slot] = s_choices[slot];
    PostMessageA(GetParent(window), kChoiceMadeMessage, 0, 0);
}

} // namespace

// Hands out the working array itself, kViewportSlotCount entries long; what a caller writes there
// is what ApplySlotView applies next.
SlotViewChoice* GetSlotViewChoices()
{
    return s_choices;
}

// Makes a slot show its entry in s_choices, along one of two paths: hosted windows are opened by
// command or in place, viewports are switched to the type and given a saved framing. `layout`
// selects the saved views and `flag` is passed on to RestoreSavedSlotView.
void ApplySlotView(ViewPanel& panel, int slot, int layout, int flag)
{
    if (slot < 0 || slot >= kViewportSlotCount)
        return;
    const SlotViewChoice c = s_choices[slot];
    // kTypeHostedWindow shares this path but opens nothing: a window of another type is removed
    // and the slot becomes active.
    if (c.type == kTypeTrackView || c.type == kTypeLiveShade || c.type >= kTypeFirstViewWindow ||
        c.type == kTypeHostedWindow) {
        // Other hosted windows open by their commands in the active slot;
        // LiveShade opens in the slot itself.
        if (panel.IsSlotHosted(slot) && panel.GetSlotObject(slot) && panel.GetSlotObject(slot)->GetViewType() == c.type)
            return;
        if (panel.IsSlotHosted(slot))
            panel.RemoveSlotWindow(slot);
        // Must precede the commands, because the new window opens in whichever slot is active.
        panel.SetActiveViewportIndex(panel.GetViewportOfSlot(slot));
        if (c.type == kTypeTrackView)
            PostHostedCommand(kNewTrackViewCommand);
        else if (c.type == kTypeLiveShade)
            OpenLiveShadeInViewportSlot(panel, slot, true);
        else if (c.type >= kTypeFirstViewWindow)
            PostHostedCommand(kFirstViewWindowCommand + c.type - kTypeFirstViewWindow);
        panel.UpdateGraphicsWindowStates();
        return;
    }
    if (c.type == kTypeNothing)
        return;
    // A slot that already shows its choice keeps its framing.
    if (ShowsChoice(panel, slot, c))
        return;
    if (panel.IsSlotHosted(slot))
        panel.RemoveSlotWindow(slot);
    const int index = panel.GetViewportOfSlot(slot);
    panel.SetActiveViewportIndex(index);
    Viewport* vp = panel.GetViewport(index);
    if (!vp)
        return;
    // A range test, so it depends on the numeric order of the kView constants; a new one placed
    // between these two would be handled as a fixed view.
    if (c.type >= kViewLeft && c.type <= kViewPerspective) {
        SetActiveViewType(*vp, c.type);
        RestoreSavedSlotView(*vp, layout, flag);
    } else if (c.type == kViewGrid) {
        vp->SetViewSubType(c.subType);
        SetGridView(vp);
        RestoreSavedSlotView(*vp, layout, flag);
    } else if (c.type == kViewSpot) {
        // If the light no longer exists, the viewport keeps its view. Neither lights nor cameras
        // take a saved framing.
        if (INode* light = FindNthViewLight(c.subType))
            SetSpotView(vp, light);
    } else if (c.type == kViewShape) {
        SetShapeView(vp);
        RestoreSavedSlotView(*vp, layout, flag);
    } else if (INode* camera = FindNthViewCamera(c.subType)) {
        SetCameraView(vp, camera);
    }
    InvalidateViewport(vp, 0);
    panel.UpdateGraphicsWindowStates();
}

INT_PTR CALLBACK ViewportLayoutPageDlgProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        InitLayoutPage(page);
        return TRUE;
    case WM_COMMAND:
        OnLayoutPageCommand(page, LOWORD(wParam));
        return TRUE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const int id = static_cast<int>(item->CtlID);
        // Other owner-drawn controls are answered with FALSE, as not handled here.
        if (id < kFirstLayoutButton || id > kLastLayoutButton)
            return FALSE;
        // Focus counts like a press, so moving through the buttons with the keyboard chooses
        // layouts as well. The command is posted because a drawing request is still being handled;
        // once it has run, the id equals s_selectedButton and the button is simply drawn.
        const bool pressed = (item->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
        if (pressed && id != s_selectedButton)
            PostMessageA(page, WM_COMMAND, static_cast<WPARAM>(id), 0);
        else
            DrawLayoutButton(page, id, id == s_selectedButton || pressed);
        return TRUE;
    }
    case kTabbedPageShown:
        // Repeated on each showing, to place the choosers again and restore the highlight.
        PreviewLayout(page, s_editedCodes[s_editedLayout]);
        SelectButton(page, s_selectedButton);
        return TRUE;
    case kTabbedPageApply:
        ApplyLayoutPage();
        return TRUE;
    case WM_DESTROY:
        DestroyChoosers();
        return FALSE;
    default:
        return FALSE;
    }
}

// Must run before a chooser is created, since CreateWindowEx needs the class. A repeated call
// finds the class and returns.
void RegisterCamSelectClass(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    if (GetClassInfoA(instance, "CamSelect", &wc))
        return;
    wc.lpfnWndProc = GuardedWindowProc<CamSelectWndProc>;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "CamSelect";
    RegisterClassA(&wc);
}

LRESULT CALLBACK CamSelectWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        PaintChooser(window);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // The casts to short keep the sign, so a negative client coordinate does not turn into a
        // large positive one.
        OpenChooserMenu(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_INITMENUPOPUP:
        // A nonzero high word means the window menu, which is not the chooser's to fill.
        if (!HIWORD(lParam))
            FillChooserMenu(window, reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_COMMAND:
        OnChooserCommand(window, LOWORD(wParam));
        return 0;
    default:
        return DefWindowProcA(window, msg, wParam, lParam);
    }
}

// Puts a chooser at the clicked point of a hosted window and opens its menu straight away. False
// when the window belongs to no slot of the current layout or the chooser cannot be created.
bool OpenHostedSlotChooser(ViewPanel& panel, HWND hosted, int x, int y, UINT message)
{
    int slot = -1;
    if (!panel.FindHostedWindowByHwnd(hosted, &slot) || slot < 0 || slot >= panel.GetLayoutSlotCount())
        return false;
    RECT hostedRect;
    RECT panelRect;
    GetWindowRect(hosted, &hostedRect);
    GetWindowRect(panel.GetWindow(), &panelRect);
    // At most one such chooser exists, so an earlier one goes first.
    CloseHostedSlotChooser();
    // The difference of the window rectangles turns the hosted window's coordinates into the
    // panel's: x = 10 with left edges at 300 and 100 gives 210.
    s_hostedChooser = CreateWindowExA(0, "CamSelect", "", WS_CHILD, x + hostedRect.left - panelRect.left,
                                      y + hostedRect.top - panelRect.top, 4, 4, panel.GetWindow(), nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
    if (!s_hostedChooser)
        return false;
    SetWindowLongPtrA(s_hostedChooser, GWLP_USERDATA, slot);
    s_hostedChooserSlot = slot;
    // Any message other than these two is taken as coming from a track view.
    const int type = message == kHostedWindowMessage      ? kTypeHostedWindow
                     : message == kHostedLiveShadeMessage ? kTypeLiveShade
                                                          : kTypeTrackView;
    // Set before the menu opens, as the restore text and the check mark are made from this entry.
    s_choices[slot] = {type, -1};
    s_chooserIsLive = true;
    // Position 0, 0 opens the menu at the chooser's corner. The call lasts until the menu closes;
    // a choice then reaches the panel's window as a posted message.
    SendMessageA(s_hostedChooser, WM_RBUTTONDOWN, 0, 0);
    return true;
}

void ApplyHostedSlotChoice(ViewPanel& panel)
{
    // Applied before the chooser is closed, to the slot it was opened for and with the panel's
    // current layout.
    ApplySlotView(panel, s_hostedChooserSlot, panel.GetLayoutIndex(), 0);
    CloseHostedSlotChooser();
}

void CloseHostedSlotChooser()
{
    if (s_hostedChooser)
        DestroyWindow(s_hostedChooser);
    // Clearing the handle makes a second call do nothing.
    s_hostedChooser = nullptr;
}
