// The rollup window.  Pages are modeless child dialogs stacked under their
// title bars; the stack scrolls as a whole.  Pages keep ascending
// categories: a new page goes after every page of its category or a lower
// one.
#include <modal/CallbackBoundary.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/Rollup.h>
#include <orvane/controls/UIServices.h>

#include "intern/ControlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace orvane_controls;

namespace {

// Title windows are created, placed and counted with this height. Layout, TotalHeight and
// GetPanelHeight must agree on it, or the scroll range no longer fits the stack.
const int kTitleHeight = 18;
const int kPageGap = 3;
const int kWheelStep = 40;
// Private to the rollup: a title bar was clicked; lParam = the title.
const UINT kTitleClicked = WM_APP + 0x31;
// Private: a title bar was right-clicked; lParam = the title, wParam = the
// screen point packed by MAKEWPARAM.
const UINT kTitleRightClicked = WM_APP + 0x32;
// Private: a title bar was dragged and let go; lParam = the title, wParam =
// the screen point packed by MAKEWPARAM.
const UINT kTitleDropped = WM_APP + 0x33;

// Commands of the title menu.  Pages and registered items take ranges so a
// command names its entry directly.
const UINT kCmdClosePage = 1;
const UINT kCmdOpenAll = 2;
const UINT kCmdCloseAll = 3;
// Page i has command 0x100 + i and registered item i has 0x1000 + i, which leaves room for 3840
// pages and 4096 items before the ranges meet. No command is 0, so RunTitleCommand does nothing
// with a 0.
const UINT kCmdFirstPage = 0x100;
const UINT kCmdFirstItem = 0x1000;
const UINT kCmdMenuCallback = 0x2000;
const char* const kTextClosePage = "Close Page";
const char* const kTextOpenAll = "Open All";
const char* const kTextCloseAll = "Close All";

// While a page is made, nothing takes the keyboard focus.  The dialog
// manager gives it to a page whose procedure answers TRUE to WM_INITDIALOG;
// the window that had it would lose it, and a viewport loses its drag with
// it (an object's pages open on the press that starts the next object).
class KeepFocusWhileMakingPage {
  public:
    // The hook covers the current thread alone, the one that makes the page. If it cannot be set,
    // the page is still made, just without this protection of the focus.
    KeepFocusWhileMakingPage()
        : m_hook(SetWindowsHookExA(WH_CBT, GuardedHookProc<Refuse>, nullptr, GetCurrentThreadId()))
    {
    }
    ~KeepFocusWhileMakingPage()
    {
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
    }
    // A copy would unhook the same hook twice.
    KeepFocusWhileMakingPage(const KeepFocusWhileMakingPage&) = delete;
    KeepFocusWhileMakingPage& operator=(const KeepFocusWhileMakingPage&) = delete;

  private:
    static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam)
    {
        // A nonzero answer to HCBT_SETFOCUS makes the system drop the focus change; other hook
        // codes pass through.
        if (code == HCBT_SETFOCUS)
            return 1;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK m_hook;
};

HWND MakePageDialog(HINSTANCE hInst, const DLGTEMPLATE* dlgTemplate, HWND parent, DLGPROC proc, LPARAM param)
{
    // Lives until the function returns, so the hook is in force during the whole creation,
    // WM_INITDIALOG included.
    KeepFocusWhileMakingPage keep;
    return ModelessDialogIndirectA(hInst, dlgTemplate, parent, proc, param);
}

HWND MakePageDialog(HINSTANCE hInst, const char* dlgTemplate, HWND parent, DLGPROC proc, LPARAM param)
{
    KeepFocusWhileMakingPage keep;
    return ModelessDialogA(hInst, dlgTemplate, parent, proc, param);
}

// One page, owner of its dialog and its title window: erasing its PagePtr from a rollup destroys
// both. The object stays at one address while pages are sorted or handed to another rollup, so
// IRollupPanel pointers last as long as the page.
class RollupPage final : public IRollupPanel {
  public:
    ~RollupPage()
    {
        // The dialog may be gone already, destroyed by other code or with its parent; IsWindow
        // also answers false for the null that WM_NCDESTROY leaves here.
        if (IsWindow(dlg))
            DestroyWindow(dlg);
        if (IsWindow(title))
            DestroyWindow(title);
    }
    HWND GetHWnd() override { return dlg; }
    HWND GetTitleWnd() override { return title; }
    int GetCategory() override { return category; }
    void SetCategory(int c) override { category = c; }

    HWND dlg = nullptr;
    HWND title = nullptr;
    int category = ROLLUP_CAT_STANDARD;
    // The category given when the page was made; ResetCategories goes back to it after callers
    // have changed category.
    int defaultCategory = ROLLUP_CAT_STANDARD;
    // Height the dialog gets while open. It is measured once in MakePage and later changed through
    // SetPageDlgHeight; Layout imposes it on the window.
    int dlgHeight = 0;
    bool open = true;
    // Independent of open: a hidden page takes no room at all, title included, and comes back open
    // or closed as it was.
    bool hidden = false;
};

typedef std::unique_ptr<RollupPage> PagePtr;

// The order of m_pages is the order on screen and the meaning of every index. Adding, deleting,
// sorting and dropping pages shift indexes, so code that must find a page again later should keep
// its dialog handle. Methods that change pages end in Layout, which alone places the windows.
class RollupWindow final : public IRollupWindow {
  public:
    explicit RollupWindow(HWND hwnd) : m_hwnd(hwnd) {}

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam);
    // Hands a page over to another rollup; null when it is not here.
    PagePtr TakePage(HWND hDlg);

