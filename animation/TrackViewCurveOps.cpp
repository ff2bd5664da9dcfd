// What the selected controllers do outside their keys (dialog 106 of
// resource module 3), and the ease and multiplier curves they share.
#include <animation/intern/TrackViewImages.h>
#include <animation/intern/TrackViewWindow.h>

#include <scene/SceneServices.h>
#include <services/ModeServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/UIServices.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int kOutOfRangeDialog = 106;
constexpr DWORD kOutOfRangeHelp = 11000;
constexpr int kOutOfRangeTitles[3] = {30187, 30188, 30189};
constexpr int kOutOfRangeRedraw = 2;
constexpr int kOrtTypes = 7;
// Per type 1 to 7: its side buttons, its picture and the picture's image.
constexpr int kSideBeforeButtons[kOrtTypes] = {1084, 1086, 1088, 1090, 1092, 1096, 1094};
constexpr int kSideAfterButtons[kOrtTypes] = {1085, 1087, 1089, 1091, 1093, 1097, 1095};
constexpr int kOrtPictures[kOrtTypes] = {1015, 1016, 1017, 1011, 1012, 1014, 1013};
constexpr int kOrtPictureImages[kOrtTypes] = {0, 1, 6, 2, 3, 4, 5};
constexpr int kIdentityLabel = 1135;
// Types count from 1 and the tables from 0, hence the subtraction.
constexpr int kIdentityIndex = ORT_IDENTITY - 1;
// The undo names are the program's own words, not resource texts.
constexpr const char* kApplyEaseName = "Apply Ease Curve";
constexpr const char* kApplyMultName = "Apply Multiplier Curve";
constexpr const char* kDeleteCurvesName = "Delete Ease/Multiplier Curve";

// Null when the row has no animatable or when that is no controller. Callers test for it before
// they use the result.
Control* RowControl(const TrackItem& row)
{
    return row.anim ? static_cast<Control*>(row.anim->GetInterface(I_CONTROL)) : nullptr;
}

// What a row's track is to the dialog: an ease curve or a multiplier
// curve of its client's lists, else a plain controller.
int CurveKindOfRow(const TrackItem& row)
{
    if (!row.client || row.subNum < 0 || row.IsNoteTrack())
        return kOutOfRangePlain;
    auto* client = static_cast<Control*>(row.client->GetInterface(I_CONTROL));
    if (!client)
        return kOutOfRangePlain;
    // A client numbers its ease curves first and its multiplier curves after them. With two ease
    // curves and three multiplier curves, subNum 0 and 1 are ease, 2 to 4 multiplier, and from 5
    // on a plain controller. A client without an ease list counts zero, so its multiplier curves
    // start at 0.
    const int eases = row.client->GetInterface(I_EASE_LIST) ? client->NumEaseCurves() : 0;
    if (row.subNum < eases)
        return kOutOfRangeEase;
    if (row.client->GetInterface(I_MULT_LIST) && row.subNum - eases < client->NumMultCurves())
        return kOutOfRangeMult;
    return kOutOfRangePlain;
}

// Every selected row's controller, in list order; empty when a selected
// row is no keyable controller.
std::vector<int> SelectedKeyableRows(TrackList& list)
{
    std::vector<int> rows;
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (!row.IsSelected())
            continue;
        // One unsuitable row empties the whole result, and the callers then refuse the command for
        // the entire selection.
        Control* control = RowControl(row);
        if (!control || !control->IsKeyable())
            return {};
        rows.push_back(i);
    }
    return rows;
}

struct OutOfRangeDialogState {
    TVWindow* view;
    // The state owns these icons. ImageList_GetIcon makes a new one at each call, and a button
    // given one through BM_SETIMAGE does not destroy it.
    std::vector<HICON> icons;
};

