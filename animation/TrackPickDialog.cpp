// Pick one or several tracks of the scene (dialog 149 of resource module
// 3): an embedded track view in the place of control 1160, the caller's
// filter refusing rows it does not take.
#include <modal/CallbackBoundary.h>
#include <animation/intern/AnimationServicesImpl.h>
#include <animation/intern/TrackPick.h>
#include <animation/intern/TrackViewWindow.h>

#include <scene/Scene.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/Drawing.h>
#include <orvane/controls/UIServices.h>
#include <orvane/services/TrackView.h>

#include <memory>

namespace {

// Lets the user choose tracks in an embedded track view and answers 1 when OK closes the dialog
// with at least one row selected, otherwise 0. One TrackPick on the caller's stack carries the
// filter, the options and the result pointers through the run: it travels as the dialog's lParam,
// is stored in DWLP_USER, and is read from there by the dialog procedure and by the procedure put
// on the place control. The picks have to be read before the dialog ends, because the view is
// released in WM_DESTROY.
constexpr int kTrackPickDialog = 149;
constexpr int kTrackPickPlace = 1160;
// The label pane's double click on a chosen row, to the view's holder.
constexpr UINT kPickedByDoubleClick = 36546;
// A view tells its holder its buttons changed.
constexpr UINT kViewButtonsChanged = 0x3401;

// Rows the caller's filter refuses are drawn apart and cannot be chosen.
class PickFilter : public TrackViewFilter {
  public:
    // A null accept function means no restriction: every row is drawn normally and may be chosen.
    explicit PickFilter(TrackPickFilter accept) : m_accept(accept) {}
    BOOL TextColor(Animatable* anim, Animatable*, int) override { return m_accept && !m_accept(anim); }
    // The exact opposite of TextColor, so a row drawn apart is a row that cannot be chosen. Keep
    // the two in step.
    BOOL SelectTrack(Animatable* anim, Animatable*, int) override { return !m_accept || m_accept(anim); }

  private:
    TrackPickFilter m_accept;
};

// Multiple picks: the view's filter shows animated tracks only, and
// visibility tracks.
constexpr DWORD kPickAnimatedOnly = 0x1;
// The two options are separate bits: 3 turns on both filters, 0 neither. InitTrackPick looks at
// them for multiple picks only.
constexpr DWORD kPickVisibilityTracks = 0x2;
constexpr int kTrackPickHelp = 11050;

// State of one dialog run. The filter, the title and the result pointers are borrowed from the
// caller; only the view is owned. With both result pointers null the run still answers whether
// something was selected.
struct TrackPick {
    TrackViewFilter* filter;
    const char* title;
    bool multiple;
    DWORD options;
    std::unique_ptr<ITrackView> view;
    // Stays null until the place control has been given PlaceProc, so WM_DESTROY can tell whether
    // there is a procedure to put back.
    WNDPROC placeProc = nullptr;
    FPTrackPick* single = nullptr;
    std::vector<FPTrackPick>* several = nullptr;
};

// The place holder passes the view's commands and the double click on.
LRESULT CALLBACK PlaceProc(HWND place, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND dialog = GetParent(place);
    auto* pick = reinterpret_cast<TrackPick*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == kPickedByDoubleClick) {
        // Posted, not sent, so OK runs from the message loop after the view has finished handling
        // its double click.
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        return 0;
    }
    if (message == WM_COMMAND || message == kViewButtonsChanged)
        return SendMessageA(dialog, message, wParam, lParam);
    // Whatever is not passed to the dialog goes to the control's former procedure, or to the
    // default one while none is saved.
    return pick && pick->placeProc ? CallWindowProcA(pick->placeProc, place, message, wParam, lParam)
                                   : DefWindowProcA(place, message, wParam, lParam);
}

void InitTrackPick(HWND dialog, TrackPick* pick)
{
    // Stored first, since PlaceProc and later dialog messages find the pick only through
    // DWLP_USER.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(pick));
    CenterWindow(dialog, GetParent(dialog));
    if (pick->title && *pick->title)
        SetWindowTextA(dialog, pick->title);
    HWND place = GetDlgItem(dialog, kTrackPickPlace);
    pick->view.reset(CreateEmbeddedTrackViewHandle(GetScene(), place, 0, 0, -2));
    // Without a view the dialog stays open with its place control unchanged, and OK then answers
    // 0.
    if (!pick->view)
        return;
    RECT rc;
    GetClientRect(place, &rc);
    pick->view->MoveWindow(0, 0, rc.right, rc.bottom);
    pick->view->SetNoLabelEdge(TRUE);
    pick->view->SetFilterBits(TVF_CONTROLLER_TYPES, 0, TRUE);
    pick->view->SetSelectFilter(pick->filter);
    if (!pick->multiple)
        pick->view->SetMultiSelect(FALSE);
    if (pick->multiple && (pick->options & kPickAnimatedOnly))
        pick->view->SetFilterBits(TVF_ANIMATED_TRACKS, 0, TRUE);
    if (pick->multiple && (pick->options & kPickVisibilityTracks))
        pick->view->SetFilterBits(TVF_VISIBILITY_TRACKS, 0, TRUE);
    // The former procedure is kept for two uses: PlaceProc forwards messages to it, and WM_DESTROY
    // restores it.
    pick->placeProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(place, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<PlaceProc>)));
}

