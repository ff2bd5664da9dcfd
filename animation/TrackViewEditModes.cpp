// A track view's two toolbars and its five edit modes: the tools each mode
// appends behind the fixed part of the main toolbar, the key tool and
// navigation tool the left button runs, and the tooltips and prompts that
// follow them.
#include <animation/intern/TrackViewImages.h>
#include <animation/intern/TrackViewCommandIds.h>
#include <animation/intern/TrackViewWindow.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <lexari/ResourceManager.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kMainToolbarId = 200;
constexpr int kStatusBarId = 201;
// Counts the separators as well as the buttons of the fixed part. SetEditMode deletes from this
// index on, so it must change together with the array in BuildTrackViewToolbars, or a mode switch
// would remove fixed tools or keep old mode tools.
constexpr int kFixedToolCount = 23;
constexpr int kToolLayout = 31;
constexpr int kToolWidth = 23, kToolHeight = 22;
constexpr int kStatusToolWidth = 22, kStatusToolHeight = 20;
constexpr int kToolImageWidth = 16, kToolImageHeight = 15;
constexpr int kToolSeparator = 10;
constexpr int kNameFieldWidth = 150, kFieldHeight = 16;
constexpr DWORD kToolHighlightColour = 4;

// The mode buttons, in mode order.
constexpr int kModeCommands[5] = {40322, 40323, 40324, 40325, 40326};

// Key tools.
constexpr int kKeyToolButtons[] = {220, 230, 480, 280, 380, 340, 390};

// Other mode buttons the tips and prompts read.

ToolItem Push(int id, int a, int b, int c, int d)
{
    return ToolButtonItem(CBT_PUSH, a, b, c, d, kToolImageWidth, kToolImageHeight, kToolWidth, kToolHeight, id,
                          kToolLayout);
}
ToolItem Push(int id, int image)
{
    // One image stands for all four button states.
    return Push(id, image, image, image, image);
}
ToolItem Check(int id, int a, int b, int c, int d)
{
    ToolItem item = Push(id, a, b, c, d);
    item.type = CBT_CHECK;
    return item;
}
ToolItem Check(int id, int image)
{
    return Check(id, image, image, image, image);
}
ToolItem Gap(int width = kToolSeparator, int height = 16)
{
    return ToolSeparatorItem(width, height);
}
ToolItem StatusPush(int id, int a, int b, int c, int d, int type = CBT_PUSH)
{
    return ToolButtonItem(type, a, b, c, d, kToolImageWidth, kToolImageHeight, kStatusToolWidth, kStatusToolHeight, id);
}
ToolItem StatusEdit(int id, int width)
{
    return ToolOtherItem(CUSTEDITWINDOWCLASS, width, kFieldHeight, id, WS_CHILD | WS_VISIBLE);
}
ToolItem NarrowCheck(int id, int a, int b)
{
    // The image pair is repeated for the last two states, then the width and image width are cut
    // down from the normal 23 and 16. The height stays that of a normal button.
    ToolItem item = Check(id, a, b, a, b);
    item.width = 11;
    item.imageW = 8;
    return item;
}

// Lists the tools in the order they appear on the bar. An id may recur in several modes with other
// images, such as 230 with 36, 52 and 72; this works because the previous mode's tools are deleted
// before these are added. An unknown mode gives an empty list.
std::vector<ToolItem> ModeTools(int mode)
{
    switch (mode) {
    case kEditKeysMode:
        return {Push(640, 42, 42, 43, 43),
                Gap(),
                Push(270, 28),
                Gap(),
                Push(kDeleteKeysButton, 30),
                Gap(),
                Check(220, 32),
                Check(380, 34, 34, 35, 35),
                Check(230, 36),
                Check(280, 38),
                Gap(),
                Check(430, 58),
                Gap(),
                Push(520, 40, 40, 41, 41)};
    case kEditTimeMode:
        return {Push(kDeleteKeysButton, 46),
                Push(350, 98, 98, 99, 99),
                Push(360, 94, 94, 95, 95),
                Push(370, 96, 96, 97, 97),
                Push(400, 48, 48, 49, 49),
                Gap(),
                Check(390, 50),
                Check(230, 52),
                Check(340, 54),
                Gap(),
                Check(430, 58),
                Gap(),
                NarrowCheck(410, 100, 101),
                Gap(4),
                NarrowCheck(420, 102, 103),
                Gap(),
                Push(630, 56, 56, 57, 57)};
    case kEditRangesMode:
        return {Check(430, 58)};
    case kPositionRangesMode:
        return {Push(600, 60, 60, 61, 61)};
    case kEditCurvesMode:
        return {Check(500, 62),
                Gap(),
                Push(270, 28),
                Gap(),
                Push(kDeleteKeysButton, 64),
                Gap(),
                Check(220, 66),
                Check(230, 72),
                Check(480, 74),
                Check(280, 38),
                Gap(),
                Check(470, 76),
                Check(510, 78),
                Gap(),
                Push(530, 80, 80, 81, 81),
                Push(540, 84, 84, 85, 85),
                Check(550, 86, 88, 87, 89),
                Push(560, 90, 90, 91, 91),
                Push(570, 92, 92, 93, 93),
                Gap(),
                Push(520, 40, 40, 41, 41)};
    default:
        return {};
    }
}

