// The Utilities task: its windows, the utility set's buttons, opening and
// closing utilities, the header and page messages and the "More..." list.
#include <cmdpanel/intern/UtilTask.h>

#include <modal/CallbackBoundary.h>
#include <cmdpanel/CommandPanelFrame.h>
#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/ButtonSetsDialog.h>
#include <cmdpanel/intern/TaskHeader.h>
#include <services/AppShellServices.h>
#include <services/SelectServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/Rollup.h>
#include <orvane/controls/UIServices.h>
#include <pravel/ConfigManager.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

using namespace util_ids;

namespace util_task {

constexpr char kTaskClass[] = "UtilTask";
constexpr ULONG kShownClassA = 0x2e256000;
constexpr ULONG kShownClassB = 0x6a5b2b34;
// The page: its title, flags and category.
constexpr int kPageTitleText = 30774;
constexpr DWORD kPageFlags = 2;
constexpr int kPageCategory = 2000;
constexpr int kHeaderInset = 5;
// The sets' ini section and the default set's name.
constexpr int kSetsSectionText = 30773;
constexpr int kDefaultSetText = 32014;
// The configure button's picture and tooltip.
constexpr int kImages = 108;
constexpr int kImageMasks = 174;
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
constexpr int kImageCount = 15;
constexpr int kConfigureImage = 14;
constexpr int kConfigureTooltip = 30695;
// Broadcast when the selection changed, as the other tasks do.
constexpr int kSelectionNotice = 18;
// The "More..." dialog's rectangle in the ini file, and its least height.
constexpr char kMoreSection[] = "MoreUtilitiesDlgSize";
constexpr char kMoreKey[] = "Size";
constexpr int kMoreMinHeight = 100;

// The default set, when the configuration holds none: the utilities the
// program is shipped with; those not loaded leave their buttons empty.
const Class_ID kDefaultUtilities[] = {
    Class_ID(0x1252619b, 0x12400803), Class_ID(0x72bb49f5, 0xa7a1cb4f), Class_ID(0x57ab2b60, 0x590572f5),
    Class_ID(0x6e989195, 0x5dfb41b7), Class_ID(0x653e99d6, 0x68e7731e), Class_ID(0xa7d423ed, 0x64de98f9),
    Class_ID(0x8d562b81, 0),          Class_ID(0x4557a2c4, 0x186d34),   Class_ID(0x2d63282b, 0x5aad3048),
    Class_ID(0x376af827, 0xb5e60d3),  Class_ID(0x4d64858, 0x16d1751d)};

// Serves both the header and the rollup page. Each gets the task as the WM_INITDIALOG parameter
// and keeps it in its user data; messages that come before that are answered FALSE without a task.
INT_PTR CALLBACK UtilTaskDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
    auto* task = reinterpret_cast<UtilTask*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (!task)
        return message == WM_INITDIALOG ? TRUE : FALSE;
    // An exception must not leave a window procedure and run through the system's frames, so it
    // ends here and the message counts as not handled.
    try {
        return task->OnDialogMessage(dialog, message, wParam, lParam);
    } catch (...) {
        DebugPrint("Utilities task: dialog message %u failed\n", message);
        return FALSE;
    }
}

// Gives the child's rectangle in its parent's client coordinates, the ones MoveWindow takes. The
// RECT is mapped as two points, its top left and bottom right corners.
RECT UtilChildRect(HWND child)
{
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// ---- the "More..." dialog ----

struct MoreDialogState {
    UtilTask* task;
    // The descriptors are borrowed from the class list. The state itself lives on the stack of
    // ShowMoreUtilities, which stays in place while the modal dialog runs.
    std::vector<ClassDesc*> classes;
    // Zero until WM_INITDIALOG has measured the dialog; WM_GETMINMAXINFO leaves the width alone as
    // long as it is.
    int width = 0;
    ClassDesc* chosen = nullptr;
};

ClassDesc* SelectedMoreClass(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kMoreList);
    const LRESULT row = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR)
        return nullptr;
    // The descriptor is read from the row's item data, so the lookup does not depend on the rows
    // keeping the order of `classes`.
    const LRESULT data = SendMessageA(list, LB_GETITEMDATA, row, 0);
    return data == LB_ERR ? nullptr : reinterpret_cast<ClassDesc*>(data);
}

