// The main toolbar: construction, the items by layout index, the frame
// message handler and the tools by command id.
#include <modal/CallbackBoundary.h>
#include <status/MainToolbar.h>
#include <status/StatusPanel.h>
#include <status/intern/StatusIntern.h>
#include <status/intern/ToolbarIntern.h>

#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <lexari/ResourceManager.h>

#include <cstring>

namespace {

using namespace toolbarids;

constexpr int kMainFrameName = 20949;
constexpr int kMacroFrameName = 20952;
constexpr int kMainFrameRank = 1;
constexpr int kMacroFrameRank = 2;
constexpr DWORD kMainFramePositions = 95;
constexpr DWORD kMacroFramePositions = 3;
constexpr DWORD kToolbarHelpId = 5000;
constexpr int kSmallImageCount = 50;
constexpr int kDefaultFlyOffTime = 300;
constexpr int kComboYOffset = 2;
constexpr int kListItemHeight = 14;
constexpr int kRenderTypeCount = 8;
const int kRenderTypeTexts[kRenderTypeCount] = {30347, 30348, 30349, 10333, 30350, 10341, 10501, 10502};
constexpr int kRenderTypeSystemMode = 205;
constexpr int kMacroActionTable = 0;
constexpr int kPreferencesTabLabel = 20235;
// Longest name in characters. Buffers are one larger for the terminating zero.
constexpr int kNamedSetTextMax = 255;
constexpr int kSelectionChanged = 1; // CBN_SELCHANGE
constexpr int kRightClick = 8183;
constexpr int kToolbarHeight = 28;
// Window property on the combo box's edit control. It holds the window procedure that was there
// before and also marks the control as already subclassed.
const char kNamedSelEditProp[] = "LumoNamedSelEditProc";

// The single toolbar object. Create sets it and builds the main and macro frames, with AddButtons
// and SetUpItem filling the main one. Frame messages come in through s_handler, which looks the
// object up here and passes them to ProcessMessage, and from there to OnCommand or OnNotify. The
// remaining methods find their tools by command id through the frame manager, so they must cope
// with a tool that is not there.
MainToolbar* s_toolbar = nullptr;

// Holds no state and looks the toolbar up for each message. As a static object it stays valid for
// frames that still refer to it after Destroy, and then simply answers 0.
class ToolbarMsgHandler final : public CUIFrameMsgHandler {
  public:
    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        MainToolbar* toolbar = MainToolbar::Get();
        return toolbar ? toolbar->ProcessMessage(message, wParam, lParam) : 0;
    }
};
ToolbarMsgHandler s_handler;

// One item of the layout table.
struct LayoutItem {
    // Zero marks a row without a button. AddButtons adds nothing for such a row unless its switch
    // handles the index first.
    int id;
    int helpId;
    int type;      // CBT_PUSH / CBT_CHECK
    int images[4]; // out, in, out disabled, in disabled
    int highlight; // own colour id, or -1
    // True for undo, redo, move, rotate and scale, the same buttons whose kRightClick code
    // OnCommand answers.
    bool rightClick;
};

