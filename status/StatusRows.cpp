// The two rows of the status panel, item by item.
#include <status/StatusPanel.h>
#include <status/TimeTags.h>
#include <status/intern/StatusIntern.h>

#include <services/ModeServices.h>

#include <orvane/controls/CustCtrl.h>

#include <pravel/ConfigManager.h>

namespace {

using namespace statusids;

// Fills the panel's two rows with their toolbar items. MakeRow creates a row's toolbar window,
// RowToolbar fetches its interface and gives it the shared images, and the two build methods then
// add separators, fields and buttons; the order of the AddTool calls is the order in the row. The
// panel window, the image list and the frame-rate switch must be set beforehand. Items are found
// again by id, and those that depend on a setting may be absent.
constexpr DWORD kUpperRowHelpId = 5700;
constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;
constexpr int kLabelWidth = 10;
constexpr int kWideLabelWidth = 17; // under the Japanese code page
constexpr UINT kJapaneseCodePage = 932;
constexpr int kLabelYOffset = 6;
constexpr int kEditWidth = 58;
constexpr int kSpinnerWidth = 12;
constexpr int kSpinnerHeight = 16;
constexpr int kFieldWidth = 15;
constexpr int kFixedFieldWidth = 100;
constexpr int kFpsFieldWidth = 50;
constexpr int kFpsFieldCount = 5;
constexpr int kLowerSeparatorHeight = 16;
const COLORREF kLockHighlight = RGB(240, 240, 128);
constexpr int kSnapFlyoutDelay = 500;

// One button of a row: command id, help id, the icon and the pressed icon.
struct RowButton {
    // Equal icon numbers, such as 3 and 3 for the lock, mean that the picture doesn't change when
    // the button is pressed.
    int id;
    DWORD helpId;
    int icon;
    int pressedIcon;
};

// The icon pair is passed twice, and the help id goes in as the last argument.
ToolItem ButtonItem(const RowButton& b)
{
    return ToolButtonItem(CBT_CHECK, b.icon, b.pressedIcon, b.icon, b.pressedIcon, kStatusImageWidth,
                          kStatusImageHeight, kButtonWidth, kButtonHeight, b.id, 0, static_cast<int>(b.helpId));
}

// The row starts without size. A null result passes through RowToolbar as a null toolbar, at which
// the build methods stop.
HWND MakeRow(HWND panel, DWORD helpId)
{
    HWND row = CreateWindowExA(0, CUSTTOOLBARWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, panel, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    if (row)
        SetWindowContextHelpId(row, helpId);
    return row;
}

ICustToolbar* RowToolbar(HWND row, HIMAGELIST images)
{
    ICustToolbar* bar = row ? GetICustToolbar(row) : nullptr;
    if (!bar)
        return nullptr;
    bar->SetTopBorder(FALSE);
    bar->SetBottomBorder(FALSE);
    bar->SetImage(images);
    return bar;
}

// No manager, an unreadable key and a stored 0 all count as off. The section is set on the manager
// itself and not put back, so later readers must set their own.
bool ConfigSwitch(const char* key)
{
    ConfigManager* config = getCfgMgr();
    int value = 0;
    if (!config)
        return false;
    config->setSection("Performance");
    return config->getInt(key, &value) && value != 0;
}

} // namespace

void StatusPanel::BuildUpperRow()
{
    m_upperWindow = MakeRow(m_window, kUpperRowHelpId);
    m_upper = RowToolbar(m_upperWindow, m_images);
    if (!m_upper)
        return;
    m_upper->AddTool(ToolSeparatorItem(2));
    m_upper->AddTool(ToolStatusItem(kSelectionField, kFieldWidth, FALSE));
    m_upper->AddTool(ToolSeparatorItem(2));
    m_upper->AddTool(ButtonItem({kLockButton, 5735, 3, 3}));
    m_upper->AddTool(ToolSeparatorItem(4));
    m_upper->AddTool(ButtonItem({kTypeInModeButton, 5790, 34, 35}));
    m_upper->AddTool(ToolSeparatorItem(4));
    // The wide labels add 7 pixels per axis, 21 to the whole row.
    const int labelWidth = GetACP() == kJapaneseCodePage ? kWideLabelWidth : kLabelWidth;
    HFONT font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // Each axis gets a label, an edit and a spinner whose ids share one index: axis 0 uses 29, 1
    // and 26, axis 2 uses 31, 3 and 28.
    for (int axis = 0; axis < 3; ++axis) {
        m_upper->AddTool(ToolOtherItem("static", labelWidth, kSpinnerHeight, kTypeInLabels[axis], 0, kLabelYOffset));
        m_upper->AddTool(ToolOtherItem(CUSTEDITWINDOWCLASS, kEditWidth, kSpinnerHeight, kTypeInEdits[axis]));
        m_upper->AddTool(ToolOtherItem(SPINNERWINDOWCLASS, kSpinnerWidth, kSpinnerHeight, kTypeInSpinners[axis]));
        m_upper->AddTool(ToolSeparatorItem(2));
        // The label's window can be fetched only once the item is added, so its font and text are
        // set afterwards. The three texts have consecutive ids, which makes the axis an offset.
        HWND label = m_upper->GetItemHwnd(kTypeInLabels[axis]);
        SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowTextA(label, StatusResText(kFirstTypeInLabelText + axis, kLabelModule).c_str());
    }
    m_upper->AddTool(ToolStatusItem(kGridField, kFixedFieldWidth, TRUE));
    // Set after the button is added, since it is looked up by id in the toolbar.
    if (ICustButton* lock = m_upper->GetICustButton(kLockButton))
        lock->SetHighlightColor(kLockHighlight);
}

void StatusPanel::BuildLowerRow()
{
    m_lowerWindow = MakeRow(m_window, kUpperRowHelpId);
    m_lower = RowToolbar(m_lowerWindow, m_images);
    if (!m_lower)
        return;
    m_lower->AddTool(ToolSeparatorItem(2, kLowerSeparatorHeight));
    m_lower->AddTool(ToolStatusItem(kPromptField, kFieldWidth, FALSE));
    m_lower->AddTool(ToolSeparatorItem(4));
    // The choice is made while the row is built, so changing m_showFps later adds no fields.
    if (m_showFps) {
        for (int i = 0; i < kFpsFieldCount; ++i) {
            m_lower->AddTool(ToolStatusItem(kFirstFpsField + i, kFpsFieldWidth, TRUE));
            // Fields 20 to 23 are each followed by a gap of 2, and the overall field 24 by one of
            // 4, which sets the group apart.
            m_lower->AddTool(ToolSeparatorItem(i + 1 < kFpsFieldCount ? 2 : 4));
        }
    }
    m_lower->AddTool(ToolSeparatorItem(2));
    m_lower->AddTool(ToolStatusItem(kTimeTagField, kFixedFieldWidth, TRUE));
    // The field is bound first and then given its text for the current time, so it isn't blank at
    // the start.
    if (HWND field = m_lower->GetItemHwnd(kTimeTagField)) {
        TimeTagBindField(field);
        SetWindowTextA(field, TimeTagFieldText(CmdGetTime()).c_str());
    }
    m_lower->AddTool(ToolSeparatorItem(4));
    m_lower->AddTool(ButtonItem({kPluginKeysButton, 0, 30, 30}));
    m_lower->AddTool(ToolSeparatorItem(6));
    m_lower->AddTool(ButtonItem({kCrossingButton, 5740, 7, 5}));
    m_lower->AddTool(ToolSeparatorItem(6));
    // Present only when the "DPButton" key in the "Performance" section is non-zero, so code that
    // looks this button up must expect null.
    if (ConfigSwitch("DPButton"))
        m_lower->AddTool(ButtonItem({kDualPlaneButton, 0, 29, 29}));
    m_lower->AddTool(ButtonItem({kDegradeButton, 5745, 11, 9}));
    m_lower->AddTool(ToolSeparatorItem(6, kLowerSeparatorHeight));
    m_lower->AddTool(ButtonItem({kSnapButton, 5755, 17, 17}));
    m_lower->AddTool(ButtonItem({kAngleSnapButton, 5760, 23, 23}));
    m_lower->AddTool(ButtonItem({kPercentSnapButton, 5765, 25, 25}));
    m_lower->AddTool(ToolSeparatorItem(6, kLowerSeparatorHeight));
    m_lower->AddTool(ButtonItem({kSpinnerSnapButton, 5770, 27, 27}));
    // These buttons report right clicks to the panel; the crossing button is left out. The null
    // test in the loop covers the dual-plane button when it wasn't added.
    const int reporting[] = {kDegradeButton,     kSnapButton,       kAngleSnapButton, kPercentSnapButton,
                             kSpinnerSnapButton, kPluginKeysButton, kDualPlaneButton};
    for (int id : reporting) {
        if (ICustButton* button = m_lower->GetICustButton(id))
            button->SetRightClickNotify(TRUE);
    }
    if (ICustButton* snap = m_lower->GetICustButton(kSnapButton)) {
        // The count passed to SetFlyOff must match this array. Each entry repeats one icon in all
        // four places, and the first uses 17, the icon the button was made with. The flyout opens
        // upward because the panel lies under the viewports.
        const FlyOffData entries[] = {{17, 17, 17, 17}, {19, 19, 19, 19}, {21, 21, 21, 21}};
        snap->SetFlyOff(3, entries, kSnapFlyoutDelay, 0, FLY_UP);
    }
}