void SetButtonIcon(HWND dialog, int id, HIMAGELIST images, int index, OutOfRangeDialogState& state)
{
    // Without an image list, or without the image, the button stays as the dialog resource made
    // it.
    HICON icon = images ? ImageList_GetIcon(images, index, ILD_NORMAL) : nullptr;
    if (!icon)
        return;
    state.icons.push_back(icon);
    SendDlgItemMessageA(dialog, id, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

// The first pressed button of a side in type order, as its type; 0 when
// none is pressed.
int PressedType(HWND dialog, const int (&buttons)[kOrtTypes])
{
    for (int i = 0; i < kOrtTypes; ++i) {
        if (IsDlgButtonChecked(dialog, buttons[i]) == BST_CHECKED)
            return i + 1;
    }
    return 0;
}

void PressOnly(HWND dialog, const int (&buttons)[kOrtTypes], int type)
{
    // A type outside 1 to 7 matches no button and releases the whole row. That is how a -1 for
    // mixed types is shown.
    for (int i = 0; i < kOrtTypes; ++i)
        CheckDlgButton(dialog, buttons[i], i + 1 == type ? BST_CHECKED : BST_UNCHECKED);
}

void InitOutOfRangeDialog(HWND dialog, OutOfRangeDialogState& state)
{
    TVWindow* view = state.view;
    SetWindowContextHelpId(dialog, kOutOfRangeHelp);
    HIMAGELIST sides = GetTrackViewOutOfRangeButtons();
    HIMAGELIST pictures = GetTrackViewOutOfRangeImages();
    for (int i = 0; i < kOrtTypes; ++i) {
        SetButtonIcon(dialog, kSideBeforeButtons[i], sides, 0, state);
        SetButtonIcon(dialog, kSideAfterButtons[i], sides, 1, state);
        SetButtonIcon(dialog, kOrtPictures[i], pictures, kOrtPictureImages[i], state);
    }
    PressOnly(dialog, kSideBeforeButtons, view->GetSelectionOutOfRangeType(ORT_BEFORE));
    PressOnly(dialog, kSideAfterButtons, view->GetSelectionOutOfRangeType(ORT_AFTER));
    // The identity type makes sense only for ease curves, where a value is itself a time, so its
    // buttons, picture and label are hidden for the other kinds.
    if (view->outOfRangeKind != kOutOfRangeEase) {
        for (int id : {kOrtPictures[kIdentityIndex], kSideBeforeButtons[kIdentityIndex],
                       kSideAfterButtons[kIdentityIndex], kIdentityLabel})
            ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
    }
    // The kind is the index into the titles and so must be 0 to 2.
    SetWindowTextA(dialog, getResMgr()->getString(kOutOfRangeTitles[view->outOfRangeKind], kTrackViewResourceModule));
    CenterWindow(dialog, GetParent(dialog));
}

bool OnOutOfRangeButton(HWND dialog, int id, const OutOfRangeDialogState& state)
{
    for (int i = 0; i < kOrtTypes; ++i) {
        if (id == kSideBeforeButtons[i]) {
            PressOnly(dialog, kSideBeforeButtons, i + 1);
            return true;
        }
        if (id == kSideAfterButtons[i]) {
            PressOnly(dialog, kSideAfterButtons, i + 1);
            return true;
        }
        // A picture stands for both sides: clicking it presses its type before and after the range
        // at once. The identity picture is ignored when its button is disabled or the kind is not
        // ease, though the id still counts as handled.
        if (id == kOrtPictures[i]) {
            if (i == kIdentityIndex && !IsWindowEnabled(GetDlgItem(dialog, kSideBeforeButtons[kIdentityIndex])))
                return true;
            if (i == kIdentityIndex && state.view->outOfRangeKind != kOutOfRangeEase)
                return true;
            PressOnly(dialog, kSideBeforeButtons, i + 1);
            PressOnly(dialog, kSideAfterButtons, i + 1);
            return true;
        }
    }
    return false;
}

INT_PTR CALLBACK OutOfRangeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer. Windows sends some messages before that
    // one, which is why the button branch tests it.
    auto* state = reinterpret_cast<OutOfRangeDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        InitOutOfRangeDialog(dialog, *reinterpret_cast<OutOfRangeDialogState*>(lParam));
        return TRUE;
    case WM_HELP:
        getHelpSys()->help(HELP_TYPE_CONTEXT, kOutOfRangeHelp);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDOK) {
            // A side with no pressed button gives 0 and is left alone. Selected tracks with
            // differing types therefore keep them unless the user picks one for that side.
            if (const int type = PressedType(dialog, kSideBeforeButtons))
                state->view->SetSelectionOutOfRangeType(type, ORT_BEFORE);
            if (const int type = PressedType(dialog, kSideAfterButtons))
                state->view->SetSelectionOutOfRangeType(type, ORT_AFTER);
            RedrawViews(CmdGetTime(), kOutOfRangeRedraw);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return state && HIWORD(wParam) == BN_CLICKED && OnOutOfRangeButton(dialog, id, *state) ? TRUE : FALSE;
    }
    default:
        return FALSE;
    }
}

} // namespace

