/*
 * Builds, shows and ends the one Grid and Snap Settings window and remembers its screen position
 * while the program runs. ShowGridSnapFloater allocates the object, adds the page rows, creates
 * the frame, then lists the pages and registers for notices. The frame's messages undo this:
 * WM_DESTROY unlists the pages and saves the place, and WM_NCDESTROY deletes the object. The
 * static pointer s_gridSnapFloater marks a floater as open, so code that deletes the object must
 * clear it too.
 */
#include <modes/GridSnapFloater.h>

#include <modes/SnapSettings.h>
#include <modes/intern/FloatingWindows.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/OsnapManager.h>

#include <commctrl.h>

namespace {

// Scene-core notices after which the snaps page shows the switches anew.
constexpr int kFloaterNoticeA = 1;
constexpr int kFloaterNoticeB = 10;
constexpr int kFloaterSnapsPageIndex = 0;
constexpr LONG kFloaterPlaceUnknown = -1;

GridSnapFloater* s_gridSnapFloater = nullptr;
POINT s_gridSnapPlace{kFloaterPlaceUnknown, kFloaterPlaceUnknown};

struct FloaterPageRow {
    int title;
    int templateId;
    DLGPROC proc;
};

// Rows are added as pages in this order, and the snaps row has to stay first because
// kFloaterSnapsPageIndex is 0.
const FloaterPageRow kFloaterPages[] = {
    {kGridSnapSnapsTitle, kGridSnapSnapsPage, GridSnapSnapsPageProc},
    {kGridSnapOptionsTitle, kGridSnapOptionsPage, GridSnapOptionsPageProc},
    {kGridSnapHomeGridTitle, kGridSnapHomeGridPage, GridSnapHomeGridPageProc},
    {kGridSnapUserGridsTitle, kGridSnapUserGridsPage, GridSnapUserGridsPageProc},
};

// The param is the floater given to RegisterNotification, so EndFloater unregisters before it
// deletes the object.
void OnFloaterNotice(void* param, NotifyInfo*)
{
    auto* floater = static_cast<GridSnapFloater*>(param);
    if (floater->CurrentPage() == kFloaterSnapsPageIndex && floater->manager)
        floater->manager->UpdateUI();
}

// Every page window on (or off) the main loop's modeless-dialog list.
void ListFloaterPages(GridSnapFloater* floater, bool on)
{
    Interface* ip = GetCOREInterface();
    if (!ip)
        return;
    for (int i = 0; i < floater->PageCount(); ++i) {
        HWND page = floater->PageWindow(i);
        if (page && on)
            ip->RegisterDlgWnd(page);
        else if (page)
            ip->UnRegisterDlgWnd(page);
    }
}

void PlaceFloater(HWND frame)
{
    // A -1 in either coordinate counts as no saved place, and the frame is then centred.
    if (s_gridSnapPlace.x != kFloaterPlaceUnknown && s_gridSnapPlace.y != kFloaterPlaceUnknown) {
        SetWindowPos(frame, nullptr, s_gridSnapPlace.x, s_gridSnapPlace.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    CentreOverOwner(frame);
}

// Runs from WM_NCDESTROY, when Windows has already destroyed the child pages. The snaps page has
// therefore ended the manager's UI in its own WM_DESTROY before the toolbar is released here.
void EndFloater(HWND frame)
{
    GridSnapFloater* floater = static_cast<GridSnapFloater*>(TabbedDialog::Of(frame));
    if (!floater)
        return;
    UnRegisterNotification(OnFloaterNotice, floater);
    if (floater->toolbar)
        ReleaseIVertToolbar(floater->toolbar);
    if (s_gridSnapFloater == floater)
        s_gridSnapFloater = nullptr;
    delete floater;
}

INT_PTR CALLBACK GridSnapFrameProc(HWND frame, UINT msg, WPARAM, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        PlaceFloater(frame);
        TakeMainWindowIcon(frame);
        return TRUE;
    case WM_HELP:
        getHelpSys()->help(HELP_TYPE_CONTEXT, reinterpret_cast<const HELPINFO*>(lParam)->dwContextId);
        return TRUE;
    case WM_CLOSE:
        if (auto* floater = static_cast<GridSnapFloater*>(TabbedDialog::Of(frame)))
            floater->closing = true;
        DestroyWindow(frame);
        return TRUE;
    case WM_DESTROY: {
        // The pages still exist: they leave the modeless list now.
        if (auto* floater = static_cast<GridSnapFloater*>(TabbedDialog::Of(frame)))
            ListFloaterPages(floater, false);
        RECT own;
        // Saved here rather than in WM_CLOSE because CloseGridSnapFloater destroys the frame
        // without a WM_CLOSE.
        if (GetWindowRect(frame, &own))
            s_gridSnapPlace = {own.left, own.top};
        return FALSE;
    }
    case WM_NCDESTROY:
        EndFloater(frame);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

BOOL GridSnapFloaterIsOpen()
{
    return s_gridSnapFloater ? TRUE : FALSE;
}

GridSnapFloater* OpenGridSnapFloater()
{
    return s_gridSnapFloater;
}

void ForgetGridSnapFloaterPlace()
{
    s_gridSnapPlace = {kFloaterPlaceUnknown, kFloaterPlaceUnknown};
}

void ShowGridSnapFloater(HWND parent, HINSTANCE instance, int page)
{
    if (s_gridSnapFloater) {
        // An open floater is just shown again; the page argument has no effect then.
        ShowWindow(s_gridSnapFloater->Window(), SW_SHOWNORMAL);
        return;
    }
    auto* floater = new GridSnapFloater;
    floater->manager = SceneOsnapManager();
    floater->Init(parent, instance, kGridSnapDialog, GridSnapFrameProc, FALSE, kGridSnapHelpId);
    for (const FloaterPageRow& row : kFloaterPages)
        floater->AddPage(getResMgr()->getString(row.title), TCIF_TEXT, 0, row.templateId, row.proc, kGridSnapHelpId);
    // Set before creation, so that if the frame is destroyed while still being created, EndFloater
    // can clear the pointer and delete the object. The test below then fails, which prevents a
    // second delete.
    s_gridSnapFloater = floater;
    HWND frame = floater->CreateModeless(page);
    if (!frame) {
        // A frame that never came up leaves no window to end the object.
        if (s_gridSnapFloater == floater) {
            s_gridSnapFloater = nullptr;
            delete floater;
        }
        return;
    }
    ListFloaterPages(floater, true);
    RegisterNotification(OnFloaterNotice, floater, kFloaterNoticeA);
    RegisterNotification(OnFloaterNotice, floater, kFloaterNoticeB);
    ShowWindow(frame, SW_SHOW);
}

void CloseGridSnapFloater()
{
    // DestroyWindow sends the frame WM_DESTROY and WM_NCDESTROY before it returns, so EndFloater
    // has run by then.
    if (s_gridSnapFloater)
        DestroyWindow(s_gridSnapFloater->Window());
}

void RefreshGridSnapFloater()
{
    if (s_gridSnapFloater)
        ShowTabbedDialogPage(s_gridSnapFloater->PageWindow(s_gridSnapFloater->CurrentPage()), TRUE);
}