// The key tools whose buttons take the highlight colour, by mode.
std::vector<int> HighlightedTools(int mode)
{
    switch (mode) {
    case kEditKeysMode:
        return {220, 230, 280, 380};
    case kEditTimeMode:
        return {340, 390, 230};
    case kEditCurvesMode:
        return {220, 230, 480, 280};
    default:
        return {};
    }
}

int FlyOffDelay()
{
    Interface* core = GetCOREInterface();
    // Without a core interface the delay falls back to 0.
    return core ? core->GetFlyOffTime() : 0;
}

const char* TrackViewString(int id)
{
    return getResMgr()->getString(id, kTrackViewResourceModule);
}

// The fixed tips: command and text id.
struct FixedTip {
    int command;
    int text;
};
// Searched from the front by ToolTipTextId, after its switch has dealt with the commands whose
// text depends on the mode, a fly-off or other state. An entry here for a command that the switch
// already answers would have no effect.
constexpr FixedTip kFixedTips[] = {
    {220, 30055},   {260, 30058},   {270, 30065},   {280, 30064},  {330, 30070},  {340, 30071},   {350, 30673},
    {360, 30674},   {370, 30675},   {380, 30075},   {390, 30076},  {400, 30079},  {410, 30082},   {420, 30083},
    {430, 30086},   {440, 30084},   {460, 30087},   {470, 30095},  {480, 30096},  {490, 30116},   {500, 30117},
    {510, 30119},   {520, 30140},   {540, 30144},   {550, 30143},  {560, 30181},  {570, 30182},   {580, 30183},
    {590, 30184},   {600, 30237},   {630, 30258},   {640, 30267},  {650, 30268},  {670, 30712},   {690, 31144},
    {1020, 30093},  {1030, 30092},  {1040, 30088},  {1060, 30089}, {1120, 30711}, {40322, 30066}, {40323, 30068},
    {40324, 30067}, {40325, 30069}, {40326, 30060},
};

} // namespace

// ---- the bars ----

