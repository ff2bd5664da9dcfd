// Delete Track View (dialog 211 of resource module 3): lists the closed
// saved track views; OK or a double click deletes the chosen ones.
#include <animation/intern/AnimationServicesImpl.h>
#include <animation/intern/TrackViewLayout.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/UIServices.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kDeleteDialog = 211;
constexpr int kDeleteList = 1572;

// Deletes the chosen records, the highest table index first.
void DeleteChosen(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kDeleteList);
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    std::vector<int> chosen;
    for (int i = 0; i < count; ++i) {
        // LB_GETSEL gives a positive value for a selected item, 0 for an unselected one and the
        // negative LB_ERR on failure, so only selected items pass.
        if (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
            chosen.push_back(static_cast<int>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    }
    // Sorting through reverse iterators gives descending order: with records 2 and 5 chosen, the
    // calls below get 4 and then 1. Should a deletion close the gap in the table, the indices
    // still to come stay right.
    std::sort(chosen.rbegin(), chosen.rend());
    for (int index : chosen)
        DeleteSavedTrackView(index - 1);
}

INT_PTR CALLBACK DeleteDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        CenterWindow(dialog, reinterpret_cast<HWND>(lParam));
        HWND list = GetDlgItem(dialog, kDeleteList);
        // Entry 0 is not offered. The loop counts from 1, while DeleteSavedTrackView is given the
        // index less one.
        for (int i = 1; i < GetTrackViewLayoutCount(); ++i) {
            const TrackViewLayout* record = GetTrackViewLayoutAt(i);
            if (record->isOpen)
                continue;
            const LRESULT item = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(record->name.data()));
            // The table index travels with the item, because skipped open records make list
            // positions differ from table indices.
            SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(item), i);
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == kDeleteList && HIWORD(wParam) == LBN_DBLCLK)) {
            DeleteChosen(dialog);
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

void AnimationServicesImpl::ShowDeleteTrackViewDialog(HWND owner)
{
    // The owner goes in twice: as the dialog's parent and as the lParam on which WM_INITDIALOG
    // centres the dialog.
    ModalDialogBoxA(getResMgr()->getHInst(kTrackViewResourceModule), MAKEINTRESOURCEA(kDeleteDialog), owner,
                    DeleteDialogProc, reinterpret_cast<LPARAM>(owner));
}