// The buttons by layout index; combo boxes and the empty index 3 have id 0
// here and are built by AddButtons.
const LayoutItem kLayout[] = {
    {kHelpButton, 4310, CBT_PUSH, {72, 72, 72, 72}, -1, false},
    {kUndoButton, 5011, CBT_PUSH, {0, 0, 1, 1}, -1, true},
    {kRedoButton, 5012, CBT_PUSH, {2, 2, 3, 3}, -1, true},
    {0, 0, 0, {0, 0, 0, 0}, -1, false},
    {50011, 5022, CBT_PUSH, {6, 6, 7, 7}, -1, false},
    {kBindButton, 5030, CBT_CHECK, {8, 8, 9, 9}, 4, false},
    {kSelectButton, 5040, CBT_CHECK, {10, 10, 11, 11}, 4, false},
    {kRegionFlyout, 5041, CBT_PUSH, {12, 12, 13, 13}, -1, false},
    {0, 0, 0, {0, 0, 0, 0}, -1, false}, // 8: selection filter list
    {50029, 5050, CBT_PUSH, {18, 18, 19, 19}, -1, false},
    {kMoveButton, 5061, CBT_CHECK, {20, 20, 21, 21}, 4, true},
    {kRotateButton, 5062, CBT_CHECK, {22, 22, 23, 23}, 4, true},
    {kScaleFlyout, 5063, CBT_CHECK, {24, 24, 25, 25}, 4, true},
    {0, 0, 0, {0, 0, 0, 0}, -1, false}, // 13: reference coordinate list
    {kCenterFlyout, 5070, CBT_PUSH, {32, 32, 33, 33}, -1, false},
    {kAxisX, 5071, CBT_CHECK, {36, 36, 37, 37}, -1, false},
    {kAxisY, 5072, CBT_CHECK, {38, 38, 39, 39}, -1, false},
    {kAxisZ, 5073, CBT_CHECK, {40, 40, 41, 41}, -1, false},
    {kPlaneFlyout, 5074, CBT_CHECK, {42, 42, 43, 43}, -1, false},
    {kManipulateButton, 5080, CBT_CHECK, {48, 48, 49, 49}, 38, false},
    {40210, 5085, CBT_PUSH, {50, 50, 51, 51}, -1, false},
    {kArrayFlyout, 5090, CBT_PUSH, {52, 52, 53, 53}, -1, false},
    {kAlignFlyout, 5100, CBT_CHECK, {56, 56, 57, 57}, 4, false},
    {0, 0, 0, {0, 0, 0, 0}, -1, false}, // 23: named selection field
    {50025, 5110, CBT_PUSH, {62, 62, 63, 63}, -1, false},
    {50048, 5115, CBT_PUSH, {64, 64, 65, 65}, -1, false},
    {60010, 5121, CBT_PUSH, {66, 66, 67, 67}, -1, false},
    {kRenderFlyout, 5122, CBT_PUSH, {70, 70, 71, 71}, -1, false},
    {0, 0, 0, {0, 0, 0, 0}, -1, false}, // 28: render type list
    {50030, 5123, CBT_PUSH, {68, 68, 69, 69}, -1, false},
};
constexpr int kLayoutTableSize = static_cast<int>(sizeof kLayout / sizeof kLayout[0]);
// Lies outside kLayout, so AddButtons picks kSchematic for it before it tests the table's size.
constexpr int kSchematicIndex = 36;
const LayoutItem kSchematic = {50061, 5111, CBT_PUSH, {92, 92, 92, 92}, -1, false};

// The flyouts: entries as out/in and disabled images, the initial entry
// and the entries' own tip ids.
struct FlyoutSpec {
    // Only the first count elements of entries and tips are filled. The two run in parallel: entry
    // n of the flyout has tip n.
    int id;
    int count;
    FlyOffData entries[5];
    int initial;
    int tips[5];
};
const FlyoutSpec kFlyouts[] = {
    {kRegionFlyout, 3, {{12, 12, 12, 12}, {14, 14, 14, 14}, {16, 16, 16, 16}}, 0, {50045, 50046, 50047}},
    {kScaleFlyout, 3, {{24, 24, 25, 25}, {26, 26, 27, 27}, {28, 28, 29, 29}}, 0, {50008, 50003, 50038}},
    {kCenterFlyout, 3, {{30, 30, 31, 31}, {32, 32, 33, 33}, {34, 34, 35, 35}}, 0, {50039, 50040, 50041}},
    {kPlaneFlyout, 3, {{42, 42, 42, 42}, {44, 44, 44, 44}, {46, 46, 46, 46}}, 0, {50042, 50043, 50044}},
    {kArrayFlyout, 3, {{52, 52, 52, 52}, {54, 54, 55, 55}, {84, 84, 85, 85}}, 0, {40114, 30265, 61001}},
    {kAlignFlyout,
     5,
     {{56, 56, 56, 56}, {58, 58, 58, 58}, {60, 60, 61, 61}, {73, 73, 73, 73}, {75, 75, 75, 75}},
     0,
     {50012, 30277, 30266, 20862, 30718}},
    {kRenderFlyout, 3, {{70, 70, 71, 71}, {76, 76, 77, 77}, {4, 4, 5, 5}}, 2, {10283, 10284, 10362}},
};

// Tips taken from the default resource module rather than the program's
// own string table.
bool ModuleTip(int id)
{
    switch (id) {
    case 30265:
    case 30277:
    case 30266:
    case 20862:
    case 30718:
    case 10283:
    case 10284:
    case 10362:
    case 30147:
        return true;
    default:
        return false;
    }
}

const FlyoutSpec* FlyoutOf(int id)
{
    for (const FlyoutSpec& f : kFlyouts) {
        if (f.id == id)
            return &f;
    }
    return nullptr;
}

// Position of a flyout in kFlyoutButtons, which is its index in m_flyouts. It is not its row in
// kFlyouts. Answers -1 for an id that is no flyout.
int FlyoutSlot(int id)
{
    for (int i = 0; i < kFlyoutCount; ++i) {
        if (kFlyoutButtons[i] == id)
            return i;
    }
    return -1;
}