bool TVWindow::CanSetOutOfRange(int kind)
{
    TrackList& list = GetTrackList();
    bool any = false;
    // One row of the wanted kind is enough, but every selected row must be a keyable controller,
    // or there are no rows to look at.
    for (int i : SelectedKeyableRows(list))
        any = any || CurveKindOfRow(list.GetTrackItem(i)) == kind;
    return any;
}

bool TVWindow::CanApplyEaseOrMultCurve()
{
    TrackList& list = GetTrackList();
    const std::vector<int> rows = SelectedKeyableRows(list);
    for (int i : rows) {
        if (!RowControl(list.GetTrackItem(i))->CanApplyEaseMultCurves())
            return false;
    }
    // An empty selection, or one with an unsuitable row, passes the loop above without a test, so
    // it must be refused here.
    return !rows.empty();
}

bool TVWindow::CanDeleteEaseOrMultCurves()
{
    TrackList& list = GetTrackList();
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (row.IsSelected() && row.client &&
            (row.client->GetInterface(I_EASE_LIST) || row.client->GetInterface(I_MULT_LIST)))
            return true;
    }
    return false;
}

// Acts outside any hold: the dialog's types are set as they are chosen.
void TVWindow::ShowOutOfRangeTypesDialog(int kind)
{
    // Must be set before the dialog opens: the title, the hidden identity buttons and both the
    // reading and the setting of types depend on it.
    outOfRangeKind = kind;
    // The state can live on the stack because the modal call returns only once the dialog has
    // closed. The icons are destroyed after that, since the buttons draw with them until then.
    OutOfRangeDialogState state{this, {}};
    SetAllUIEnabled(FALSE);
    ModalDialogBoxA(getResMgr()->getHInst(kTrackViewResourceModule), MAKEINTRESOURCEA(kOutOfRangeDialog), m_window,
                    OutOfRangeDialogProc, reinterpret_cast<LPARAM>(&state));
    SetAllUIEnabled(TRUE);
    for (HICON icon : state.icons)
        DestroyIcon(icon);
}

int TVWindow::GetSelectionOutOfRangeType(int side)
{
    TrackList& list = GetTrackList();
    // -1 stands for "none found yet" and is also the answer for differing types: 2 and 2 give 2,
    // while 2 and 3 give -1. Rows of another kind than the dialog's are passed over.
    int common = -1;
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        Control* control = RowControl(row);
        if (!row.IsSelected() || !control || CurveKindOfRow(row) != outOfRangeKind)
            continue;
        const int type = control->GetORT(side);
        if (common != -1 && common != type)
            return -1;
        common = type;
    }
    return common;
}

void TVWindow::SetSelectionOutOfRangeType(int type, int side)
{
    TrackList& list = GetTrackList();
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        Control* control = RowControl(row);
        // The same three conditions as in GetSelectionOutOfRangeType, so the dialog changes
        // exactly the rows whose types it showed.
        if (row.IsSelected() && control && CurveKindOfRow(row) == outOfRangeKind)
            control->SetORT(type, side);
    }
    if (editMode == kEditCurvesMode) {
        InvalidateLabelPanes();
        InvalidateKeyPanes();
    }
}