// OK: the selected tracks go to the caller; 1 when there was one.
int TakeTrackPicks(TrackPick& pick)
{
    const int n = pick.view ? pick.view->NumSelTracks() : 0;
    // Emptied even when nothing is selected, so entries from an earlier run do not survive OK.
    // Cancel never gets here and leaves the vector as it was.
    if (pick.several)
        pick.several->clear();
    for (int i = 0; i < n; ++i) {
        // The caller wants only the answer, so no track is read.
        if (!pick.single && !pick.several)
            break;
        Animatable *anim = nullptr, *client = nullptr;
        int subNum = 0;
        pick.view->GetSelectedTrack(i, anim, client, subNum);
        const FPTrackPick entry{anim, client, subNum};
        if (pick.single) {
            *pick.single = entry;
            // A single pick takes the first selected track and ignores the rest.
            break;
        }
        pick.several->push_back(entry);
    }
    // A yes or no, not a count: three selected tracks also give 1, the one value RunTrackPick
    // takes as success.
    return n > 0 ? 1 : 0;
}

INT_PTR CALLBACK TrackPickProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that arrive before WM_INITDIALOG has stored the pick, hence the checks
    // below.
    auto* pick = reinterpret_cast<TrackPick*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        // The pick comes from lParam here, as DWLP_USER is not set yet.
        InitTrackPick(dialog, reinterpret_cast<TrackPick*>(lParam));
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog, &ps);
        RECT frame;
        GetWindowRect(GetDlgItem(dialog, kTrackPickPlace), &frame);
        // Screen to dialog coordinates; the rectangle is converted as two points.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&frame), 2);
        // Grown by 2 pixels so the edge lies around the control: a span of 10 to 110 becomes 8 to
        // 112.
        InflateRect(&frame, 2, 2);
        WhiteRect3D(dc, frame, 1);
        EndPaint(dialog, &ps);
        return TRUE;
    }
    case WM_HELP:
        getHelpSys()->help(HELP_TYPE_CONTEXT, kTrackPickHelp);
        return TRUE;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam itself, so they are masked off before
        // comparing. Other system commands keep their default handling.
        if ((wParam & 0xFFF0) != SC_CONTEXTHELP)
            return FALSE;
        getHelpSys()->help(HELP_TYPE_CONTEXT, kTrackPickHelp);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // The argument is evaluated first, so the picks are taken while the view still exists.
            EndDialog(dialog, pick ? TakeTrackPicks(*pick) : 0);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        // WM_DESTROY reaches the dialog before its child windows are destroyed, so the view goes
        // while its place control still exists.
        if (pick)
            pick->view.reset();
        if (pick && pick->placeProc)
            SetWindowLongPtrA(GetDlgItem(dialog, kTrackPickPlace), GWLP_WNDPROC,
                              reinterpret_cast<LONG_PTR>(pick->placeProc));
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

namespace {

int RunTrackPick(HWND parent, TrackPick& pick)
{
    const INT_PTR answer =
        ModalDialogBoxA(getResMgr()->getHInst(kTrackViewResourceModule), MAKEINTRESOURCEA(kTrackPickDialog), parent,
                        TrackPickProc, reinterpret_cast<LPARAM>(&pick));
    // The view went with the dialog: no view has the track view's keys
    // until one is activated again.
    DeactivateTrackViewKeys(nullptr);
    SetLastActiveTrackView(nullptr);
    // Any result other than 1, a failed dialog included, becomes 0.
    return answer == 1 ? 1 : 0;
}

} // namespace

// The track is written to picked only when OK finds a selection; otherwise it keeps its old value.
// A null picked is allowed.
int RunTrackPickDialog(HWND parent, TrackViewFilter* filter, const char* title, FPTrackPick* picked)
{
    TrackPick pick{filter, title, false, 0, nullptr};
    pick.single = picked;
    return RunTrackPick(parent, pick);
}

int RunTrackPickMultiDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD options,
                            std::vector<FPTrackPick>* picked)
{
    TrackPick pick{filter, title, true, options, nullptr};
    pick.several = picked;
    return RunTrackPick(parent, pick);
}

int AnimationServicesImpl::ShowTrackPickDialog(HWND parent, TrackPickFilter filter, const char* title)
{
    // The filter may live on the stack because the dialog is modal and has ended before this
    // function returns.
    PickFilter accept(filter);
    return RunTrackPickDialog(parent, &accept, title, nullptr);
}

int AnimationServicesImpl::ShowTrackViewPickDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD)
{
    return RunTrackPickDialog(parent, filter, title, nullptr);
}

// Passes no vector, so the caller learns only whether tracks were selected, not which ones.
int AnimationServicesImpl::ShowTrackPickMultiDialog(HWND parent, TrackViewFilter* filter, const char* title,
                                                    DWORD options)
{
    return RunTrackPickMultiDialog(parent, filter, title, options, nullptr);
}