    HWND GetHwnd() override { return m_hwnd; }
    void Enable(BOOL onOff) override;
    void Disable() override { Enable(FALSE); }
    BOOL IsEnabled() override { return m_enabled; }
    void SetEnabledFlag(BOOL onOff) override { m_enabledFlag = onOff != FALSE; }
    INT_PTR Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR) override { return 0; }
    void Show(int index) override { SetHidden(index, false); }
    void Show() override { SetAllHidden(false); }
    void Hide(int index) override { SetHidden(index, true); }
    void Hide() override { SetAllHidden(true); }
    HWND GetPanelDlg(int index) override { return Valid(index) ? m_pages[index]->dlg : nullptr; }
    int GetPanelIndex(HWND hDlg) override;
    void SetPanelTitle(int index, const char* title) override;
    int AppendRollup(HINSTANCE hInst, const DLGTEMPLATE* dlgTemplate, DLGPROC proc, const char* title, LPARAM param,
                     DWORD flags, int category) override;
    int AppendRollup(HINSTANCE hInst, const char* dlgTemplate, DLGPROC proc, const char* title, LPARAM param,
                     DWORD flags, int category) override;
    int ReplaceRollup(int index, HINSTANCE hInst, const DLGTEMPLATE* dlgTemplate, DLGPROC proc, const char* title,
                      LPARAM param, DWORD flags, int category) override;
    int ReplaceRollup(int index, HINSTANCE hInst, const char* dlgTemplate, DLGPROC proc, const char* title,
                      LPARAM param, DWORD flags, int category) override;
    void DeleteRollup(int index, int count) override;
    void SetPageDlgHeight(int index, int height) override;
    void SaveState(RollupState* state) override;
    void RestoreState(RollupState* state) override;
    void DlgMouseMessage(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) override;
    int GetNumPanels() override { return static_cast<int>(m_pages.size()); }
    BOOL IsPanelOpen(int index) override { return Valid(index) && m_pages[index]->open; }
    void SetPanelOpen(int index, BOOL isOpen, BOOL ignoreFlags) override;
    int GetScrollPos() override { return m_scroll; }
    void SetScrollPos(int pos) override;
    BOOL MoveRollupPanelFrom(IRollupWindow* from, HWND hPanel, BOOL top) override;
    int GetPanelHeight(int index) override;
    int GetScrollHeight() override;
    // Pages whose categories a caller changed through IRollupPanel take their
    // places again here.
    void UpdateLayout() override
    {
        SortByCategory();
        Layout();
    }
    IRollupPanel* GetPanel(HWND hDlg) override;
    // A callback registered twice is kept once, so one call to unregister removes it. The rollup
    // stores the bare pointer and does not own the object, which has to be unregistered before it
    // is deleted.
    void RegisterRollupCallback(IRollupCallback* callback) override { AddUnique(m_callbacks, callback); }
    void UnRegisterRollupCallback(IRollupCallback* callback) override { RemoveFrom(m_callbacks, callback); }
    void RegisterRCMenuItem(IRollupRCMenuItem* item) override { AddUnique(m_menuItems, item); }
    void UnRegisterRCMenuItem(IRollupRCMenuItem* item) override { RemoveFrom(m_menuItems, item); }
    void ResetCategories(bool update) override;
    int GetLastPanel() override { return m_pages.empty() ? ROLLUP_NO_PAGE : GetNumPanels() - 1; }
    void SetPanelCategory(int index, int category) override;
    void SetOwnerCallback(IRollupCallback* callback) override { m_ownerCallback = callback; }
    void SetMenuCallback(IRollupRCMenuItem* item) override { m_menuCallback = item; }

  private:
    template <class T> static void AddUnique(std::vector<T*>& list, T* item)
    {
        if (item && std::find(list.begin(), list.end(), item) == list.end())
            list.push_back(item);
    }
    template <class T> static void RemoveFrom(std::vector<T*>& list, T* item)
    {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
    bool Valid(int index) const { return index >= 0 && index < GetNumPanelsConst(); }
    int GetNumPanelsConst() const { return static_cast<int>(m_pages.size()); }
    int TotalHeight() const;
    int ClientHeight() const;
    void SetHidden(int index, bool hidden);
    void SetAllHidden(bool hidden);
    PagePtr MakePage(HWND dlg, const char* title, DWORD flags, int category);
    int InsertPage(PagePtr page);
    void SortByCategory();
    void ShowTitleMenu(HWND title, POINT screen);
    HMENU BuildTitleMenu(std::vector<IRollupRCMenuItem*>& items);
    void RunTitleCommand(UINT cmd, int page, const std::vector<IRollupRCMenuItem*>& items);
    void OpenOrCloseAll(bool open);
    // The callbacks told about open all, close all and drops: the registered
    // ones, then the owner.
    std::vector<IRollupCallback*> Callbacks() const;
    void DropTitle(HWND title, POINT screen);
    void MovePageNextTo(RollupPage* page, RollupPage* target, bool before);
    void Layout();
    void PlacePageWindow(HWND window, const RECT& place);
    void OnPaint();

    HWND m_hwnd;
    // Sole owner of the pages. Moving a PagePtr within the vector touches no window, so a change
    // of order shows after the next Layout.
    std::vector<PagePtr> m_pages;
    int m_scroll = 0;
    // Kept as well as applied, because MakePage gives pages added later the same state.
    BOOL m_enabled = TRUE;
    bool m_enabledFlag = true;
    // Hand scrolling from a page: start point and scroll at the press.
    bool m_handScrolling = false;
    int m_handStartY = 0;
    int m_handStartScroll = 0;
    std::vector<IRollupCallback*> m_callbacks;
    std::vector<IRollupRCMenuItem*> m_menuItems;
    IRollupCallback* m_ownerCallback = nullptr;
    IRollupRCMenuItem* m_menuCallback = nullptr;
};

