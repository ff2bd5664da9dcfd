// What both xref dialogs share, and the calls that reach both.
#include <files/XRefDialogs.h>

#include <files/intern/XRefDialogIntern.h>

#include <services/SelectServices.h>

#include <aidra/HelpSys.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/controls/ControlHelpers.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/ids.h>

namespace xref {

namespace {

constexpr int kConvertObjects = 1729;
constexpr int kConvertScene = 1732;
// One list for both registering and unregistering, so the two loops stay matched when a code is
// added.
constexpr int kNotifications[] = {NOTIFY_FILE_POST_OPEN, NOTIFY_SYSTEM_POST_RESET, NOTIFY_SYSTEM_POST_NEW};

// How many of the dialogs are open. The notifications are registered on the step from 0 to 1 and
// removed on the step from 1 to 0.
int s_openDialogs = 0;

// The scene was replaced or emptied, so both dialogs are refilled and the file list does not try
// to keep its old selection.
void XRefDialogsNotify(void*, NotifyInfo*)
{
    RefillXRefScenesAfterNotify();
    RefillXRefFileList(false);
}

} // namespace

// Indices of the selected lines; empty when nothing is selected or the list box reports an error,
// as a single-selection one does.
std::vector<int> XRefListSelection(HWND list)
{
    const LRESULT count = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
    if (count <= 0)
        return {};
    std::vector<int> items(static_cast<size_t>(count));
    const LRESULT got = SendMessageA(list, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(items.data()));
    // Fewer items may be copied than were counted, and an error copies none, so the vector shrinks
    // to what really arrived.
    items.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return items;
}

// A negative state means mixed, zero off, a positive one on. The style is set first, because only
// a three-state box can show the mixed mark; going back to two states keeps a click from cycling
// through it.
void SetXRefCheck(HWND dialog, int id, int state)
{
    HWND box = GetDlgItem(dialog, id);
    SendMessageA(box, BM_SETSTYLE, state < 0 ? BS_AUTO3STATE : BS_AUTOCHECKBOX, FALSE);
    SendMessageA(box, BM_SETCHECK, state < 0 ? BST_INDETERMINATE : state ? BST_CHECKED : BST_UNCHECKED, 0);
    // BM_SETSTYLE was told not to redraw, so the repaint is asked for here.
    InvalidateRect(box, nullptr, FALSE);
}

std::string XRefEditText(HWND dialog, int id, int limit)
{
    // One byte more than the limit leaves room for the terminator; the text is cut at the first
    // null afterwards.
    std::string text(static_cast<size_t>(limit) + 1, '\0');
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(dialog, id))) {
        edit->GetText(&text[0], limit + 1);
        ReleaseICustEdit(edit);
    }
    text.resize(strlen(text.c_str()));
    return text;
}

void SetXRefEditText(HWND dialog, int id, const char* text)
{
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(dialog, id))) {
        edit->SetText(text ? text : "");
        ReleaseICustEdit(edit);
    }
}

void XRefEditWantsEnter(HWND dialog, int id)
{
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(dialog, id))) {
        edit->WantReturn(TRUE);
        ReleaseICustEdit(edit);
    }
}

void EnableXRefItem(HWND dialog, int id, bool on)
{
    EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

// Serves three buttons with consecutive ids. If allButton is 100, then 100 selects every line, 101
// clears them and 102 inverts them; keep the ids in this order in the dialog resource.
void PickXRefListEntries(HWND list, int button, int allButton)
{
    const bool all = button == allButton;
    const bool invert = button == allButton + 2;
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const bool on = all || (invert && SendMessageA(list, LB_GETSEL, i, 0) <= 0);
        SendMessageA(list, LB_SETSEL, on ? TRUE : FALSE, i);
    }
}