// The saved rectangle at the dialog's own width (which never changes),
// moved back onto the screen and no lower than the least height; false
// when there is none to take.
bool ReadMoreRect(int width, RECT& rect)
{
    ConfigManager* config = getCfgMgr();
    if (!config)
        return false;
    config->setSection(kMoreSection);
    if (!config->keyExists(kMoreKey))
        return false;
    int values[4] = {};
    int count = 4;
    // `count` goes in as the room in the array and must come back as 4: left, top, width and
    // height. The saved width is not used, since the dialog keeps its own.
    if (!config->getIntArray(kMoreKey, values, &count) || count != 4)
        return false;
    const int screenWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // The inner std::max calls keep each upper bound at or above its lower one, which std::clamp
    // requires. With a screen width of 1920 and a dialog width of 300, a saved left of 1800 is
    // moved back to 1620.
    width = std::clamp(width, 1, std::max(1, screenWidth));
    const int height = std::clamp(values[3], kMoreMinHeight, std::max(kMoreMinHeight, screenHeight));
    const int left = std::clamp(values[0], 0, std::max(0, screenWidth - width));
    const int top = std::clamp(values[1], 0, std::max(0, screenHeight - height));
    rect = {left, top, left + width, top + height};
    return true;
}

void SaveMoreRect(HWND dialog)
{
    ConfigManager* config = getCfgMgr();
    RECT rect = {};
    if (!config || !GetWindowRect(dialog, &rect))
        return;
    const int values[4] = {std::min<int>(rect.left, rect.right), std::min<int>(rect.top, rect.bottom),
                           std::abs(static_cast<int>(rect.right - rect.left)),
                           std::abs(static_cast<int>(rect.bottom - rect.top))};
    config->setSection(kMoreSection);
    config->putIntArray(kMoreKey, values, 4);
}

// The list follows the dialog's height.
void FitMoreList(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kMoreList);
    RECT client = {};
    GetClientRect(dialog, &client);
    const RECT place = UtilChildRect(list);
    // The space below the list is made equal to the space above it: a client height of 300 and a
    // top of 10 give 300 - 2 * 10 = 280. In a very low dialog the height stops at 0.
    MoveWindow(list, place.left, place.top, place.right - place.left,
               std::max(0, static_cast<int>(client.bottom - 2 * place.top)), TRUE);
}