// A page dialog must be a child of the rollup whatever its template says.
HWND AdoptAsChild(HWND rollup, HWND dlg)
{
    if (!dlg)
        return nullptr;
    LONG_PTR style = GetWindowLongPtrA(dlg, GWL_STYLE);
    if (!(style & WS_CHILD)) {
        // The child style has to be in place before SetParent, which does not change WS_POPUP or
        // WS_CHILD itself. A popup's caption and sizing frame would otherwise stay on the page.
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME)) | WS_CHILD;
        SetWindowLongPtrA(dlg, GWL_STYLE, style);
        SetParent(dlg, rollup);
    }
    return dlg;
}

int RollupWindow::GetPanelIndex(HWND hDlg)
{
    for (int i = 0; i < GetNumPanels(); ++i) {
        if (m_pages[i]->dlg == hDlg)
            return i;
    }
    return ROLLUP_NO_PAGE;
}

// A dialog that is not here gives ROLLUP_NO_PAGE, which Valid turns into null.
IRollupPanel* RollupWindow::GetPanel(HWND hDlg)
{
    int index = GetPanelIndex(hDlg);
    return Valid(index) ? m_pages[index].get() : nullptr;
}

// Disables the page dialogs but not their title bars, so pages of a disabled rollup can still be
// opened and closed.
void RollupWindow::Enable(BOOL onOff)
{
    m_enabled = onOff ? TRUE : FALSE;
    for (PagePtr& page : m_pages)
        EnableWindow(page->dlg, onOff);
}

void RollupWindow::SetHidden(int index, bool hidden)
{
    if (!Valid(index))
        return;
    m_pages[index]->hidden = hidden;
    Layout();
}

void RollupWindow::SetAllHidden(bool hidden)
{
    for (PagePtr& page : m_pages)
        page->hidden = hidden;
    Layout();
}

void RollupWindow::SetPanelTitle(int index, const char* title)
{
    if (Valid(index))
        SetWindowTextA(m_pages[index]->title, title ? title : "");
}

// Wraps a finished dialog into a page that is not in the stack yet; InsertPage or a ReplaceRollup
// puts it there. A null dialog, from a failed creation, gives a null page and no title window.
PagePtr RollupWindow::MakePage(HWND dlg, const char* title, DWORD flags, int category)
{
    if (!AdoptAsChild(m_hwnd, dlg))
        return nullptr;
    PagePtr page(new RollupPage);
    page->dlg = dlg;
    // Position and width are placeholders until Layout runs. The rollup must be the parent, since
    // the title sends its clicks and drops to GetParent.
    page->title = CreateWindowExA(0, ROLLUPTITLEWINDOWCLASS, title ? title : "", WS_CHILD | WS_VISIBLE, 0, 0, 10,
                                  kTitleHeight, m_hwnd, nullptr, CoreModule(), nullptr);
    page->category = category;
    page->defaultCategory = category;
    page->open = !(flags & APPENDROLL_CLOSED);
    RECT rc;
    // WM_INITDIALOG has run by now, so a page that resized itself there is measured at its new
    // height.
    GetWindowRect(dlg, &rc);
    page->dlgHeight = rc.bottom - rc.top;
    EnableWindow(dlg, m_enabled);
    return page;
}

// With categories 10, 20, 20, 30 a new page of 20 goes to index 3: pages of equal category keep
// the order in which they were added. A null page passes through as ROLLUP_NO_PAGE, so the callers
// need not check MakePage.
int RollupWindow::InsertPage(PagePtr page)
{
    if (!page)
        return ROLLUP_NO_PAGE;
    int index = 0;
    while (index < GetNumPanels() && m_pages[index]->category <= page->category)
        ++index;
    m_pages.insert(m_pages.begin() + index, std::move(page));
    Layout();
    return index;
}

int RollupWindow::AppendRollup(HINSTANCE hInst, const DLGTEMPLATE* dlgTemplate, DLGPROC proc, const char* title,
                               LPARAM param, DWORD flags, int category)
{
    if (!dlgTemplate)
        return ROLLUP_NO_PAGE;
    HWND dlg = MakePageDialog(hInst, dlgTemplate, m_hwnd, proc, param);
    return InsertPage(MakePage(dlg, title, flags, category));
}