int FlyOffTime()
{
    Interface* core = GetCOREInterface();
    const int time = core ? core->GetFlyOffTime() : 0;
    // A missing interface and a time of zero or less both lead to the default of 300.
    return time > 0 ? time : kDefaultFlyOffTime;
}

// An image size of 16 gives a button of 23 by 22; every other size gives 32 by 31.
int ButtonSize(int imageSize, bool height)
{
    if (imageSize == 16)
        return height ? 22 : 23;
    return height ? 31 : 32;
}

HFONT AppFont()
{
    Interface* core = GetCOREInterface();
    HFONT font = core ? core->GetMainFont() : nullptr;
    // The fallback is a stock object, which nobody has to delete.
    return font ? font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The preferred height of the frames' contents.
class ToolbarPosData final : public CUIPosData {
  public:
    int GetWidth(int, int) override { return kToolbarHeight; }
    int GetHeight(int, int) override { return kToolbarHeight; }
};
ToolbarPosData s_posData;

HWND MakeToolbarWindow(HWND parent)
{
    return CreateWindowExA(0, CUSTTOOLBARWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

} // namespace

CUIFrameMsgHandler* MainToolbar::Handler()
{
    return &s_handler;
}

MainToolbar* MainToolbar::Get()
{
    return s_toolbar;
}

MainToolbar* MainToolbar::Create(HWND mainWindow)
{
    // A second call returns the existing toolbar and ignores the window passed in.
    if (s_toolbar)
        return s_toolbar;
    auto* toolbar = new MainToolbar;
    toolbar->m_main = mainWindow;
    InitCustomControls(GetModuleHandleA(nullptr));
    toolbar->m_images16 = MakeToolbarImages(16, 15, kSmallImageCount);
    toolbar->m_images24 = MakeToolbarImages(24, 24, kToolbarImageCount);
    // Must be set before the frames are built: they install s_handler, which drops every message
    // while this pointer is null.
    s_toolbar = toolbar;
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    frames->SetDefaultData(&s_handler, toolbar->m_images16, toolbar->m_images24);
    toolbar->BuildMainFrame();
    toolbar->BuildMacroFrame();
    return toolbar;
}

void MainToolbar::Destroy()
{
    MainToolbar* toolbar = s_toolbar;
    if (!toolbar)
        return;
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    // The defaults are taken back only if they are still ours, and before the image lists they
    // refer to are destroyed.
    if (frames->GetDefaultHandler() == &s_handler)
        frames->SetDefaultData(&s_handler, nullptr, nullptr);
    if (toolbar->m_images16)
        ImageList_Destroy(toolbar->m_images16);
    if (toolbar->m_images24)
        ImageList_Destroy(toolbar->m_images24);
    // Cleared before the delete, so that a message arriving meanwhile finds no toolbar instead of
    // a half-destroyed one.
    s_toolbar = nullptr;
    delete toolbar;
}

HWND MainToolbar::FrameWindow() const
{
    // Looked up by its title on every call, so no stored handle can go stale. Null when there is
    // no such frame.
    ICUIFrame* frame = GetCUIFrameMgr()->GetICUIFrame(StatusResText(kMainFrameName).c_str());
    return frame ? frame->GetHwnd() : nullptr;
}

void MainToolbar::BuildMainFrame()
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    const std::string name = StatusResText(kMainFrameName);
    // An existing frame of that name is left as it is, so calling this twice does not double the
    // toolbar.
    if (name.empty() || frames->GetICUIFrame(name.c_str()))
        return;
    HWND frameWindow = frames->CreateCUIFrameWindow(m_main, name.c_str(), 0, 0, 0, 0);
    ICUIFrame* frame = GetICUIFrame(frameWindow);
    if (!frame)
        return;
    frame->SetPosRank(kMainFrameRank);
    frame->SetSystemWindow(TRUE);
    frame->SetPosType(kMainFramePositions);
    HWND window = MakeToolbarWindow(frameWindow);
    ICustToolbar* toolbar = window ? GetICustToolbar(window) : nullptr;
    if (!toolbar) {
        ReleaseICUIFrame(frame);
        return;
    }
    toolbar->SetTopBorder(FALSE);
    toolbar->SetBottomBorder(FALSE);
    toolbar->SetImage(m_images16);
    toolbar->LinkToCUIFrame(frameWindow, &s_handler);
    frame->SetContentHandle(window);
    frame->InstallMsgHandler(&s_handler);
    frames->DockCUIWindow(frameWindow, CUI_TOP_DOCK, nullptr, TRUE);
    // Layout indices in order; -6 and -2 stand for separators of that width.
    const int order[] = {0,  -6, 1,  2,  -6, 3,  4,  -6, 5,  -6, 6,  7,  -2, 8,  -6, 9,  -6, 10, 11, 12, -6, 13,
                         14, -6, 15, 16, 17, 18, 19, -6, 20, 21, 22, 23, -6, 24, 36, -6, 25, 26, 27, -2, 28, 29};
    for (int index : order) {
        // A negative number becomes a separator: -6 calls AddButtons with index -1 and width 6.
        // Index 3 is in the list but its row has id 0, so it adds nothing.
        if (index < 0)
            AddButtons(toolbar, -1, -index);
        else
            AddButtons(toolbar, index);
    }
    SetWindowContextHelpId(window, kToolbarHelpId);
    ShowWindow(frameWindow, SW_SHOW);
    ReleaseICUIFrame(frame);
}

void MainToolbar::BuildMacroFrame()
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    const std::string name = StatusResText(kMacroFrameName);
    if (name.empty() || frames->GetICUIFrame(name.c_str()))
        return;
    HWND frameWindow = frames->CreateCUIFrameWindow(m_main, name.c_str(), 0, 0, 0, 0);
    ICUIFrame* frame = GetICUIFrame(frameWindow);
    if (!frame)
        return;
    frame->SetPosRank(kMacroFrameRank);
    frame->SetSystemWindow(TRUE);
    frame->SetPosType(kMacroFramePositions);
    frame->InstallMsgHandler(&s_handler);
    frame->SetTabbed(TRUE);
    const int size = frames->GetImageSize();
    const int w = ButtonSize(size, false);
    const int h = ButtonSize(size, true);
    struct Macro {
        int action;
        const char* label;
        const char* tip;
    };
    const Macro first[] = {{300, "Create", "Switch to Create Panel"},
                           {301, "Modify", "Switch to Modify Panel"},
                           {304, "Display", "Switch to Display Panel"}};
    // The string must live until addTab has run, because the Macro entry below keeps only a
    // pointer into it.
    const std::string preferences = StatusResText(kPreferencesTabLabel);
    const Macro second[] = {{60222, preferences.c_str(), "Display Preference Dialog Box"}};
    // Builds one toolbar window per tab and adds its macros. If the window or its interface cannot
    // be had, the tab is left out and the rest of the frame is still built.
    auto addTab = [&](const char* tab, const Macro* macros, int count) {
        HWND window = MakeToolbarWindow(frameWindow);
        ICustToolbar* toolbar = window ? GetICustToolbar(window) : nullptr;
        if (!toolbar)
            return;
        toolbar->SetImage(m_images16);
        for (int i = 0; i < count; ++i)
            toolbar->AddTool(ToolMacroItem(kMacroActionTable, macros[i].action, macros[i].action, macros[i].label,
                                           macros[i].tip, w, h));
        frame->AddToolbarTab(window, &s_handler, tab);
    };
    addTab("Macros", first, 3);
    addTab("More Macros", second, 1);
    frames->DockCUIWindow(frameWindow, CUI_TOP_DOCK, nullptr, TRUE);
    // The frame is docked first and then hidden, so it starts out invisible but already has its
    // place.
    frame->Hide(TRUE);
    ReleaseICUIFrame(frame);
}