// Fills the list from the state, keeps the width fixed while the height can change, and leaves the
// picked class in `chosen` for ShowMoreUtilities to read after the dialog has closed.
INT_PTR CALLBACK MoreUtilitiesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<MoreDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<MoreDialogState*>(lParam);
        RECT rect = {};
        GetWindowRect(dialog, &rect);
        state->width = rect.right - rect.left;
        HWND list = GetDlgItem(dialog, kMoreList);
        for (ClassDesc* cd : state->classes) {
            const LRESULT row = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(cd->ClassName()));
            if (row >= 0)
                SendMessageA(list, LB_SETITEMDATA, row, reinterpret_cast<LPARAM>(cd));
        }
        // The width is measured before this point because ReadMoreRect needs it to keep the dialog
        // on the screen. FitMoreList follows in either case, so the list also fits when no
        // rectangle was saved.
        if (ReadMoreRect(state->width, rect))
            MoveWindow(dialog, rect.left, rect.top, state->width, rect.bottom - rect.top, TRUE);
        FitMoreList(dialog);
        return TRUE;
    }
    case WM_GETMINMAXINFO: {
        // The width stays as it opened; the height never below the least.
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // Windows can send this message before WM_INITDIALOG, when the state is still null, hence
        // the test.
        if (state && state->width > 0) {
            info->ptMinTrackSize.x = state->width;
            info->ptMaxTrackSize.x = state->width;
        }
        info->ptMinTrackSize.y = kMoreMinHeight;
        return TRUE;
    }
    case WM_SIZE:
        FitMoreList(dialog);
        return TRUE;
    case WM_COMMAND:
        if (!state)
            return FALSE;
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == kMoreList && HIWORD(wParam) == LBN_DBLCLK)) {
            // The row is read while the list still exists. OK with no row selected leaves `chosen`
            // null, which the caller treats like a cancel.
            state->chosen = SelectedMoreClass(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            state->chosen = nullptr;
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        // The window still has its rectangle during WM_DESTROY. Saving here covers OK, double
        // click and Cancel alike.
        SaveMoreRect(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace util_task

using namespace util_task;

// Utilities receive the host in BeginEditParams and EndEditParams, and can ask through it to be
// closed. An open utility has been told to delete itself by the time this returns, so it must not
// touch its own members afterwards.
void UtilTaskHost::CloseUtility()
{
    m_task.CloseUtility();
}

// ---- construction ----

UtilTask::UtilTask(HWND parent) : m_host(*this)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    InitCustomControls(instance);
    // The reference to the selection set is what brings its changes to NotifyRefChanged.
    if (ReferenceTarget* selection = GetSelectionSetTarget())
        MakeRefByID(FOREVER, 0, selection);
    RegisterTaskWindowClass(instance, kTaskClass);
    // The window starts hidden and with no size; TaskMove gives it a place and TaskShow makes it
    // visible.
    m_window =
        CreateWindowExA(0, kTaskClass, "", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr, instance, nullptr);
    if (!m_window)
        return;
    // The pointer is converted to CommandPanelTask before it loses its type, so whoever reads this
    // slot must cast it back to that same type. The header and the page store a plain UtilTask
    // pointer instead, which UtilTaskDlgProc expects.
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<CommandPanelTask*>(this)));
    m_rollups = NewRollupContainer(this, m_window, instance);
    m_header =
        ModelessDialogA(instance, MAKEINTRESOURCEA(kHeader), m_window, UtilTaskDlgProc, reinterpret_cast<LPARAM>(this));
    const char* title = getResMgr()->getString(kPageTitleText);
    const int page =
        m_rollups ? m_rollups->AppendRollup(instance, MAKEINTRESOURCEA(kPage), UtilTaskDlgProc, title ? title : "",
                                            reinterpret_cast<LPARAM>(this), kPageFlags, kPageCategory)
                  : -1;
    m_page = page >= 0 ? m_rollups->GetPanelDlg(page) : nullptr;
    if (!m_header || !m_page) {
        DebugPrint("Utilities task: dialogs %d and %d are missing\n", kHeader, kPage);
        return;
    }

    HINSTANCE module = getResMgr()->getHInst(kResourceModule);
    // ImageList_Add copies the bitmaps into the list, so both can be deleted right after it.
    m_images = ImageList_Create(kImageWidth, kImageHeight, ILC_COLOR24 | ILC_MASK, kImageCount, 0);
    HBITMAP picture = LoadBitmapA(module, MAKEINTRESOURCEA(kImages));
    HBITMAP mask = LoadBitmapA(module, MAKEINTRESOURCEA(kImageMasks));
    if (m_images && picture)
        ImageList_Add(m_images, picture, mask);
    if (picture)
        DeleteObject(picture);
    if (mask)
        DeleteObject(mask);
    // This interface is kept for the life of the task and released in the destructor, unlike the
    // button interfaces below, which are released once the button is set up. The field stays
    // disabled until RefreshUtilHeader finds a name to edit.
    m_nameEdit = GetICustEdit(GetDlgItem(m_header, kNameEdit));
    if (m_nameEdit)
        m_nameEdit->Disable();
    if (ICustButton* configure = GetICustButton(GetDlgItem(m_page, kConfigureButton))) {
        // One picture serves all four button states. Index 14 is the last of the 15 images.
        configure->SetImage(m_images, kConfigureImage, kConfigureImage, kConfigureImage, kConfigureImage, kImageWidth,
                            kImageHeight);
        configure->SetRightClickNotify(TRUE);
        configure->SetTooltip(TRUE, getResMgr()->getString(kConfigureTooltip));
        ReleaseICustButton(configure);
    }
    if (ICustButton* sets = GetICustButton(GetDlgItem(m_page, kSetsButton))) {
        sets->SetRightClickNotify(TRUE);
        ReleaseICustButton(sets);
    }
    // The pitch and top must be known before LayoutUtilityButtons, which works out the page height
    // from them.
    MeasureButtons();
    // As check buttons they can stay pressed, which is how OpenUtility marks the open utility.
    for (int id = kFirstButton; id <= kLastButton; ++id)
        SendDlgItemMessageA(m_page, id, CC_COMMAND, CC_CMD_SET_TYPE, CBT_CHECK);

    // The class list comes before LoadUtilitySets, which matches the saved sets against it, and
    // before the count that decides whether "More..." is enabled.
    if (DllDir* dir = GetCOREInterface() ? GetCOREInterface()->GetDllDir() : nullptr)
        m_classes = dir->ClassDir().GetClassList(UTILITY_CLASS_ID);
    LoadUtilitySets();
    LayoutUtilityButtons();
    EnableWindow(GetDlgItem(m_page, kMoreButton), CountUtilitiesOffButtons() > 0);
    if (Interface* core = GetCOREInterface()) {
        if (HFONT font = core->GetMainFont())
            SetDlgFont(m_header, font);
    }
    m_rollups->Layout(false);
    ShowWindow(m_header, SW_SHOW);
}