void TVWindow::BuildTrackViewToolbars()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    m_mainToolbar = CreateWindowExA(0, CUSTTOOLBARWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_window,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMainToolbarId)), instance, nullptr);
    m_statusBar = CreateWindowExA(0, CUSTTOOLBARWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_window,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarId)), instance, nullptr);
    m_tools = m_mainToolbar ? GetICustToolbar(m_mainToolbar) : nullptr;
    m_status = m_statusBar ? GetICustToolbar(m_statusBar) : nullptr;
    // Both controls are needed. If one is missing, no tools are added, and the one that was
    // obtained is kept until ReleaseTrackViewToolbars.
    if (!m_tools || !m_status)
        return;
    m_tools->SetImage(GetTrackViewToolImageList());
    // The order here is the order on the bar, and the array size ties the list to kFixedToolCount:
    // an entry too many fails to compile, but one too few leaves a default item at the end.
    const ToolItem fixed[kFixedToolCount] = {Push(330, 0),
                                             Gap(),
                                             Push(610, 94, 94, 95, 95),
                                             Push(620, 96, 96, 97, 97),
                                             Gap(),
                                             Push(440, 2, 2, 3, 3),
                                             Push(690, 105, 105, 106, 106),
                                             Push(450, 4, 6, 5, 7),
                                             Push(460, 8, 8, 9, 9),
                                             Gap(),
                                             Push(580, 10, 10, 11, 11),
                                             Push(590, 12, 12, 13, 13),
                                             Gap(),
                                             Check(40322, 14),
                                             Check(40323, 16),
                                             Check(40324, 18),
                                             Check(40325, 20),
                                             Check(40326, 22),
                                             Gap(),
                                             Check(260, 24),
                                             Gap(),
                                             Check(490, 26),
                                             Gap()};
    for (const ToolItem& item : fixed)
        m_tools->AddTool(item);
    // A right click on the filter button opens its menu.
    if (ICustButton* filter = ToolButton(kFilterButton)) {
        filter->SetRightClickNotify(TRUE);
        // Each control interface fetched in this code is released after use; the pointer is not
        // kept between calls.
        ReleaseICustButton(filter);
    }

    m_status->SetImage(GetTrackViewStatusImages());
    m_status->AddTool(Gap(6));
    m_status->AddTool(StatusPush(1120, 20, 20, 21, 21));
    m_status->AddTool(Gap(6));
    m_status->AddTool(StatusEdit(kFindField, 150));
    m_status->AddTool(Gap(6));
    m_status->AddTool(ToolStatusItem(kPromptField, 300, TRUE));
    m_status->AddTool(Gap(4));
    m_status->AddTool(StatusEdit(kTimeField, 70));
    m_status->AddTool(Gap(4));
    m_status->AddTool(StatusEdit(kValueField, 70));
    m_status->AddTool(Gap(12));
    m_status->AddTool(StatusPush(1060, 0, 0, 1, 1, CBT_CHECK));
    m_status->AddTool(Gap(12));
    m_status->AddTool(StatusPush(kPanButton, 8, 8, 9, 9, CBT_CHECK));
    m_status->AddTool(Gap(12));
    m_status->AddTool(StatusPush(kFitTimeAxisButton, 2, 2, 3, 3));
    m_status->AddTool(StatusPush(kZoomExtentsButton, 6, 6, 7, 7));
    m_status->AddTool(Gap(12));
    m_status->AddTool(StatusPush(kZoomButton, 12, 12, 13, 13, CBT_CHECK));
    m_status->AddTool(StatusPush(kZoomRegionButton, 14, 14, 15, 15, CBT_CHECK));
    // The viewport button exists just in windows with this flag, so code that looks it up must
    // expect to find nothing.
    if (m_flags & kTrackViewViewportButton)
        m_status->AddTool(StatusPush(kViewportButton, 18, 18, 19, 19));
    m_status->AddTool(Gap(12));

    if (ICustButton* fit = ToolButton(kFitTimeAxisButton)) {
        // Each row holds the four images of one fly-off entry. Entry 1 also selects the second tip
        // text in ToolTipTextId.
        const FlyOffData entries[2] = {{2, 2, 2, 2}, {4, 4, 4, 4}};
        fit->SetFlyOff(2, entries, FlyOffDelay(), 0, FLY_UP);
        ReleaseICustButton(fit);
    }
    if (ICustButton* zoom = ToolButton(kZoomButton)) {
        const FlyOffData entries[3] = {{12, 12, 13, 13}, {10, 10, 11, 11}, {16, 16, 17, 17}};
        // The stored choice is forced into 0 to 2 so that it names an existing entry; a stored 5,
        // for example, starts the button at entry 2. The row order matches the entry numbers used
        // in SetNavigationTool and the zoom tips.
        zoom->SetFlyOff(3, entries, FlyOffDelay(), std::clamp(curveFlyoffChoice, 0, 2), FLY_UP);
        ReleaseICustButton(zoom);
    }
    for (int id : {kPanButton, kZoomButton, kZoomRegionButton}) {
        if (ICustButton* button = ToolButton(id)) {
            button->SetHighlightColorId(kToolHighlightColour);
            ReleaseICustButton(button);
        }
    }
    for (int id : {kFindField, kTimeField, kValueField}) {
        if (ICustEdit* edit = GetICustEdit(GetDlgItem(m_statusBar, id))) {
            edit->WantReturn(TRUE);
            ReleaseICustEdit(edit);
        }
    }
    // The value field starts disabled. SetEditMode enables it for the edit time and edit curves
    // modes.
    EnableStatusEdit(kValueField, false);
    // The two fixed check buttons take their first state from the stored settings. They lie in the
    // fixed part, so a mode switch leaves them alone and does not have to restore them.
    SetButtonCheck(260, snapFrames != 0);
    SetButtonCheck(490, selectionLocked != 0);
}