void MainToolbar::AddButtons(ICustToolbar* toolbar, int index, int separatorWidth)
{
    if (!toolbar)
        return;
    if (index < 0) {
        toolbar->AddTool(ToolSeparatorItem(separatorWidth, separatorWidth == 6 ? 16 : 16));
        return;
    }
    const int combo = WS_CHILD | WS_VISIBLE | WS_VSCROLL;
    // These indices need more than a table row: four are combo boxes, each set up by SetUpItem
    // right after it is added, and 30 is a separator.
    switch (index) {
    case 8:
        toolbar->AddTool(
            ToolOtherItem("combobox", 70, 280, kSelectFilterList, combo | CBS_DROPDOWNLIST, kComboYOffset));
        SetUpItem(kSelectFilterList);
        return;
    case 13:
        toolbar->AddTool(ToolOtherItem("combobox", 70, 150, kRefCoordSysList, combo | CBS_DROPDOWNLIST, kComboYOffset));
        SetUpItem(kRefCoordSysList);
        return;
    case 23:
        toolbar->AddTool(
            ToolOtherItem("combobox", 120, 120, kNamedSelField, combo | CBS_DROPDOWN | CBS_SORT, kComboYOffset));
        SetUpItem(kNamedSelField);
        return;
    case 28:
        toolbar->AddTool(ToolOtherItem("combobox", 70, 160, kRenderTypeList, combo | CBS_DROPDOWNLIST, kComboYOffset));
        SetUpItem(kRenderTypeList);
        return;
    case 30:
        toolbar->AddTool(ToolSeparatorItem(separatorWidth, 16));
        return;
    default:
        break;
    }
    const LayoutItem* item = nullptr;
    if (index == kSchematicIndex)
        item = &kSchematic;
    else if (index < kLayoutTableSize && kLayout[index].id)
        item = &kLayout[index];
    if (!item)
        return;
    const int size = GetCUIFrameMgr()->GetImageSize();
    // The sizes match the two image lists made in Create: 24 by 24 for the large one, 16 by 15
    // otherwise.
    const int imageW = size == 24 ? 24 : 16;
    const int imageH = size == 24 ? 24 : 15;
    toolbar->AddTool(ToolButtonItem(item->type, item->images[0], item->images[1], item->images[2], item->images[3],
                                    imageW, imageH, ButtonSize(size, false), ButtonSize(size, true), item->id, 0,
                                    item->helpId));
    ICustButton* button = toolbar->GetICustButton(item->id);
    if (!button)
        return;
    if (item->rightClick)
        button->SetRightClickNotify(TRUE);
    if (item->highlight >= 0)
        button->SetHighlightColorId(static_cast<DWORD>(item->highlight));
    // Only ids with a row in kFlyouts get a flyout. The table is static, so the entries passed
    // here stay valid.
    if (const FlyoutSpec* f = FlyoutOf(item->id))
        button->SetFlyOff(f->count, f->entries, FlyOffTime(), f->initial, FLY_DOWN);
}