// One new curve shared by every selected keyable controller.
void TVWindow::ApplyEaseOrMultCurve(bool multiplier)
{
    TrackList& list = GetTrackList();
    // Pointers are kept, not row numbers, because the list is rebuilt further down and the rows
    // shift once the new curves appear in it. Selected rows that are no keyable controller are
    // left out.
    std::vector<Control*> controls;
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        Control* control = RowControl(row);
        if (row.IsSelected() && control && control->IsKeyable())
            controls.push_back(control);
    }
    if (controls.empty())
        return;
    theHold.Begin();
    Control* curve = NewDefaultFloatController();
    const TimeValue start = GetAnimStart(), end = GetAnimEnd();
    // Animate mode is turned on so that setting values at given times makes keys, and turned off
    // again only if it was off before.
    const bool wasAnimating = Animating() != FALSE;
    if (multiplier) {
        // A factor of 1.0 everywhere changes nothing yet; the keys at both ends of the range give
        // the user something to edit.
        float one = 1.0f;
        curve->SetValue(0, &one, 1, 1);
        AnimateOn();
        curve->SetValue(start, &one, 1, 1);
        curve->SetValue(end, &one, 1, 1);
    } else {
        // An identity over the animation range: each key's value is its
        // own time in ticks, and the same beyond the ends.
        curve->SetORT(ORT_IDENTITY, ORT_BEFORE);
        curve->SetORT(ORT_IDENTITY, ORT_AFTER);
        // For a range from 0 to 16000 the keys stand at 0, 8000 and 16000, each with its own time
        // as value, so the eased track plays as it did before.
        const float middle = (static_cast<float>(start) + static_cast<float>(end)) * 0.5f;
        AnimateOn();
        for (float t : {static_cast<float>(start), middle, static_cast<float>(end)}) {
            float value = t;
            curve->SetValue(static_cast<TimeValue>(t), &value, 1, 1);
        }
    }
    if (!wasAnimating)
        AnimateOff();
    for (Control* control : controls) {
        if (multiplier)
            control->AppendMultCurve(curve);
        else
            control->AppendEaseCurve(curve);
    }
    theHold.Accept(multiplier ? kApplyMultName : kApplyEaseName);
    list.RebuildTrackList();
    list.DeselectAllTracks();
    // The rows are new after the rebuild, so the controllers that got the curve are found again by
    // pointer and selected.
    for (int i = 0; i < list.Count(); ++i) {
        Control* control = RowControl(list.GetTrackItem(i));
        for (Control* applied : controls) {
            if (control == applied && list.GetTrackItem(i).anim == applied)
                list.SelectTrackRow(i);
        }
    }
    UpdateTrackViewButtons();
    RepaintTrackView();
}

void TVWindow::DeleteEaseOrMultCurves()
{
    TrackList& list = GetTrackList();
    std::vector<std::pair<Animatable*, int>> pairs;
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        // Client and number are copied out first, as the rows do not survive the deletions. A note
        // track's number is no place in the curve lists, so note tracks are left out.
        if (row.IsSelected() && row.client && !row.IsNoteTrack())
            pairs.emplace_back(row.client, row.subNum);
    }
    // The later curves of a client first, so a deletion does not move the
    // ones still to go.
    std::sort(pairs.begin(), pairs.end(),
              [](const std::pair<Animatable*, int>& x, const std::pair<Animatable*, int>& y) {
                  // With curves 0 and 2 chosen, 2 goes first and 0 after it; the other way round,
                  // 2 would have become 1. std::less is used because a plain < between unrelated
                  // pointers has no guaranteed order.
                  return x.first != y.first ? std::less<Animatable*>()(x.first, y.first) : x.second > y.second;
              });
    if (pairs.empty())
        return;
    theHold.Begin();
    for (const auto& pair : pairs) {
        auto* client = static_cast<Control*>(pair.first->GetInterface(I_CONTROL));
        if (!client)
            continue;
        // Turns the track's number into a place in one of the two lists: with two ease curves,
        // number 3 is multiplier curve 1. The subtraction needs the full count of ease curves,
        // which holds because higher numbers go first and a client's multiplier curves are deleted
        // before its ease curves.
        int n = pair.second;
        if (pair.first->GetInterface(I_EASE_LIST)) {
            if (n >= 0 && n < client->NumEaseCurves()) {
                client->DeleteEaseCurve(n);
                continue;
            }
            n -= client->NumEaseCurves();
        }
        if (pair.first->GetInterface(I_MULT_LIST) && n >= 0 && n < client->NumMultCurves())
            client->DeleteMultCurve(n);
    }
    theHold.Accept(kDeleteCurvesName);
    list.RebuildTrackList();
    RepaintTrackView();
}