// Gives back both toolbar interfaces and clears the pointers, so a second call does nothing and
// later mode switches skip the code that adds tools. The bar windows themselves are not destroyed
// here.
void TVWindow::ReleaseTrackViewToolbars()
{
    if (m_tools)
        ReleaseICustToolbar(m_tools);
    if (m_status)
        ReleaseICustToolbar(m_status);
    m_tools = nullptr;
    m_status = nullptr;
}

bool TVWindow::HasTool(int id) const
{
    // Looks for the control on the main bar alone; a status bar button is reported as missing.
    return m_mainToolbar && GetDlgItem(m_mainToolbar, id) != nullptr;
}

void TVWindow::SetButtonCheck(int id, bool on)
{
    if (ICustButton* button = ToolButton(id)) {
        button->SetCheck(on);
        ReleaseICustButton(button);
    }
}

bool TVWindow::IsButtonChecked(int id)
{
    ICustButton* button = ToolButton(id);
    // The state is read into a local because the button is released before returning. A missing
    // button counts as unchecked.
    const bool checked = button && button->IsChecked();
    if (button)
        ReleaseICustButton(button);
    return checked;
}

void TVWindow::EnableTool(int id, bool on)
{
    if (ICustButton* button = ToolButton(id)) {
        button->Enable(on);
        ReleaseICustButton(button);
    }
}

bool TVWindow::IsToolEnabled(int id)
{
    ICustButton* button = ToolButton(id);
    const bool enabled = button && button->IsEnabled();
    if (button)
        ReleaseICustButton(button);
    return enabled;
}

int TVWindow::FlyOffEntry(int id)
{
    ICustButton* button = ToolButton(id);
    // A missing button gives 0, the same as the first entry. Where that difference matters, the
    // caller has to ask HasTool first or make sure the button is on the bar.
    const int entry = button ? button->GetCurFlyOff() : 0;
    if (button)
        ReleaseICustButton(button);
    return entry;
}

void TVWindow::SetFlyOffEntry(int id, int entry)
{
    if (ICustButton* button = ToolButton(id)) {
        button->SetCurFlyOff(entry, FALSE);
        ReleaseICustButton(button);
    }
}

void TVWindow::EnableStatusEdit(int id, bool on)
{
    HWND field = m_statusBar ? GetDlgItem(m_statusBar, id) : nullptr;
    if (ICustEdit* edit = field ? GetICustEdit(field) : nullptr) {
        edit->Enable(on);
        ReleaseICustEdit(edit);
    }
}

// ---- modes ----