// The extra state of a list: its font and its entries.
void MainToolbar::SetUpItem(int id)
{
    HWND combo = Item(id);
    if (!combo)
        return;
    SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(AppFont()), FALSE);
    switch (id) {
    case kSelectFilterList:
        // Index 0 sets the height of the rows in the drop-down list; the closed field would be
        // index -1.
        SendMessageA(combo, CB_SETITEMHEIGHT, 0, kListItemHeight);
        FillSelectFilterList(0);
        break;
    case kRefCoordSysList:
        FillRefCoordSysList(true);
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        break;
    case kNamedSelField:
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        SubclassNamedSelEdit();
        break;
    case kRenderTypeList:
        FillRenderTypeList();
        break;
    default:
        break;
    }
}

void MainToolbar::FillRenderTypeList()
{
    HWND combo = Item(kRenderTypeList);
    if (!combo)
        return;
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    // The list is created without CBS_SORT, so each row keeps its position in kRenderTypeTexts and
    // GetRenderType's answer is an index into that table. The box copies the text, so the
    // temporary string may go at once.
    for (int text : kRenderTypeTexts)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StatusResText(text).c_str()));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

void MainToolbar::InitControls()
{
    for (int id : {kUndoButton, kRedoButton, kMoveButton, kRotateButton, kScaleFlyout}) {
        if (ICustButton* button = Button(id))
            button->SetRightClickNotify(TRUE);
    }
    for (int id : {kLinkButton, kBindButton, kSelectButton, kMoveButton, kRotateButton, kScaleFlyout, kAlignFlyout}) {
        if (ICustButton* button = Button(id))
            button->SetHighlightColorId(kColorButtonHighlight);
    }
    if (ICustButton* button = Button(kManipulateButton))
        button->SetHighlightColorId(kColorHighlightB);
    for (int id : {kSelectFilterList, kRefCoordSysList, kNamedSelField, kRenderTypeList})
        SetUpItem(id);
    // The hit type and the region flyout's first entry are set as a pair; ResetState does the
    // same.
    SetRegionHitType(2);
    SetFlyout(kRegionFlyout, 0);
}

void MainToolbar::ResetState()
{
    SetRefCoordSysIndex(0);
    SetSelectFilter(0);
    XformSetRefCoordSys(0);
    XformResetModeTables();
    SetRenderType(0);
    ResetNamedSelSetList();
    DeleteAllNamedSelSets();
    SetButtonCheck(kManipulateButton, FALSE);
    SetRegionHitType(2);
    for (int id : {kRegionFlyout, kScaleFlyout, kArrayFlyout, kAlignFlyout, kPlaneFlyout, kCenterFlyout, kRenderFlyout})
        SetFlyout(id, 0);
    // Read back from the button rather than assumed to be 0. SetFlyout leaves a disabled button on
    // its old entry, and the centre type then follows what the button shows.
    XformSetCenterTypeByIndex(GetFlyout(kCenterFlyout));
    XformSetAxisConstraint(kPlaneFlyout, 0);
    XformSetPlaneConstraint(1);
    SetButtonCheck(kPlaneFlyout, TRUE);
}