UtilTask::~UtilTask()
{
    // The utility goes first, while the rollups and the task interface it was opened with still
    // exist.
    EndOpenUtility();
    // At exit the main window may have taken the windows with it.
    if (m_header && !IsWindow(m_header))
        m_header = nullptr;
    if (m_images)
        ImageList_Destroy(m_images);
    delete m_rollups;
    m_rollups = nullptr;
    ReleaseICustEdit(m_nameEdit);
    m_nameEdit = nullptr;
    if (m_header)
        DestroyWindow(m_header);
    // The references are dropped before the windows go, so a selection change can no longer reach
    // a half-destroyed task.
    DeleteAllRefsFromMe();
    if (IsWindow(m_window)) {
        // With the slot cleared, messages sent during DestroyWindow find no task.
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    // Deleted last, because EndOpenUtility passes this interface to the utility's EndEditParams.
    if (m_interface)
        DeleteTaskInterface(m_interface);
}

// Running out of memory gives null; other exceptions from the constructor pass on to the caller.
CommandPanelTask* NewUtilTask(HWND parent)
{
    try {
        return new UtilTask(parent);
    } catch (const std::bad_alloc&) {
        DebugPrint("Utilities task: out of memory\n");
        return nullptr;
    }
}

const char* UtilTask::SetsSection()
{
    const char* section = getResMgr()->getString(kSetsSectionText);
    return section ? section : "";
}

void UtilTask::LoadUtilitySets()
{
    const char* name = getResMgr()->getString(kDefaultSetText);
    const ModifierSetDefault defaults = {name ? name : "", static_cast<int>(std::size(kDefaultUtilities)),
                                         kDefaultUtilities};
    m_sets.LoadSets(m_classes, SetsSection(), defaults);
    m_sets.SetSingleColumn();
}

void UtilTask::MeasureButtons()
{
    const RECT first = UtilChildRect(GetDlgItem(m_page, kFirstButton));
    const RECT second = UtilChildRect(GetDlgItem(m_page, kFirstButton + 1));
    // The pitch is the distance from one button's top to the next, gap included: tops at 10 and 32
    // give 22. It stands for the whole column, so the buttons need even spacing.
    m_buttonPitch = second.top - first.top;
    m_buttonTop = first.top;
}

// The task's own interface is made on first use and kept. If it cannot be made, the core interface
// takes its place and the next call tries again.
Interface* UtilTask::UtilityInterface()
{
    if (!m_interface)
        m_interface = NewTaskInterface(nullptr);
    return m_interface ? m_interface : GetCOREInterface();
}

// ---- the task interface ----

void UtilTask::TaskMove(int x, int y, int width, int height)
{
    // An empty rectangle is ignored, so the windows keep their last layout.
    if (width == 0 || height == 0)
        return;
    TaskHeader::LayOutTask(m_window, m_header, m_rollups, TaskGetDockedExtraWidth() - kHeaderInset,
                           {x, y, x + width, y + height});
}

void UtilTask::TaskShow()
{
    ShowWindow(m_window, SW_SHOW);
    m_shown = true;
    RefreshUtilHeader();
    // TaskHide ends the utility but leaves m_openClass set, which is the sign that one has to come
    // back here.
    if (m_openClass && !m_utility) {
        ClassDesc* reopened = m_openClass;
        // Cleared before the attempt, so a utility that cannot be created is not tried again at
        // the next show.
        m_openClass = nullptr;
        OpenUtility(reopened);
    }
}

// Ends the utility but keeps m_openClass, so TaskShow can open the same one again. CloseUtility,
// by contrast, forgets the class too.
void UtilTask::TaskHide()
{
    ShowWindow(m_window, SW_HIDE);
    m_shown = false;
    EndOpenUtility();
}

BOOL UtilTask::TaskGetShownClass(SClass_ID& superClassId, Class_ID& classId)
{
    superClassId = 0;
    classId = Class_ID(kShownClassA, kShownClassB);
    return TRUE;
}

// ---- the utilities ----

void UtilTask::EndOpenUtility()
{
    if (!m_utility)
        return;
    UtilityPlugin* utility = m_utility;
    // The member is cleared before the utility is called. If EndEditParams leads back to
    // CloseUtility through the host, the nested call finds nothing open and does not end the
    // utility twice.
    m_utility = nullptr;
    Interface* ip = UtilityInterface();
    utility->EndEditParams(ip, &m_host);
    utility->DeleteThis();
}

// Clearing m_openClass makes the close last: the next TaskShow opens nothing.
void UtilTask::CloseUtility()
{
    EndOpenUtility();
    m_openClass = nullptr;
    UncheckUtilityButtons();
}

void UtilTask::OpenUtility(ClassDesc* cd)
{
    if (cd && cd == m_openClass && m_utility) {
        // A second click on the open utility's button closes it.
        m_openClass = nullptr;
        // From here on the null class lets the rest of the method do the closing: the old utility
        // is ended, nothing is created, and the loop at the end unchecks the buttons.
        cd = nullptr;
    }
    // The old utility is ended before the new one is created, so two are not open in the panel at
    // once.
    EndOpenUtility();
    ClassDesc* opened = nullptr;
    if (cd && m_classes) {
        // The class is looked up again by its ID, and the entry's full descriptor creates the
        // object. A class missing from the list, or a failed Create, leaves no utility open.
        const int index = m_classes->FindClass(cd->ClassID());
        ClassDesc* full = index >= 0 ? (*m_classes)[index].FullCD() : nullptr;
        auto* utility = full ? static_cast<UtilityPlugin*>(full->Create(FALSE)) : nullptr;
        if (utility) {
            // Both members are set before BeginEditParams, so calls the utility makes back through
            // the host already find it as the open one.
            m_utility = utility;
            m_openClass = full;
            opened = full;
            utility->BeginEditParams(UtilityInterface(), &m_host);
        }
    }
    // Each button is set either way, which also clears the one pressed before. The match is by
    // class ID, so a utility that sits on two buttons presses both.
    for (int i = 0; i < kButtonCount; ++i) {
        ClassDesc* button = i < m_sets.GetButtonCount() ? m_sets.GetButtonClassDesc(i) : nullptr;
        const bool on = opened && button && button->ClassID() == opened->ClassID();
        SendDlgItemMessageA(m_page, kFirstButton + i, CC_COMMAND, CC_CMD_SET_STATE, on ? 1 : 0);
    }
}

// The name must match exactly, including case. TRUE means that a class of that name was found,
// even if its utility could not be created.
BOOL UtilTask::OpenUtilityByName(const char* name, const char* argument)
{
    if (!name || !m_classes)
        return FALSE;
    for (int i = 0; i < m_classes->Count(ACC_ALL); ++i) {
        ClassEntry& entry = (*m_classes)[i];
        const char* className = entry.ClassName();
        if (!className || std::strcmp(className, name) != 0)
            continue;
        OpenUtility(entry.CD());
        // The argument arrives after BeginEditParams has run, and an absent one is passed as empty
        // text.
        if (m_utility)
            m_utility->SetStartupParam(argument ? argument : "");
        return TRUE;
    }
    return FALSE;
}

void UtilTask::LayoutUtilityButtons()
{
    if (!m_page)
        return;
    const int count = std::min(m_sets.GetButtonCount(), kButtonCount);
    for (int i = 0; i < kButtonCount; ++i) {
        HWND button = GetDlgItem(m_page, kFirstButton + i);
        if (!button)
            continue;
        // The page has a fixed number of button controls; those past the size of the current set
        // are hidden and disabled.
        if (i >= count) {
            EnableWindow(button, FALSE);
            ShowWindow(button, SW_HIDE);
            continue;
        }
        InvalidateRect(button, nullptr, TRUE);
        ShowWindow(button, SW_SHOW);
        const bool empty = m_sets.IsButtonEmpty(i);
        SetWindowTextA(button, empty ? "" : m_sets.GetButtonText(i).c_str());
        EnableWindow(button, empty ? FALSE : TRUE);
    }
    if (m_rollups) {
        const int index = m_rollups->GetPanelIndex(m_page);
        // The page is cut off below the last button in use: a pitch of 22, 9 buttons and a top of
        // 40 give 22 * 9 + 40 = 238.
        if (index >= 0)
            m_rollups->SetPageDlgHeight(index, m_buttonPitch * count + m_buttonTop);
    }
}

void UtilTask::UncheckUtilityButtons()
{
    for (int id = kFirstButton; id <= kLastButton; ++id)
        SendDlgItemMessageA(m_page, id, CC_COMMAND, CC_CMD_SET_STATE, 0);
}

// Counts the public classes that no button of the current set holds, comparing entries by address.
// The result decides whether "More..." is enabled.
int UtilTask::CountUtilitiesOffButtons()
{
    if (!m_classes)
        return 0;
    int count = 0;
    for (int i = 0; i < m_classes->Count(ACC_ALL); ++i) {
        ClassEntry& entry = (*m_classes)[i];
        if (!entry.IsPublic())
            continue;
        bool onButton = false;
        for (int b = 0; b < m_sets.GetButtonCount() && !onButton; ++b)
            onButton = m_sets.GetButtonEntry(b) == &entry;
        count += onButton ? 0 : 1;
    }
    return count;
}

// The invalidated swatch comes back as WM_DRAWITEM, and its colour is worked out from the
// selection at that moment.
void UtilTask::RefreshUtilHeader()
{
    TaskHeader::ShowSelectionName(m_nameEdit);
    if (HWND swatch = m_header ? GetDlgItem(m_header, kSwatch) : nullptr)
        InvalidateRect(swatch, nullptr, TRUE);
}

ClassDesc* UtilTask::ShowMoreUtilities()
{
    MoreDialogState state{this, {}};
    for (int i = 0; m_classes && i < m_classes->Count(ACC_ALL); ++i) {
        ClassEntry& entry = (*m_classes)[i];
        bool onButton = false;
        for (int b = 0; b < m_sets.GetButtonCount() && !onButton; ++b)
            onButton = m_sets.GetButtonEntry(b) == &entry;
        // Takes what CountUtilitiesOffButtons counts, and also requires a descriptor, because the
        // dialog calls ClassName on it and returns it.
        if (entry.IsPublic() && !onButton && entry.CD())
            state.classes.push_back(entry.CD());
    }
    Interface* core = GetCOREInterface();
    ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMoreDialog), core ? core->GetMainWindow() : nullptr,
                    MoreUtilitiesDlgProc, reinterpret_cast<LPARAM>(&state));
    return state.chosen;
}