void TVWindow::SetEditMode(int mode)
{
    // An unknown mode changes nothing. The mode is also used as an index into kModeCommands and
    // rememberedTool, so the mode constants must stay in step with those arrays.
    if (mode < kEditKeysMode || mode > kEditCurvesMode)
        return;
    const int old = editMode;
    // The fly-off choices and value scroll positions live in the controls, so they are saved
    // before the curve tools are deleted below. The m_modeShown test skips this on the first call:
    // no mode tools are on the bar yet, and FlyOffEntry would overwrite the saved choices with 0.
    if (old == kEditCurvesMode && m_modeShown) {
        modeSetting[1] = FlyOffEntry(kMoveKeysTool);
        modeSetting[2] = FlyOffEntry(kApplyCurveButton);
        for (int view = 0; view < 2; ++view) {
            if (m_valueScrolls[view])
                valueScrollPos[view] = GetScrollPos(m_valueScrolls[view], SB_CTL);
        }
    }
    editMode = mode;
    m_modeShown = true;
    for (int command : kModeCommands)
        SetButtonCheck(command, false);
    SetButtonCheck(kModeCommands[mode], true);
    if (m_tools) {
        // Removes everything behind the fixed part, including the utility button and name field
        // that AppendCommonModeTools added for the previous mode.
        m_tools->DeleteTools(kFixedToolCount);
        for (const ToolItem& item : ModeTools(mode))
            m_tools->AddTool(item);
    }
    // The mode buttons have just been created anew, so their highlight colour has to be set again
    // at each switch.
    for (int id : HighlightedTools(mode)) {
        if (ICustButton* button = ToolButton(id)) {
            button->SetHighlightColorId(kToolHighlightColour);
            ReleaseICustButton(button);
        }
    }
    // New buttons do not know the earlier state; it comes from the stored flag. In a mode without
    // this button the call does nothing.
    SetButtonCheck(kSubtreeButton, subtreeOn != 0);
    if (mode == kEditKeysMode) {
        UpdateSlideKeysButton();
    } else if (mode == kEditTimeMode) {
        UpdateTimeRangeButtons();
    } else if (mode == kEditCurvesMode) {
        // The fly-off and its saved entry are set before SetKeyTool runs, because
        // InstallLeftButtonTool reads the move button's current entry from the bar.
        if (ICustButton* move = ToolButton(kMoveKeysTool)) {
            const FlyOffData entries[3] = {{66, 66, 66, 66}, {68, 68, 68, 68}, {70, 70, 70, 70}};
            move->SetFlyOff(3, entries, FlyOffDelay(), std::clamp(modeSetting[1], 0, 2), FLY_DOWN);
            ReleaseICustButton(move);
        }
        if (ICustButton* ease = ToolButton(kApplyCurveButton)) {
            const FlyOffData entries[2] = {{80, 80, 81, 81}, {82, 82, 83, 83}};
            // This fly-off has two entries, so the saved value is limited to 0 or 1, unlike the
            // three of the move button.
            ease->SetFlyOff(2, entries, FlyOffDelay(), std::clamp(modeSetting[2], 0, 1), FLY_DOWN);
            ReleaseICustButton(ease);
        }
        SetButtonCheck(kCurveToggleBButton, modeToggleB != 0);
        SetButtonCheck(kCurveToggleCButton, modeToggleC != 0);
        SetButtonCheck(kCurveToggleAButton, modeToggleA != 0);
    }
    // With a navigation tool active the key tool is left alone, since SetKeyTool would end the
    // navigation. CancelNavigationTool later brings back the tool remembered for the mode that is
    // current by then.
    if (navigationTool < 0)
        SetKeyTool(rememberedTool[mode]);
    EnableTool(kZoomExtentsButton, mode == kEditCurvesMode);
    EnableStatusEdit(kTimeField, mode == kEditKeysMode || mode == kEditTimeMode || mode == kEditCurvesMode);
    EnableStatusEdit(kValueField, mode == kEditTimeMode || mode == kEditCurvesMode);
    // Entering or leaving the curve mode needs a new layout and a full repaint. A switch between
    // two other modes redraws just the key panes.
    if (old == kEditCurvesMode || mode == kEditCurvesMode) {
        LayoutTrackView();
        if (mode == kEditCurvesMode) {
            for (int view = 0; view < 2; ++view) {
                // The saved positions are put back after the layout; saving and restoring use the
                // same index for each of the two views.
                if (m_valueScrolls[view])
                    SetScrollPos(m_valueScrolls[view], SB_CTL, valueScrollPos[view], TRUE);
            }
        }
        m_bufferReset = true;
        InvalidateRect(m_window, nullptr, TRUE);
        InvalidateTrackViewPanes(kAllPanes, false);
    } else {
        InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
    }
    // Comes after the mode's own tools because AddTool appends, which keeps the shared tools at
    // the end of the bar.
    AppendCommonModeTools();
    // Zooming values is kept for the curve mode alone. Since editMode is already changed,
    // cancelling installs the key tool of the new mode, not of the old one.
    if (navigationTool == kZoomValuesTool && mode != kEditCurvesMode)
        CancelNavigationTool();
    // The flag is 1 during the repaint and the button update, and back at 0 before the plugins are
    // called.
    modeSetting0 = 1;
    RepaintAfterKeyEdit();
    UpdateTrackViewButtons();
    modeSetting0 = 0;
    // Plugins are told last, when the tools, layout and button states already belong to the new
    // mode.
    for (TrackViewUtility* plugin : m_plugins)
        plugin->MajorModeChanged();
}