// ---- tools by command id ----

ICustButton* MainToolbar::Button(int id) const
{
    return GetCUIFrameMgr()->GetICustButton(id);
}

HWND MainToolbar::Item(int id) const
{
    // Null when no such tool exists. Callers test for it, so the setters quietly do nothing then.
    return GetCUIFrameMgr()->GetItemHwnd(id);
}

void MainToolbar::SetButtonCheck(int id, BOOL checked)
{
    if (ICustButton* button = Button(id))
        button->SetCheck(checked);
}

BOOL MainToolbar::IsButtonChecked(int id) const
{
    ICustButton* button = Button(id);
    return button ? button->IsChecked() : FALSE;
}

int MainToolbar::EnableButton(int id, BOOL enabled)
{
    // The ids from kMoveButton to kScaleFlyout serve as indices into m_transformEnabled and must
    // stay consecutive. The state is stored even when the button does not exist, and
    // IsButtonEnabled then answers from it.
    if (id >= kMoveButton && id <= kScaleFlyout)
        m_transformEnabled[id - kMoveButton] = enabled ? TRUE : FALSE;
    ICustButton* button = Button(id);
    if (!button)
        return 0;
    button->Enable(enabled);
    return 1;
}

BOOL MainToolbar::IsButtonEnabled(int id) const
{
    if (ICustButton* button = Button(id))
        return button->IsEnabled();
    if (id >= kMoveButton && id <= kScaleFlyout)
        return m_transformEnabled[id - kMoveButton];
    return FALSE;
}

BOOL MainToolbar::SetFlyout(int id, int entry)
{
    const int slot = FlyoutSlot(id);
    // Stored before the button is looked at, so GetFlyout has an answer while there is no button.
    if (slot >= 0)
        m_flyouts[slot] = entry;
    ICustButton* button = Button(id);
    if (!button)
        return TRUE;
    // FALSE is returned only here, for a button that exists but is disabled and so keeps its
    // entry. A missing button counts as success, because the stored entry stands in for it.
    if (!button->IsEnabled())
        return FALSE;
    button->SetCurFlyOff(entry, FALSE);
    return TRUE;
}

int MainToolbar::GetFlyout(int id) const
{
    // The button's own entry comes first, since the user can change it without going through
    // SetFlyout. The stored entry serves only when there is no button.
    if (ICustButton* button = Button(id))
        return button->GetCurFlyOff();
    const int slot = FlyoutSlot(id);
    return slot >= 0 ? m_flyouts[slot] : 0;
}

void MainToolbar::EnableAxisButton(int which, BOOL enabled)
{
    // which runs from 0 to 3: the X, Y and Z axes, then the plane flyout. Other values are
    // ignored.
    const int ids[] = {kAxisX, kAxisY, kAxisZ, kPlaneFlyout};
    if (which >= 0 && which < 4)
        EnableButton(ids[which], enabled);
}

int MainToolbar::GetRenderType() const
{
    HWND combo = Item(kRenderTypeList);
    const int entry = combo ? static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)) : 0;
    // CB_GETCURSEL answers -1 when nothing is selected, which is reported as the first type.
    return entry < 0 ? 0 : entry;
}

void MainToolbar::SetRenderType(int entry)
{
    if (HWND combo = Item(kRenderTypeList))
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

// ---- the named selection field ----

void MainToolbar::ClearNamedSelSetField()
{
    if (HWND combo = Item(kNamedSelField)) {
        // Takes back the selection and the text but keeps the entries; ResetNamedSelSetList
        // empties the list as well.
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetWindowTextA(combo, "");
    }
}

void MainToolbar::SetNamedSelSetField(const char* text)
{
    HWND combo = Item(kNamedSelField);
    if (!combo)
        return;
    const LRESULT found =
        SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text ? text : ""));
    if (found != CB_ERR)
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    // Comes after the selection because CB_SETCURSEL puts the entry's own spelling in the field.
    // The search ignores case: asked for "walls" with "Walls" in the list, it selects that row and
    // the field still reads "walls".
    SetWindowTextA(combo, text ? text : "");
}

void MainToolbar::ResetNamedSelSetList()
{
    if (HWND combo = Item(kNamedSelField)) {
        SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        SetWindowTextA(combo, "");
    }
}