// The frame's own messages are tried first, and one that HandleFrame takes never reaches the
// virtual-style hooks below.
INT_PTR XRefDialogFrame::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = FALSE;
    if (HandleFrame(message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_INITDIALOG:
        // Runs before OnInit, so OnInit finds the lists filled and the dialog marked open.
        Opened();
        OnInit();
        return TRUE;
    case WM_DESTROY:
        Closed();
        OnDestroy();
        return FALSE;
    case WM_MEASUREITEM:
        CustListMeasureItem(GetDlgItem(m_window, static_cast<int>(wParam)),
                            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DRAWITEM:
        OnDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case CC_EDIT_ENTER:
        OnEditEnter(static_cast<int>(wParam));
        return TRUE;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    default:
        return OnOtherMessage(message, wParam, lParam);
    }
}

void XRefDialogFrame::Opened()
{
    // Must come first: the shared calls, such as the button update below, do nothing for a dialog
    // that counts as closed.
    SetOpen(true);
    UpdateXRefDialogButtons();
    XRefEditWantsEnter(m_window, m_fileEdit);
    FillLists();
    if (s_openDialogs++ == 0) {
        for (int code : kNotifications)
            RegisterNotification(XRefDialogsNotify, nullptr, code);
    }
    if (Interface* ip = GetCOREInterface())
        ip->RegisterDlgWnd(m_window);
}

void XRefDialogFrame::Closed()
{
    SetOpen(false);
    if (Interface* ip = GetCOREInterface())
        ip->UnRegisterDlgWnd(m_window);
    // The test for a positive count keeps it from dropping below zero if a close comes without its
    // open.
    if (s_openDialogs > 0 && --s_openDialogs == 0) {
        for (int code : kNotifications)
            UnRegisterNotification(XRefDialogsNotify, nullptr, code);
    }
}

// The return value says whether the message is finished; result is what the dialog procedure
// returns for it. The two differ for WM_SIZE, which is finished but gives FALSE.
bool XRefDialogFrame::HandleFrame(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result)
{
    result = FALSE;
    switch (message) {
    case WM_CLOSE:
        // Sends WM_DESTROY before it returns, so Closed and OnDestroy have already run by the next
        // line.
        DestroyWindow(m_window);
        result = TRUE;
        return true;
    case WM_SIZE:
        m_resizer.OnSize(wParam, LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_WINDOWPOSCHANGING:
        m_resizer.OnPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
        return true;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off before
        // comparing.
        if ((wParam & 0xFFF0) != SC_CONTEXTHELP)
            return false;
        getHelpSys()->help(HELP_TYPE_CONTEXT, m_helpTopic);
        result = TRUE;
        return true;
    default:
        return false;
    }
}

// Takes the window's current size as its limits, so call it before the user can resize. The height
// goes in as both lower and upper limit: the dialog grows only sideways.
void XRefDialogFrame::AttachResizer(const std::vector<int>& growing, const std::vector<int>& movingRight)
{
    constexpr DWORD kGrowWide = 4;
    constexpr DWORD kFollowRight = 1;
    m_resizer.Attach(m_window);
    RECT size = {};
    GetWindowRect(m_window, &size);
    m_resizer.SetLimits(size.right - size.left, -1, size.bottom - size.top, size.bottom - size.top);
    for (int id : growing)
        m_resizer.AddControl(id, kGrowWide);
    for (int id : movingRight)
        m_resizer.AddControl(id, kFollowRight);
}

void UpdateXRefDialogButtons()
{
    const bool any = NodeSelGetCount(GetSelectionSet()) > 0;
    if (HWND objects = GetXRefObjectsDialog())
        EnableXRefItem(objects, kConvertObjects, any);
    if (HWND scenes = GetXRefScenesDialog())
        EnableXRefItem(scenes, kConvertScene, any);
}

void EnableXRefSceneDialogs(BOOL enable)
{
    for (HWND dialog : {GetXRefObjectsDialog(), GetXRefScenesDialog()}) {
        if (dialog)
            EnableWindow(dialog, enable);
    }
}

void DestroyXRefSceneDialogs()
{
    // Both handles are fetched before the first window is destroyed. Each destruction passes
    // through Closed, and the last one removes the notifications.
    for (HWND dialog : {GetXRefObjectsDialog(), GetXRefScenesDialog()}) {
        if (dialog)
            DestroyWindow(dialog);
    }
}

} // namespace xref