int RollupWindow::AppendRollup(HINSTANCE hInst, const char* dlgTemplate, DLGPROC proc, const char* title, LPARAM param,
                               DWORD flags, int category)
{
    HWND dlg = MakePageDialog(hInst, dlgTemplate, m_hwnd, proc, param);
    return InsertPage(MakePage(dlg, title, flags, category));
}

int RollupWindow::ReplaceRollup(int index, HINSTANCE hInst, const DLGTEMPLATE* dlgTemplate, DLGPROC proc,
                                const char* title, LPARAM param, DWORD flags, int category)
{
    if (!Valid(index) || !dlgTemplate)
        return ROLLUP_NO_PAGE;
    HWND dlg = MakePageDialog(hInst, dlgTemplate, m_hwnd, proc, param);
    PagePtr page = MakePage(dlg, title, flags, category);
    if (!page)
        return ROLLUP_NO_PAGE;
    // The new page is complete before the old one goes, so a failed creation leaves the old page
    // in place. The assignment destroys the old page and its windows. The page keeps this index
    // whatever its category, until the next sort.
    m_pages[index] = std::move(page);
    Layout();
    return index;
}

int RollupWindow::ReplaceRollup(int index, HINSTANCE hInst, const char* dlgTemplate, DLGPROC proc, const char* title,
                                LPARAM param, DWORD flags, int category)
{
    if (!Valid(index))
        return ROLLUP_NO_PAGE;
    HWND dlg = MakePageDialog(hInst, dlgTemplate, m_hwnd, proc, param);
    PagePtr page = MakePage(dlg, title, flags, category);
    if (!page)
        return ROLLUP_NO_PAGE;
    // Same order as in the other overload: the old page is destroyed here, once its replacement
    // exists.
    m_pages[index] = std::move(page);
    Layout();
    return index;
}

void RollupWindow::DeleteRollup(int index, int count)
{
    if (!Valid(index) || count <= 0)
        return;
    // The range is cut at the last page: index 3 and count 10 among 5 pages delete pages 3 and 4.
    // Erasing them destroys their windows.
    int end = std::min(index + count, GetNumPanels());
    m_pages.erase(m_pages.begin() + index, m_pages.begin() + end);
    Layout();
}

// Height 0 is allowed and leaves an open page with nothing but its title. A closed page remembers
// the new height for its next opening.
void RollupWindow::SetPageDlgHeight(int index, int height)
{
    if (!Valid(index) || height < 0)
        return;
    m_pages[index]->dlgHeight = height;
    Layout();
}

// States are stored by position, not by page, so they fit only a rollup that holds the same pages
// in the same order when they are restored. Pages past kRollupStatePages are not stored.
void RollupWindow::SaveState(RollupState* state)
{
    if (!state)
        return;
    state->count = std::min(GetNumPanels(), kRollupStatePages);
    state->scroll = m_scroll;
    for (int i = 0; i < state->count; ++i)
        state->open[i] = m_pages[i]->open ? 1 : 0;
}

void RollupWindow::RestoreState(RollupState* state)
{
    if (!state)
        return;
    // The smallest of the three counts bounds the loop, so a state saved with more pages than are
    // here now is read only as far as pages exist. Further pages keep their state.
    int count = std::min(std::min(state->count, kRollupStatePages), GetNumPanels());
    for (int i = 0; i < count; ++i)
        m_pages[i]->open = state->open[i] != 0;
    Layout();
    // Set after the open flags, because the scroll limit follows from the heights of the open
    // pages. A saved 300 becomes 120 if the stack now reaches only 120 past the window.
    SetScrollPos(state->scroll);
}

// Pages hand their mouse messages on so that a drag on empty page space
// scrolls the whole column.
void RollupWindow::DlgMouseMessage(HWND hDlg, UINT msg, WPARAM, LPARAM lParam)
{
    // Read as signed, since a drag can leave the page to the left or the top. The point is then
    // mapped to the rollup, because the page itself moves while scrolling and its own coordinates
    // would shift under the mouse.
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (hDlg)
        MapWindowPoints(hDlg, m_hwnd, &pt, 1);
    switch (msg) {
    case WM_LBUTTONDOWN:
        m_handScrolling = true;
        m_handStartY = pt.y;
        m_handStartScroll = m_scroll;
        break;
    case WM_MOUSEMOVE:
        // Measured from the press rather than from the last move, so rounding or clamping does not
        // add up. Pressed at y 100 with scroll 50 and moved to y 70, this gives 50 + 30 = 80, and
        // the pages follow the mouse up.
        if (m_handScrolling)
            SetScrollPos(m_handStartScroll - (pt.y - m_handStartY));
        break;
    case WM_LBUTTONUP:
        m_handScrolling = false;
        break;
    }
}

void RollupWindow::SetPanelOpen(int index, BOOL isOpen, BOOL)
{
    if (!Valid(index))
        return;
    m_pages[index]->open = isOpen != FALSE;
    Layout();
}

// A stack of 500 in a window of 200 scrolls from 0 to 300. When everything fits, GetScrollHeight
// is negative and the outer max makes the position 0.
void RollupWindow::SetScrollPos(int pos)
{
    m_scroll = std::max(0, std::min(pos, GetScrollHeight()));
    Layout();
}