void MainToolbar::AddNamedSelSet(const char* name)
{
    HWND combo = Item(kNamedSelField);
    if (!combo || !name)
        return;
    // No check for duplicates is made: adding a name twice lists it twice.
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    RECT place{};
    GetWindowRect(combo, &place);
    SendMessageA(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(place.right - place.left), 0);
}

void MainToolbar::EnableNamedSelSetField(BOOL enabled)
{
    if (HWND combo = Item(kNamedSelField))
        EnableWindow(combo, enabled);
}

// Enter in the field: a new name is added and announced with code 10000,
// an existing one (same case) is selected and announced as a selection
// change; the keyboard goes back to the main window either way.
void MainToolbar::NamedSelSetEntered()
{
    HWND combo = Item(kNamedSelField);
    if (!combo)
        return;
    char text[kNamedSetTextMax + 1] = {};
    GetWindowTextA(combo, text, sizeof text);
    int found = -1;
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count && found < 0; ++i) {
        const int length = static_cast<int>(SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
        // The length leaves out the terminating zero, so 255 characters just fit the buffer of
        // 256. Longer entries are skipped, as CB_GETLBTEXT would write past its end.
        if (length < 0 || length > kNamedSetTextMax)
            continue;
        char entry[kNamedSetTextMax + 1] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
        // Compared here rather than with CB_FINDSTRINGEXACT, which ignores case. "Walls" and
        // "walls" are therefore two different names, and typing the second one adds it.
        if (std::strcmp(entry, text) == 0)
            found = i;
    }
    HWND parent = GetParent(combo);
    const int id = GetDlgCtrlID(combo);
    if (found < 0) {
        // An empty field that matches no entry adds and announces nothing; only the focus moves.
        if (text[0]) {
            const LRESULT added = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            // The list is sorted, so the new name can land on any row. The index returned by the
            // add is the one to select.
            SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(added), 0);
            SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
            RECT place{};
            GetWindowRect(combo, &place);
            SendMessageA(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(place.right - place.left), 0);
            SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, kNameEntered), reinterpret_cast<LPARAM>(combo));
        }
    } else {
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        // The box does not announce a selection made by message, so the parent is sent the
        // notification by hand.
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, kSelectionChanged), reinterpret_cast<LPARAM>(combo));
    }
    SetFocus(m_main);
}

void MainToolbar::SubclassNamedSelEdit()
{
    HWND combo = Item(kNamedSelField);
    HWND edit = combo ? FindWindowExA(combo, nullptr, "Edit", nullptr) : nullptr;
    // Subclassing a second time would store our own procedure as the previous one, and every
    // message would then call itself without end.
    if (!edit || GetPropA(edit, kNamedSelEditProp))
        return;
    const LONG_PTR previous = SetWindowLongPtrA(
        edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<&MainToolbar::NamedSelEditProc>));
    SetPropA(edit, kNamedSelEditProp, reinterpret_cast<HANDLE>(previous));
}

LRESULT CALLBACK MainToolbar::NamedSelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read before the switch, because WM_NCDESTROY removes the property and the message must still
    // be passed on to the old procedure.
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(edit, kNamedSelEditProp));
    switch (message) {
    case WM_SETFOCUS:
        // While the field has the focus, typed keys must reach it as text and not act as
        // shortcuts. Losing the focus turns the accelerators on again, which is also what happens
        // when NamedSelSetEntered moves it to the main window.
        DisableAccelerators();
        break;
    case WM_KILLFOCUS:
        EnableAccelerators();
        break;
    case WM_CHAR:
        if (wParam == VK_RETURN) {
            if (MainToolbar* toolbar = Get())
                toolbar->NamedSelSetEntered();
            // Enter ends here and is not passed on to the edit control.
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemovePropA(edit, kNamedSelEditProp);
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        break;
    default:
        break;
    }
    return previous ? CallWindowProcA(previous, edit, message, wParam, lParam)
                    : DefWindowProcA(edit, message, wParam, lParam);
}

// ---- the frame message handler ----

LRESULT MainToolbar::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CUI_POSDATA_MSG:
        return reinterpret_cast<LRESULT>(&s_posData);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Tried again at each focus change, so an edit control that was not there at set-up is
        // still caught. For one already subclassed it does nothing.
        SubclassNamedSelEdit();
        return 0;
    case WM_NOTIFY:
        return OnNotify(lParam);
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    default:
        return 0;
    }
}

