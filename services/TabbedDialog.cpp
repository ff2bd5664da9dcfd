/*
 * Runs a frame dialog that holds a tab control and one child dialog per tab. Init and AddPage only
 * record what is wanted; the windows are made when CreateModeless or RunTabbedDialog creates the
 * frame and FrameProc gets WM_INITDIALOG, which runs BuildPages. From then on m_current ties the
 * selected tab to the visible page, and is moved by SelectPage from code or by OnTabNotify after a
 * click. Messages find the object through the frame window's user data, so it has to live until
 * the frame's last message.
 */
#include <services/TabbedDialog.h>

#include <modal/CallbackBoundary.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/ColorMan.h>

#include <commctrl.h>

#include <cstdio>

namespace {

// The tab control and the pages are siblings inside the frame, so WS_CLIPSIBLINGS keeps the
// control from painting over the page in front of it.
constexpr DWORD kTabStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr int kPanelColour = COLOR_BTNFACE;
constexpr int kTextColour = COLOR_BTNTEXT;
const char kPageErrorCaption[] = "TABDLG ERROR";
const char kPageErrorFormat[] = "Can't create dialog page %d";

int s_prefsStartPage = -1;

void ReportMissingPage(HWND frame, int index)
{
    // The longest text is 36 characters and a terminator, so any int fits. The index counts from
    // 0: the first page is reported as page 0.
    char text[64];
    std::snprintf(text, sizeof text, kPageErrorFormat, index);
    ModalMessageBoxA(frame, text, kPageErrorCaption, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void ShowTabbedDialogPage(HWND page, BOOL show)
{
    if (!page)
        return;
    // SendMessageA returns after the page has handled the message, so the page can react before
    // its window appears or disappears.
    SendMessageA(page, show ? kTabbedPageShown : kTabbedPageHidden, 0, 0);
    ShowWindow(page, show ? SW_SHOW : SW_HIDE);
}

void SetPrefsStartPage(int page)
{
    s_prefsStartPage = page;
}

int TakePrefsStartPage()
{
    // Reading uses the request up: after SetPrefsStartPage(3) the first call gives 3 and the next
    // gives -1.
    const int page = s_prefsStartPage;
    s_prefsStartPage = -1;
    return page;
}

void TabbedDialog::Init(HWND owner, HINSTANCE instance, int templateId, DLGPROC ownerProc, BOOL multiLine, DWORD helpId)
{
    m_owner = owner;
    m_instance = instance;
    m_templateId = templateId;
    m_ownerProc = ownerProc;
    m_multiLine = multiLine;
    m_helpId = helpId;
}

bool TabbedDialog::AddPage(const char* title, UINT mask, LPARAM param, int templateId, DLGPROC pageProc, DWORD helpId)
{
    // A null title becomes empty because std::string cannot be built from null. Pages have to be
    // added before the frame is created, since only BuildPages gives them a tab and a window.
    m_pages.push_back({title ? title : "", mask, param, templateId, pageProc, helpId, nullptr, false});
    return true;
}

HWND TabbedDialog::CreateModeless(int startPage)
{
    if (m_pages.empty())
        return nullptr;
    // Kept in a member because BuildPages reads it while the call below is still creating the
    // frame. With three pages, 2 is kept, while 3 or -1 becomes 0.
    m_start = startPage >= 0 && startPage < PageCount() ? startPage : 0;
    return ModelessDialogA(m_instance, MAKEINTRESOURCEA(m_templateId), m_owner, FrameProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR TabbedDialog::RunTabbedDialog(int startPage)
{
    if (m_pages.empty())
        return 0;
    m_start = startPage >= 0 && startPage < PageCount() ? startPage : 0;
    return ModalDialogBoxA(m_instance, MAKEINTRESOURCEA(m_templateId), m_owner, FrameProc,
                           reinterpret_cast<LPARAM>(this));
}

HWND TabbedDialog::PageWindow(int i) const
{
    return i >= 0 && i < PageCount() ? m_pages[static_cast<size_t>(i)].window : nullptr;
}

bool TabbedDialog::PageWasShown(int i) const
{
    return i >= 0 && i < PageCount() && m_pages[static_cast<size_t>(i)].shown;
}

void TabbedDialog::ApplyPages()
{
    for (const Page& page : m_pages) {
        // A page counts once it has been shown, even if another tab is in front now. The window
        // test is needed because a page that could not be created is also marked as shown when its
        // tab is selected.
        if (page.shown && page.window)
            SendMessageA(page.window, kTabbedPageApply, 0, 0);
    }
}

TabbedDialog* TabbedDialog::Of(HWND frame)
{
    // The user data is cast unchecked, so `frame` must be a window that runs FrameProc. The result
    // is null before WM_INITDIALOG.
    return frame ? reinterpret_cast<TabbedDialog*>(GetWindowLongPtrA(frame, GWLP_USERDATA)) : nullptr;
}

void TabbedDialog::SelectPage(int i)
{
    if (i < 0 || i >= PageCount() || i == m_current)
        return;
    if (m_current >= 0)
        ShowTabbedDialogPage(PageWindow(m_current), FALSE);
    m_current = i;
    // TCM_SETCURSEL sends no selection notifications, so OnTabNotify does not run and the hiding,
    // showing and marking are done here.
    SendMessageA(m_tab, TCM_SETCURSEL, static_cast<WPARAM>(i), 0);
    Page& page = m_pages[static_cast<size_t>(i)];
    ShowTabbedDialogPage(page.window, TRUE);
    page.shown = true;
}

void TabbedDialog::LeaveRoomForButtons(int margin)
{
    HWND ok = GetDlgItem(m_window, IDOK);
    if (!m_tab || !ok)
        return;
    RECT client;
    RECT button;
    GetClientRect(m_window, &client);
    GetWindowRect(ok, &button);
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&button), 2);
    // With the button's top at 300 and a margin of 8, the tab control becomes 292 high. The pages
    // stay as they are until SizePagesToDisplayArea fits them.
    MoveWindow(m_tab, 0, 0, client.right, button.top - margin, FALSE);
    SetWindowPos(ok, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(GetDlgItem(m_window, IDCANCEL), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TabbedDialog::SizePagesToDisplayArea()
{
    if (!m_tab)
        return;
    RECT display;
    GetWindowRect(m_tab, &display);
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&display), 2);
    // FALSE turns the control's window rectangle into the area left for a page. That area depends
    // on the tabs and the control's size, so both must be settled first.
    SendMessageA(m_tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (const Page& page : m_pages) {
        if (page.window)
            SetWindowPos(page.window, HWND_TOP, display.left, display.top, display.right - display.left,
                         display.bottom - display.top, SWP_NOACTIVATE);
    }
}

// The tabs are inserted at the front from the last page to the first, so
// that they end up in page order.
void TabbedDialog::BuildPages()
{
    m_tab = CreateWindowExA(0, WC_TABCONTROLA, "", kTabStyle | (m_multiLine ? TCS_MULTILINE : 0), 0, 0, 0, 0, m_window,
                            nullptr, m_instance, nullptr);
    SendMessageA(m_tab, WM_SETFONT, SendMessageA(m_window, WM_GETFONT, 0, 0), FALSE);
    for (int i = PageCount() - 1; i >= 0; --i) {
        Page& page = m_pages[static_cast<size_t>(i)];
        TCITEMA item{};
        item.mask = page.mask;
        item.pszText = page.title.data();
        item.lParam = page.param;
        SendMessageA(m_tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        page.window = ModelessDialogA(m_instance, MAKEINTRESOURCEA(page.templateId), m_window, page.proc,
                                      reinterpret_cast<LPARAM>(this));
        // A page that fails keeps its tab, so tab and page indexes still agree; the other methods
        // skip its null window.
        if (!page.window) {
            ReportMissingPage(m_window, i);
            continue;
        }
        SetWindowContextHelpId(page.window, page.helpId);
    }
    PlacePages();
    // Without a current page SelectPage has nothing to hide and cannot return early on the start
    // page.
    m_current = -1;
    SelectPage(m_start);
}

// Each page at the top of the tab control's display area, centred, at its
// own size.
void TabbedDialog::PlacePages()
{
    RECT client;
    GetClientRect(m_window, &client);
    MoveWindow(m_tab, 0, 0, client.right, client.bottom, FALSE);
    RECT display = client;
    SendMessageA(m_tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (const Page& page : m_pages) {
        if (!page.window)
            continue;
        RECT own;
        GetWindowRect(page.window, &own);
        const int width = own.right - own.left;
        // A display area from 4 to 404 and a page 300 wide give x = 4 + 100 / 2 = 54.
        const int x = display.left + (display.right - display.left - width) / 2;
        SetWindowPos(page.window, HWND_TOP, x, display.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void TabbedDialog::OnTabNotify(const NMHDR* header)
{
    // At this point m_current still names the page being left; TCN_SELCHANGE follows once the
    // control has switched.
    if (header->code == static_cast<UINT>(TCN_SELCHANGING)) {
        ShowTabbedDialogPage(PageWindow(m_current), FALSE);
        return;
    }
    if (header->code != static_cast<UINT>(TCN_SELCHANGE))
        return;
    const int chosen = static_cast<int>(SendMessageA(m_tab, TCM_GETCURSEL, 0, 0));
    if (chosen < 0 || chosen >= PageCount())
        return;
    m_current = chosen;
    Page& page = m_pages[static_cast<size_t>(chosen)];
    ShowTabbedDialogPage(page.window, TRUE);
    page.shown = true;
}

void TabbedDialog::ForgetWindows()
{
    // The shown marks stay, so PageWasShown still answers after the frame is gone.
    m_window = nullptr;
    m_tab = nullptr;
    for (Page& page : m_pages)
        page.window = nullptr;
    m_current = -1;
}

INT_PTR TabbedDialog::OnColour(UINT msg, HDC dc)
{
    IColorManager* colours = GetColorManager();
    if (msg == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(m_window, &client);
        FillRect(dc, &client, colours->GetSysBrush(kPanelColour));
        return TRUE;
    }
    SetBkColor(dc, colours->GetSysColor(kPanelColour));
    SetTextColor(dc, colours->GetSysColor(kTextColour));
    // A dialog procedure answers the WM_CTLCOLOR messages with the brush itself.
    return reinterpret_cast<INT_PTR>(colours->GetSysBrush(kPanelColour));
}

INT_PTR CALLBACK TabbedDialog::FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG)
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, lParam);
    auto* dialog = reinterpret_cast<TabbedDialog*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!dialog)
        return FALSE;
    INT_PTR own = FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        dialog->m_window = hwnd;
        SetWindowContextHelpId(hwnd, dialog->m_helpId);
        dialog->BuildPages();
        break;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == dialog->m_tab)
            dialog->OnTabNotify(reinterpret_cast<const NMHDR*>(lParam));
        break;
    case WM_ERASEBKGND:
        own = dialog->OnColour(msg, reinterpret_cast<HDC>(wParam));
        break;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        own = dialog->OnColour(msg, reinterpret_cast<HDC>(wParam));
        break;
    default:
        break;
    }
    // The owner's procedure may end the object on the frame's last message.
    if (msg == WM_NCDESTROY)
        dialog->ForgetWindows();
    // Read before the call, because the owner may delete the object in it; nothing below touches
    // `dialog`.
    DLGPROC owner = dialog->m_ownerProc;
    const INT_PTR result = owner ? owner(hwnd, msg, wParam, lParam) : FALSE;
    if (msg == WM_NCDESTROY)
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    if (msg == WM_INITDIALOG)
        return TRUE;
    // The owner sees the colour messages too, but a nonzero answer from the frame wins.
    return own ? own : result;
}