// The page leaves this rollup alive: the caller owns it now, and its windows stay children of this
// rollup until the caller changes their parent. Dropping the result destroys the page.
PagePtr RollupWindow::TakePage(HWND hDlg)
{
    int index = GetPanelIndex(hDlg);
    if (!Valid(index))
        return nullptr;
    PagePtr page = std::move(m_pages[index]);
    m_pages.erase(m_pages.begin() + index);
    Layout();
    return page;
}

BOOL RollupWindow::MoveRollupPanelFrom(IRollupWindow* from, HWND hPanel, BOOL top)
{
    // Taking a page from this rollup itself is refused; moves within one rollup go through
    // MovePageNextTo.
    if (!from || from == this)
        return FALSE;
    // Only rollups of this class can hand pages over.
    RollupWindow* source = static_cast<RollupWindow*>(GetIRollup(from->GetHwnd()));
    // The comparison catches a caller's own IRollupWindow that merely names a rollup's window: its
    // pages could not be taken from it.
    if (!source || source != from)
        return FALSE;
    PagePtr page = source->TakePage(hPanel);
    if (!page)
        return FALSE;
    // Both windows need the new parent. The title finds its rollup through GetParent, so from here
    // on its clicks reach this one.
    SetParent(page->dlg, m_hwnd);
    SetParent(page->title, m_hwnd);
    // The page goes to the top or the bottom whatever its category, and stays there until the next
    // sort by category.
    if (top)
        m_pages.insert(m_pages.begin(), std::move(page));
    else
        m_pages.push_back(std::move(page));
    Layout();
    return TRUE;
}

// Leaves out the gap below the page and does not look at hidden: a dialog of 100 gives 118 while
// open and 18 while closed.
int RollupWindow::GetPanelHeight(int index)
{
    if (!Valid(index))
        return ROLLUP_NO_PAGE;
    const RollupPage& page = *m_pages[index];
    return kTitleHeight + (page.open ? page.dlgHeight : 0);
}

// Has to add up what Layout steps through, the gap after the last page included. An open page with
// a dialog of 100 counts 18 + 100 + 3 = 121, a closed one 21.
int RollupWindow::TotalHeight() const
{
    int total = 0;
    for (const PagePtr& page : m_pages) {
        if (page->hidden)
            continue;
        total += kTitleHeight + (page->open ? page->dlgHeight : 0) + kPageGap;
    }
    return total;
}

int RollupWindow::ClientHeight() const
{
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    return rc.bottom - rc.top;
}

// Signed: a multi-column owner reads the room left in a column (negative)
// to decide which pages fit.  Only scrolling clamps it at 0.
int RollupWindow::GetScrollHeight()
{
    // Pages of 150 in a window of 200 give -50, room for 50 more.
    return TotalHeight() - ClientHeight();
}

// Without update the pages are in their new order but the windows stay where they were, so the
// caller must bring about a layout later.
void RollupWindow::ResetCategories(bool update)
{
    for (PagePtr& page : m_pages)
        page->category = page->defaultCategory;
    SortByCategory();
    if (update)
        Layout();
}

void RollupWindow::SetPanelCategory(int index, int category)
{
    if (!Valid(index))
        return;
    m_pages[index]->category = category;
    SortByCategory();
    Layout();
}

// The sort is stable, so pages of equal category keep their order, also one that was set by
// dropping titles. Indexes taken before the call may name other pages after it.
void RollupWindow::SortByCategory()
{
    std::stable_sort(m_pages.begin(), m_pages.end(),
                     [](const PagePtr& a, const PagePtr& b) { return a->category < b->category; });
}

// The rollup is laid out again at every page added, opened, closed or
// moved, and most pages then stay where they were: a page window already in
// its place is left alone, as moving it there changes nothing but still
// costs two requests to the window system.
void RollupWindow::PlacePageWindow(HWND window, const RECT& place)
{
    RECT now;
    GetWindowRect(window, &now);
    // GetWindowRect answers in screen coordinates while place counts from the rollup's client
    // area; both corners are mapped so the two can be compared.
    MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&now), 2);
    if (EqualRect(&now, &place))
        return;
    SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Gives each window its place from the pages' flags and heights and the scroll position. Without
// scrolling, open pages with dialogs of 100 and 50 get titles at 0 and 121 and dialogs at 18 and
// 139. Calling it again with nothing changed moves no window.
void RollupWindow::Layout()
{
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    int width = rc.right - rc.left;
    int maxScroll = std::max(0, TotalHeight() - static_cast<int>(rc.bottom - rc.top));
    // Closing or deleting pages, or a larger window, can shorten the range; without this the stack
    // would stay scrolled past its end.
    m_scroll = std::min(m_scroll, maxScroll);
    int y = -m_scroll;
    for (PagePtr& page : m_pages) {
        bool visible = !page->hidden;
        ShowWindow(page->title, visible ? SW_SHOWNA : SW_HIDE);
        // A closed page's dialog is hidden, not destroyed, so its controls keep their contents.
        // SW_SHOWNA shows windows without activating them.
        ShowWindow(page->dlg, visible && page->open ? SW_SHOWNA : SW_HIDE);
        if (!visible)
            continue;
        PlacePageWindow(page->title, RECT{0, y, width, y + kTitleHeight});
        InvalidateRect(page->title, nullptr, FALSE);
        y += kTitleHeight;
        if (page->open) {
            PlacePageWindow(page->dlg, RECT{0, y, width, y + page->dlgHeight});
            y += page->dlgHeight;
        }
        y += kPageGap;
    }
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void RollupWindow::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hwnd, &ps);
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    FillRect(dc, &rc, GetColorManager()->GetSysBrush(COLOR_BTNFACE));
    EndPaint(m_hwnd, &ps);
}