// Runs at each mode switch, because these tools sit behind the fixed part and are deleted with the
// mode's tools. The name field is therefore a new control each time and has to be filled again
// from the layout.
void TVWindow::AppendCommonModeTools()
{
    if (!m_tools)
        return;
    m_tools->AddTool(Gap());
    m_tools->AddTool(Push(kUtilityButton, 104, 104, 107, 107));
    EnableTool(kUtilityButton, TrackViewUtilitiesInstalled());
    if (!(m_flags & kTrackViewShowsName))
        return;
    m_tools->AddTool(Gap());
    m_tools->AddTool(
        ToolOtherItem(CUSTEDITWINDOWCLASS, kNameFieldWidth, kFieldHeight, kNameField, WS_CHILD | WS_VISIBLE));
    HWND field = GetDlgItem(m_mainToolbar, kNameField);
    if (ICustEdit* edit = field ? GetICustEdit(field) : nullptr) {
        // Without a layout the field, and the parent's title below, are set to an empty text.
        const char* name = layout ? layout->name.data() : "";
        edit->SetText(name);
        edit->WantReturn(TRUE);
        ReleaseICustEdit(edit);
        if (m_parent)
            SetWindowTextA(m_parent, name);
    }
}

// ---- tools ----

void TVWindow::SetKeyTool(int id)
{
    const bool known =
        std::find(std::begin(kKeyToolButtons), std::end(kKeyToolButtons), id) != std::end(kKeyToolButtons) ||
        id == kRangeBarsTool;
    // An id that is not a key tool is ignored before anything changes, so the previous tool and
    // its button stay as they are.
    if (!known)
        return;
    if (navigationTool >= 0) {
        // The navigation state is cleared directly. Calling CancelNavigationTool here would come
        // back through ReselectKeyTool into this function with the state still set, and recurse
        // without end.
        navigationTool = -1;
        for (int button : {kZoomRegionButton, kPanButton, kZoomButton})
            SetButtonCheck(button, false);
    }
    if (editMode >= kEditKeysMode && editMode <= kEditCurvesMode)
        rememberedTool[editMode] = id;
    const bool curves = editMode == kEditCurvesMode;
    // The key tools behave like radio buttons, but the bar does not group them: each case names
    // the buttons to uncheck. Buttons that are not on the bar are skipped by SetButtonCheck.
    auto checks = [this](int on, std::initializer_list<int> off) {
        SetButtonCheck(on, true);
        for (int button : off)
            SetButtonCheck(button, false);
    };
    switch (id) {
    case kMoveKeysTool:
        // The fourth tool of the group depends on the mode: scale values in the curve mode, slide
        // keys otherwise.
        checks(id, {kScaleKeysTool, kAddKeysTool, curves ? kScaleValuesTool : kSlideKeysTool});
        InstallLeftButtonTool(LeftButtonTool::KeySelection, id);
        break;
    case kAddKeysTool:
        checks(id, {kMoveKeysTool, kScaleKeysTool, curves ? kScaleValuesTool : kSlideKeysTool});
        InstallLeftButtonTool(LeftButtonTool::KeySelection, id);
        break;
    case kScaleKeysTool:
        // In the edit time mode this button scales a stretch of time instead of selected keys, so
        // it gets another left button tool and other partners to uncheck.
        if (editMode == kEditTimeMode) {
            checks(id, {kSelectTimeTool, kInsertTimeTool});
            InstallLeftButtonTool(LeftButtonTool::ScaleTime, id);
        } else if (curves) {
            checks(id, {kAddKeysTool, kMoveKeysTool, kScaleValuesTool});
            InstallLeftButtonTool(LeftButtonTool::KeySelection, id);
        } else {
            checks(id, {kMoveKeysTool, kSlideKeysTool, kAddKeysTool});
            InstallLeftButtonTool(LeftButtonTool::KeySelection, id);
        }
        break;
    // These two share a case because they stand in the same place in different modes, so neither
    // has to uncheck the other.
    case kSlideKeysTool:
    case kScaleValuesTool:
        checks(id, {kMoveKeysTool, kAddKeysTool, kScaleKeysTool});
        InstallLeftButtonTool(LeftButtonTool::KeySelection, id);
        break;
    case kSelectTimeTool:
        checks(id, {kInsertTimeTool, kScaleKeysTool});
        InstallLeftButtonTool(LeftButtonTool::SelectTime, id);
        break;
    case kInsertTimeTool:
        checks(id, {kSelectTimeTool, kScaleKeysTool});
        InstallLeftButtonTool(LeftButtonTool::InsertTime, id);
        break;
    default:
        // The range bar tool ends up here and changes no button checks.
        InstallLeftButtonTool(LeftButtonTool::RangeBar, id);
        break;
    }
}