void UtilTask::ChooseUtilitySet(int index)
{
    // An index past the end falls back to set 1, and to set 0 if there is no set 1: with three
    // sets 5 becomes 1, with one set it becomes 0.
    if (index >= m_sets.NumSets())
        index = 1;
    if (index >= m_sets.NumSets())
        index = 0;
    m_sets.SetCurrentSet(index);
    m_sets.SaveCurrentSet(SetsSection());
    LayoutUtilityButtons();
    AfterSetsChanged();
}

// Run after the buttons were laid out anew. The open utility is closed, since its button may now
// hold another class, and "More..." is set again because what the buttons leave over may have
// changed.
void UtilTask::AfterSetsChanged()
{
    CloseUtility();
    EnableWindow(GetDlgItem(m_page, kMoreButton), CountUtilitiesOffButtons() > 0);
}

// ---- the dialogs ----

void UtilTask::OnPageCommand(int id, int code)
{
    if (id >= kFirstButton && id <= kLastButton) {
        const int slot = id - kFirstButton;
        ClassDesc* cd = slot < m_sets.GetButtonCount() ? m_sets.GetButtonClassDesc(slot) : nullptr;
        // An empty slot has no class and is ignored.
        if (!cd)
            return;
        // The utility's pages come and go in one redraw.
        SendMessageA(m_window, WM_SETREDRAW, FALSE, 0);
        OpenUtility(cd);
        SendMessageA(m_window, WM_SETREDRAW, TRUE, 0);
        // Layout runs once drawing is on again. Turning it on does not repaint what changed
        // meanwhile, so RedrawWindow then marks the window and its children.
        m_rollups->Layout(false);
        RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        return;
    }
    switch (id) {
    case kSetsButton:
        m_sets.ShowSetsMenu(m_page, GetDlgItem(m_page, kSetsButton), nullptr, nullptr);
        return;
    case kConfigureButton:
        // A right click opens the same menu as the sets button, while a plain click opens the
        // configuration dialog. AfterSetsChanged follows both, so either way closes the open
        // utility.
        if (code == BN_RIGHTCLICK) {
            m_sets.ShowSetsMenu(m_page, GetDlgItem(m_page, kSetsButton), nullptr, nullptr);
        } else {
            ConfigureButtonSets(m_classes, nullptr, m_sets, SetsSection());
            LayoutUtilityButtons();
        }
        AfterSetsChanged();
        return;
    case kMoreButton:
        if (ClassDesc* cd = ShowMoreUtilities())
            OpenUtility(cd);
        return;
    default:
        break;
    }
    // The set's index is the offset in the command range: kFirstSetCommand + 2 chooses set 2.
    if (id >= kFirstSetCommand && id <= kLastUtilSetCommand)
        ChooseUtilitySet(id - kFirstSetCommand);
}