LRESULT RollupWindow::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        OnPaint();
        return 0;
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        Layout();
        return 0;
    case WM_MOUSEWHEEL:
        // One notch away from the user is a delta of 120 and scrolls 40 pixels up; two notches
        // towards the user give -240 and scroll 80 down. SetScrollPos clamps the result.
        SetScrollPos(m_scroll - (GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA) * kWheelStep);
        return 0;
    case kTitleClicked:
        // The title sends its handle rather than an index, since indexes change as pages come and
        // go.
        for (int i = 0; i < GetNumPanels(); ++i) {
            if (m_pages[i]->title == reinterpret_cast<HWND>(lParam)) {
                SetPanelOpen(i, !m_pages[i]->open, TRUE);
                break;
            }
        }
        return 0;
    case kTitleRightClicked: {
        // The casts to short bring back negative coordinates, found on a screen to the left of or
        // above the main one.
        POINT screen = {static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam))};
        ShowTitleMenu(reinterpret_cast<HWND>(lParam), screen);
        return 0;
    }
    case kTitleDropped: {
        POINT screen = {static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam))};
        DropTitle(reinterpret_cast<HWND>(lParam), screen);
        return 0;
    }
    case WM_NCDESTROY:
        // The system destroys the page windows with the rollup.
        for (PagePtr& page : m_pages) {
            // Nulled before the pages are deleted: the system may give an old handle value to a
            // new window, and the page's destructor would then destroy that one.
            page->dlg = nullptr;
            page->title = nullptr;
        }
        m_pages.clear();
        break;
    }
    return DefWindowProcA(m_hwnd, msg, wParam, lParam);
}

// The title menu: close the clicked page, open or close every page, one
// entry per page (checked while open) that opens or closes it, then the
// entries plug-ins registered.
HMENU RollupWindow::BuildTitleMenu(std::vector<IRollupRCMenuItem*>& items)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    AppendMenuA(menu, MF_STRING, kCmdClosePage, kTextClosePage);
    AppendMenuA(menu, MF_STRING, kCmdOpenAll, kTextOpenAll);
    AppendMenuA(menu, MF_STRING, kCmdCloseAll, kTextCloseAll);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    for (int i = 0; i < GetNumPanels(); ++i) {
        char text[128] = {};
        // Titles longer than 127 characters are cut in the menu.
        GetWindowTextA(m_pages[i]->title, text, sizeof(text));
        UINT flags = MF_STRING | (m_pages[i]->open ? MF_CHECKED : MF_UNCHECKED);
        AppendMenuA(menu, flags, kCmdFirstPage + i, text);
    }
    // A snapshot: an entry may unregister itself (or others) when chosen.
    items = m_menuItems;
    // Commands number the entries of the snapshot, not of m_menuItems, so RunTitleCommand must be
    // given the same vector to find the chosen entry.
    for (size_t i = 0; i < items.size(); ++i) {
        IRollupRCMenuItem* item = items[i];
        if (item->RRCMHasSeparator())
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        UINT flags = MF_STRING | (item->RRCMShowChecked() ? MF_CHECKED : 0) | (item->RRCMIsEnabled() ? 0 : MF_GRAYED);
        const char* text = item->RRCMMenuText();
        AppendMenuA(menu, flags, kCmdFirstItem + static_cast<UINT>(i), text ? text : "");
    }
    // The single menu callback comes last, behind a separator of its own and with a fixed command
    // outside the item range.
    if (m_menuCallback) {
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        const char* text = m_menuCallback->RRCMMenuText();
        UINT flags = MF_STRING | (m_menuCallback->RRCMShowChecked() ? MF_CHECKED : 0) |
                     (m_menuCallback->RRCMIsEnabled() ? 0 : MF_GRAYED);
        AppendMenuA(menu, flags, kCmdMenuCallback, text ? text : "");
    }
    return menu;
}

// Finds the clicked page before the menu opens, so a title that belongs to no page here shows
// nothing.
void RollupWindow::ShowTitleMenu(HWND title, POINT screen)
{
    int page = ROLLUP_NO_PAGE;
    for (int i = 0; i < GetNumPanels(); ++i) {
        if (m_pages[i]->title == title)
            page = i;
    }
    if (page == ROLLUP_NO_PAGE)
        return;
    std::vector<IRollupRCMenuItem*> items;
    HMENU menu = BuildTitleMenu(items);
    UINT cmd = TrackControlMenu(menu, m_hwnd, screen);
    if (menu)
        DestroyMenu(menu);
    // Comes last, after the menu is gone, because the command may run plug-in code that changes
    // pages or menu entries.
    RunTitleCommand(cmd, page, items);
}