// Before any mode is set, editMode is negative and could not index rememberedTool, so nothing
// happens.
void TVWindow::ReselectKeyTool()
{
    if (editMode >= 0)
        SetKeyTool(rememberedTool[editMode]);
}

void TVWindow::UncheckKeyTools()
{
    for (int id : kKeyToolButtons)
        SetButtonCheck(id, false);
}

// Starts panning or zooming with the left button. The key tool buttons are unchecked but
// rememberedTool is left as it is, which lets CancelNavigationTool return to the earlier key tool.
void TVWindow::SetNavigationTool(int kind)
{
    if (kind < kPanTool || kind > kZoomBothTool)
        return;
    // Choosing the active tool a second time switches it off.
    if (kind == navigationTool) {
        CancelNavigationTool();
        return;
    }
    UncheckKeyTools();
    navigationTool = kind;
    SetButtonCheck(kZoomRegionButton, kind == kZoomRegionTool);
    SetButtonCheck(kPanButton, kind == kPanTool);
    const bool zoom = kind == kZoomTimeTool || kind == kZoomValuesTool || kind == kZoomBothTool;
    SetButtonCheck(kZoomButton, zoom);
    if (kind == kPanTool) {
        InstallLeftButtonTool(LeftButtonTool::Pan, kind);
    } else if (kind == kZoomRegionTool) {
        InstallLeftButtonTool(LeftButtonTool::ZoomRegion, kind);
    } else {
        // Puts the zoom button on the entry that fits the kind: 0 for both directions, 1 for time,
        // 2 for values. The button's tip follows, as it is chosen by the same entry.
        SetFlyOffEntry(kZoomButton, kind == kZoomTimeTool ? 1 : kind == kZoomValuesTool ? 2 : 0);
        InstallLeftButtonTool(LeftButtonTool::Zoom, kind);
    }
    UpdatePrompt(nullptr);
}

void TVWindow::CancelNavigationTool()
{
    ReselectKeyTool();
    // SetKeyTool normally resets this already, but ReselectKeyTool can return without reaching it,
    // for example when no mode is set. It must be negative before UpdatePrompt, which would
    // otherwise show the navigation text again.
    navigationTool = -1;
    UpdatePrompt(nullptr);
}

// Records the tool and passes it to one of two install functions. The meaning of the id depends on
// the tool: a navigation kind for pan and the zooms, a key tool id for the rest.
void TVWindow::InstallLeftButtonTool(LeftButtonTool tool, int id)
{
    m_leftTool = tool;
    m_leftToolId = id;
    if (tool == LeftButtonTool::Pan || tool == LeftButtonTool::Zoom || tool == LeftButtonTool::ZoomRegion) {
        InstallNavigationProc(id);
        return;
    }
    // The curve mode's move tool reads its fly-off entry at each press.
    if (id == kMoveKeysTool && editMode == kEditCurvesMode && HasTool(kMoveKeysTool))
        moveKeysEntry = FlyOffEntry(kMoveKeysTool);
    InstallKeyToolProc(id);
}

// Gives the remembered tool even while a navigation tool is active, and the move tool before a
// mode is set.
int TVWindow::CurrentKeyTool() const
{
    return editMode >= 0 ? rememberedTool[editMode] : kMoveKeysTool;
}

// ---- tips and prompts ----