LRESULT MainToolbar::OnCommand(WPARAM wParam, LPARAM)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case kSelectFilterList:
        if (code != kSelectionChanged)
            return 0;
        ChooseSelectFilter();
        return 1;
    case kRefCoordSysList: {
        if (code != kSelectionChanged)
            return 0;
        HWND combo = Item(kRefCoordSysList);
        const int entry = combo ? static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)) : 0;
        // The entries on either side of the pick entry cannot be chosen: the list jumps back to
        // the system in use.
        if (entry == kRefPickEntry - 1 || entry == kRefPickEntry + 1) {
            SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(XformGetRefCoordSys(0)), 0);
            return 1;
        }
        if (entry == kRefPickEntry) {
            StartRefCoordSysPick();
            return 1;
        }
        return 0;
    }
    case kRenderTypeList:
        if (code != kSelectionChanged)
            return 0;
        // A running render type mode is popped and pushed again only for entries from 2 upwards.
        // Choosing entry 1 ends the mode, and entry 3 restarts it. If another mode is on top,
        // nothing changes.
        if (ModeStackGetTopID() == kRenderTypeSystemMode) {
            ModeStackPop();
            if (GetRenderType() > 1)
                ModeStackPushStd(kRenderTypeSystemMode);
        }
        return 1;
    case kMoveButton:
    case kRotateButton:
    case kScaleFlyout:
        if (code != kRightClick)
            return 0;
        // The 1 in the high word is what an accelerator key would send, so the main window sees
        // the command as if it came from the keyboard.
        SendMessageA(m_main, WM_COMMAND, MAKEWPARAM(kTransformTypeInCommand, 1), 0);
        return 1;
    case kAlignFlyout:
        if (ICustButton* button = Button(kAlignFlyout)) {
            // The fifth entry acts as a plain push button and the others as check buttons. The
            // check is cleared before the type changes, so the button does not stay pressed.
            if (button->GetCurFlyOff() == 4) {
                button->SetCheck(FALSE);
                button->SetType(CBT_PUSH);
            } else {
                button->SetType(CBT_CHECK);
            }
        }
        return 0;
    case kUndoButton:
    case kRedoButton:
        if (code != kRightClick)
            return 0;
        OpenUndoRedoList(id == kRedoButton);
        return 1;
    default:
        return 0;
    }
}

std::string MainToolbar::TooltipText(int id) const
{
    // A flyout shows the tip of its current entry. For kAlignFlyout, entry 0 gives 50012 from
    // StatusText and entry 1 gives 30277 from StatusResText. An entry outside the table falls
    // through to the switch and the text for the button's own id.
    if (const FlyoutSpec* f = FlyoutOf(id)) {
        const int entry = GetFlyout(id);
        if (entry >= 0 && entry < f->count) {
            const int tip = f->tips[entry];
            if (id == kArrayFlyout && entry == 2)
                return StatusResText(tip, 6);
            return ModuleTip(tip) ? StatusResText(tip) : StatusText(tip);
        }
    }
    switch (id) {
    case kSelectFilterList:
        return StatusResText(30669);
    case kRefCoordSysList:
        return StatusResText(30670);
    case kNamedSelField:
        return StatusResText(30671);
    case kRenderTypeList:
        return StatusResText(30672);
    case kManipulateButton:
        return StatusResText(30147);
    default:
        return StatusText(id);
    }
}

LRESULT MainToolbar::OnNotify(LPARAM lParam)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return 0;
    if (header->code == kTipShow) {
        m_tipShowing = true;
        return 0;
    }
    if (header->code == kTipPop) {
        m_tipShowing = false;
        // The prompt put up together with the tip text goes away with the tip.
        if (StatusPanel* panel = StatusPanel::Get())
            panel->RemoveTempPrompt();
        return 0;
    }
    if (header->code != kTipGetText)
        return 0;
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    HWND tool = reinterpret_cast<HWND>(header->idFrom);
    // A tooltip may identify its tool by window handle instead of by id. If the value is a window,
    // its control id is used; otherwise the value is the id itself.
    const std::string text = TooltipText(IsWindow(tool) ? GetDlgCtrlID(tool) : static_cast<int>(header->idFrom));
    if (text.empty())
        return 0;
    std::string prompt;
    // Kept in a member because the tooltip reads lpszText after this method has returned. A local
    // string would be gone by then.
    m_tipText = SplitTipText(text, prompt);
    if (StatusPanel* panel = StatusPanel::Get())
        panel->DisplayTempPrompt(prompt.c_str(), 0);
    info->lpszText = const_cast<char*>(m_tipText.c_str());
    return 1;
}