// Open all / close all belong to whoever owns the pages when someone
// registered for them (a multi-column owner opens every column); otherwise
// this rollup does it alone.
std::vector<IRollupCallback*> RollupWindow::Callbacks() const
{
    // A copy, so a callback can unregister itself or others during the call without upsetting the
    // caller's loop. An owner that has also registered is listed once and so told once.
    std::vector<IRollupCallback*> callbacks = m_callbacks;
    if (m_ownerCallback && std::find(callbacks.begin(), callbacks.end(), m_ownerCallback) == callbacks.end())
        callbacks.push_back(m_ownerCallback);
    return callbacks;
}

void RollupWindow::OpenOrCloseAll(bool open)
{
    std::vector<IRollupCallback*> callbacks = Callbacks();
    for (IRollupCallback* callback : callbacks) {
        if (open)
            callback->HandleOpenAll();
        else
            callback->HandleCloseAll();
    }
    // With even one callback the rollup leaves its own pages alone; opening them is then up to the
    // callbacks.
    if (!callbacks.empty())
        return;
    // Sets the flags directly instead of calling SetPanelOpen, so that one layout serves all
    // pages. Hidden pages are included and show the new state once they are visible again.
    for (PagePtr& page : m_pages)
        page->open = open;
    Layout();
}

namespace {

// Where a drop landed. rollup and panel are set together, and a null panel means the drop hit no
// title.
struct DropTarget {
    RollupWindow* rollup = nullptr;
    IRollupPanel* panel = nullptr;
    bool before = false;
};

} // namespace

// A title dropped on a page title of this rollup or of a rollup beside it
// (same parent window, as the columns of a multi-column owner are): the
// callbacks decide first; a rollup nobody owns moves the page itself.
void RollupWindow::DropTitle(HWND title, POINT screen)
{
    RollupPage* page = nullptr;
    for (PagePtr& candidate : m_pages) {
        if (candidate->title == title)
            page = candidate.get();
    }
    if (!page)
        return;
    DropTarget target;
    HWND parent = GetParent(m_hwnd);
    // Goes through the rollups under the same parent, this one among them, and stops at the first
    // with a title under the point.
    for (HWND window = FindWindowExA(parent, nullptr, ROLLUPWINDOWCLASS, nullptr); window && !target.panel;
         window = FindWindowExA(parent, window, ROLLUPWINDOWCLASS, nullptr)) {
        RollupWindow* rollup = static_cast<RollupWindow*>(GetIRollup(window));
        RECT visible;
        // The point must lie inside the rollup too: a title scrolled out of view still has a
        // rectangle, which may lie over something else.
        if (!rollup || !GetWindowRect(window, &visible) || !PtInRect(&visible, screen))
            continue;
        for (int i = 0; i < rollup->GetNumPanels(); ++i) {
            RollupPage* candidate = rollup->m_pages[i].get();
            RECT rc;
            if (candidate->hidden || !GetWindowRect(candidate->title, &rc) || !PtInRect(&rc, screen))
                continue;
            target.rollup = rollup;
            target.panel = candidate;
            // A title from 100 to 118 has its middle at 109, so a drop at 105 goes before its page
            // and one at 109 or below goes after it.
            target.before = screen.y < (rc.top + rc.bottom) / 2;
            break;
        }
    }
    // A drop outside every title or on the page's own title changes nothing, and the callbacks do
    // not hear of it.
    if (!target.panel || target.panel == page)
        return;
    std::vector<IRollupCallback*> callbacks = Callbacks();
    for (IRollupCallback* callback : callbacks) {
        // The first callback that accepts the drop ends it. Return at once, since the callback may
        // have moved or deleted the pages that page and target point to.
        if (callback->HandleDrop(page, target.panel, target.before))
            return;
    }
    if (target.rollup == this)
        MovePageNextTo(page, static_cast<RollupPage*>(target.panel), target.before);
}

// The moved page takes the target's category, so the pages keep ascending
// categories.
void RollupWindow::MovePageNextTo(RollupPage* page, RollupPage* target, bool before)
{
    // The page is taken out before the target's index is looked up, because the removal may shift
    // it. Dropping A after C in A, B, C leaves B, C with C at 1, and the insert at 2 gives B, C,
    // A.
    PagePtr moved = TakePage(page->dlg);
    int index = GetPanelIndex(target->dlg);
    if (!moved || index == ROLLUP_NO_PAGE)
        return;
    moved->category = target->category;
    m_pages.insert(m_pages.begin() + index + (before ? 0 : 1), std::move(moved));
    Layout();
}