int TVWindow::ToolTipTextId(int command)
{
    const bool keysOrCurves = editMode == kEditKeysMode || editMode == kEditCurvesMode;
    switch (command) {
    case kScaleKeysTool:
        return keysOrCurves ? 30056 : 30078;
    case 450:
        return GetPropertiesTooltipId();
    case 610:
        return GetCopyButtonTipText();
    case 620:
        return GetPasteButtonTipText();
    case kApplyCurveButton:
        return FlyOffEntry(kApplyCurveButton) == 1 ? 30180 : 30141;
    case kFitTimeAxisButton:
        return FlyOffEntry(kFitTimeAxisButton) == 1 ? 30686 : 30090;
    case kZoomButton: {
        static constexpr int kZoomTips[3] = {30097, 30091, 30094};
        return kZoomTips[std::clamp(FlyOffEntry(kZoomButton), 0, 2)];
    }
    case kViewportButton:
        return -20056;
    case kDeleteKeysButton:
        // Outside the keys, curves and time modes the delete button has no tip.
        return keysOrCurves ? 30057 : editMode == kEditTimeMode ? 30077 : 0;
    default:
        break;
    }
    for (const FixedTip& tip : kFixedTips) {
        if (tip.command == command)
            return tip.text;
    }
    return 0;
}

const char* TVWindow::ToolTipText(int command)
{
    const int id = ToolTipTextId(command);
    // For example, -20056 for the viewport button is fetched as string 20056.
    if (id < 0)
        return getResMgr()->getString(-id);
    return id ? TrackViewString(id) : nullptr;
}

// An active navigation tool decides the prompt in any mode. Otherwise it depends on the mode and
// its remembered key tool, and in two modes also on a check button.
int TVWindow::PromptTextId()
{
    switch (navigationTool) {
    case kPanTool:
        return 30111;
    case kZoomTimeTool:
        return 30112;
    case kZoomValuesTool:
        return 30113;
    case kZoomBothTool:
        return 30114;
    case kZoomRegionTool:
        return 30115;
    default:
        break;
    }
    const int tool = CurrentKeyTool();
    switch (editMode) {
    case kEditKeysMode:
        // A tool without a text of its own falls through to 30099; the time mode does the same
        // with 30103.
        return tool == kSlideKeysTool ? 30100 : tool == kScaleKeysTool ? 30101 : tool == kAddKeysTool ? 30102 : 30099;
    case kEditTimeMode:
        return tool == kScaleKeysTool ? 30104 : tool == kInsertTimeTool ? 30105 : 30103;
    case kEditRangesMode:
        return IsButtonChecked(kSubtreeButton) ? 30107 : 30106;
    case kPositionRangesMode:
        return 30677;
    case kEditCurvesMode:
        if (tool == kScaleKeysTool)
            return 30109;
        if (tool == kScaleValuesTool)
            return 30110;
        if (tool == kAddKeysTool)
            return 30816;
        return HasTool(kCurveToggleAButton) && IsButtonChecked(kCurveToggleAButton) ? 31149 : 30108;
    default:
        return 0;
    }
}

// A null text asks for the prompt that fits the current tool and mode, so callers must update
// those first. An empty string is not null and clears the field.
void TVWindow::UpdatePrompt(const char* text)
{
    if (!text) {
        const int id = PromptTextId();
        text = id ? TrackViewString(id) : "";
    }
    // The text is stored before the status field is looked up, so m_prompt is up to date even when
    // there is no field to show it.
    m_prompt = text;
    HWND field = m_statusBar ? GetDlgItem(m_statusBar, kPromptField) : nullptr;
    ICustStatus* status = field ? GetICustStatus(field) : nullptr;
    if (!status)
        return;
    status->SetText(m_prompt.c_str());
    ReleaseICustStatus(status);
}

void TVWindow::OnToolbarNotify(NMHDR* header)
{
    if (!header || header->code != TTN_GETDISPINFOA)
        return;
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
    // The tooltip's idFrom is taken as the window handle of the button, not as a command number,
    // so the command is read from that control.
    const int command = GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom));
    if (const char* text = ToolTipText(command)) {
        // The text is copied into the fixed buffer of the notification; lstrcpynA cuts a longer
        // text to fit and still ends it with a null. With no text for the command, the structure
        // is left unchanged.
        lstrcpynA(info->szText, text, sizeof info->szText);
        info->lpszText = info->szText;
    }
}