INT_PTR UtilTask::OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Mouse messages go to the rollup container first, and FALSE leaves them to the dialog's
    // default handling as well.
    if (TaskHeader::IsRollupMouseMessage(message)) {
        if (m_rollups)
            m_rollups->DlgMouseMessage(dialog, message, wParam, lParam);
        return FALSE;
    }
    INT_PTR result = FALSE;
    // The shared header code sees messages from the page too, because both dialogs use this
    // method. It answers each WM_NOTIFY itself, so none reaches the switch below.
    if (TaskHeader::AnswerHeaderMessage({kNameEdit, kSwatch}, message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // Each change of the text renames at once; there is no separate step to confirm the name.
        if (id == kNameEdit && code == EN_CHANGE) {
            TaskHeader::RenameSelection(m_nameEdit);
            return TRUE;
        }
        if (id == kSwatch) {
            TaskHeader::ClickSwatch(m_header, kSwatch);
            return TRUE;
        }
        OnPageCommand(id, code);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

RefResult UtilTask::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    // Other messages and other targets are answered without action; just a change of the selection
    // set goes further.
    if (message != REFMSG_CHANGE || !target || target != m_selection)
        return REF_SUCCEED;
    // The open utility hears of the change before the broadcast goes out. Both happen even while
    // the task is hidden; the header can wait, because TaskShow refreshes it.
    if (m_utility)
        m_utility->SelectionSetChanged(UtilityInterface(), &m_host);
    BroadcastNotification(kSelectionNotice);
    if (m_shown)
        RefreshUtilHeader();
    return REF_SUCCEED;
}