// Runs with the page index and the items snapshot from before the menu was shown. The ranges are
// checked against the current page count and the snapshot's size, so a 0 or an unknown command
// does nothing.
void RollupWindow::RunTitleCommand(UINT cmd, int page, const std::vector<IRollupRCMenuItem*>& items)
{
    if (cmd == kCmdClosePage) {
        SetPanelOpen(page, FALSE, TRUE);
    } else if (cmd == kCmdOpenAll || cmd == kCmdCloseAll) {
        OpenOrCloseAll(cmd == kCmdOpenAll);
    } else if (cmd >= kCmdFirstPage && cmd < kCmdFirstPage + static_cast<UINT>(GetNumPanels())) {
        int index = static_cast<int>(cmd - kCmdFirstPage);
        SetPanelOpen(index, !m_pages[index]->open, TRUE);
    } else if (cmd >= kCmdFirstItem && cmd < kCmdFirstItem + items.size()) {
        // Taken from the snapshot but only compared at first: an entry unregistered while the menu
        // was open may be deleted already, so its pointer must not be followed before it is found
        // in m_menuItems.
        IRollupRCMenuItem* item = items[cmd - kCmdFirstItem];
        // Only entries still registered run.
        if (std::find(m_menuItems.begin(), m_menuItems.end(), item) != m_menuItems.end())
            item->RRCMExecute();
    } else if (cmd == kCmdMenuCallback && m_menuCallback) {
        m_menuCallback->RRCMExecute();
    }
}

// A press on a title bar, until the button is let go; a move past the
// system's drag distance makes it a drag of the page.
struct TitleDrag {
    // Null while no press is under way; the handlers compare it with their own window before using
    // the rest.
    HWND title = nullptr;
    POINT start = {0, 0};
    bool dragging = false;
};
// Shared by the title windows of all rollups. One is enough because only one window can hold the
// mouse capture.
TitleDrag s_titleDrag;

// The title bar: the page's name with an open / closed sign; a click opens
// or closes the page, a drag onto another title moves the page there.
LRESULT CALLBACK TitleWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        InflateRect(&rc, -2, 0);
        FillRect(dc, &rc, GetColorManager()->GetSysBrush(COLOR_BTNFACE));
        DrawEdge(dc, &rc, EDGE_RAISED, BF_RECT);
        char text[128] = {};
        GetWindowTextA(hwnd, text, sizeof(text));
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetColorManager()->GetSysColor(COLOR_BTNTEXT));
        DrawTextA(dc, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, oldFont);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        s_titleDrag = TitleDrag();
        s_titleDrag.title = hwnd;
        s_titleDrag.start = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // With the capture, moves and the release reach this title even when the mouse has left
        // it, which a drop on another title needs.
        SetCapture(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (s_titleDrag.title == hwnd && !s_titleDrag.dragging) {
            int dx = static_cast<short>(LOWORD(lParam)) - s_titleDrag.start.x;
            int dy = static_cast<short>(HIWORD(lParam)) - s_titleDrag.start.y;
            // Once set it stays set, even if the mouse returns to its start, so such a release is
            // no click. With a drag distance of 4, a move of 4 is still a click and one of 5 a
            // drag.
            s_titleDrag.dragging = abs(dx) > GetSystemMetrics(SM_CXDRAG) || abs(dy) > GetSystemMetrics(SM_CYDRAG);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window has taken the mouse: the press is forgotten, so an interrupted drag does
        // not end in a drop.
        if (s_titleDrag.title == hwnd && reinterpret_cast<HWND>(lParam) != hwnd)
            s_titleDrag = TitleDrag();
        return 0;
    case WM_LBUTTONUP: {
        bool dropped = s_titleDrag.title == hwnd && s_titleDrag.dragging;
        // Cleared after dropped has been read and before ReleaseCapture, which sends
        // WM_CAPTURECHANGED back to this window at once.
        s_titleDrag = TitleDrag();
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (!dropped) {
            SendMessageA(GetParent(hwnd), kTitleClicked, 0, reinterpret_cast<LPARAM>(hwnd));
            return 0;
        }
        // A drag ends on another page's title: its owner reorders.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // Turned into screen coordinates, because the drop may land in another rollup. The point
        // is negative or beyond the title when the mouse was let go outside it.
        ClientToScreen(hwnd, &pt);
        // MAKEWPARAM keeps the low 16 bits of each coordinate: -20 travels as 0xFFEC and becomes
        // -20 again through the cast to short in RollupWindow::Proc.
        SendMessageA(GetParent(hwnd), kTitleDropped, MAKEWPARAM(pt.x, pt.y), reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    case WM_RBUTTONUP: {
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(hwnd, &pt);
        SendMessageA(GetParent(hwnd), kTitleRightClicked, MAKEWPARAM(pt.x, pt.y), reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

namespace orvane_controls {

bool RegisterRollup()
{
    bool ok = RegisterControlClass(ROLLUPWINDOWCLASS, ControlWndProc<RollupWindow>, nullptr);
    // The second class is registered even if the first failed, as ok stands to the right of the
    // &&.
    return RegisterControlClass(ROLLUPTITLEWINDOWCLASS, TitleWndProc, nullptr) && ok;
}

} // namespace orvane_controls

IRollupWindow* GetIRollup(HWND hCtrl)
{
    // The class is checked first, because ObjectOf takes the window's object for a RollupWindow.
    // DropTitle and MoveRollupPanelFrom rely on this when they cast the result back.
    if (!IsWindowOfClass(hCtrl, ROLLUPWINDOWCLASS))
        return nullptr;
    return ObjectOf<RollupWindow>(hCtrl);
}

// Does nothing: releasing the interface changes neither the window nor its pages, and a caller
// that wants the rollup gone destroys the window.
void ReleaseIRollup(IRollupWindow*) {}
