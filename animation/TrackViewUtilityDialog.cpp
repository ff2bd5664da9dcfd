// Track view utilities (command 670, dialog 212 of resource module 3): the
// installed utility classes are listed, the chosen one is made and joins
// the view, which hands it a host of its own.  The view never frees it.
#include <animation/intern/TrackViewWindow.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/controls/UIServices.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kUtilityDialog = 212;
constexpr int kUtilityList = 1573;
// The choice of the last run, offered first next time.
int s_lastUtility = 0;

// Passed by address from OpenTrackViewPlugin to the dialog procedure, so it must outlive the modal
// call. chosen is an index into classes and stays -1 until a row is confirmed.
struct UtilityChoice {
    std::vector<ClassEntry*> classes;
    int chosen = -1;
};

// Answers an empty vector when the core interface, its directory or the class list is null: the
// loop then starts at -1 and does not run. The pointers refer to the directory's own entries, not
// to copies.
std::vector<ClassEntry*> TrackViewUtilityClasses()
{
    std::vector<ClassEntry*> classes;
    Interface* core = GetCOREInterface();
    DllDir* dir = core ? core->GetDllDir() : nullptr;
    SubClassList* list = dir ? dir->ClassDir().GetClassList(TRACKVIEW_UTILITY_CLASS_ID) : nullptr;
    for (int i = list ? list->GetFirst(ACC_ALL) : -1; i >= 0; i = list->GetNext(ACC_ALL)) {
        if ((*list)[i].CD())
            classes.push_back(&(*list)[i]);
    }
    return classes;
}

INT_PTR CALLBACK UtilityDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* choice = reinterpret_cast<UtilityChoice*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        // Later messages do not carry this lParam, so the address is kept in the dialog; messages
        // that come before this one find null there.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        choice = reinterpret_cast<UtilityChoice*>(lParam);
        CenterWindow(dialog, GetParent(dialog));
        HWND list = GetDlgItem(dialog, kUtilityList);
        // Rows are added in the order of classes, because the row picked is later used as an index
        // into it.
        for (ClassEntry* entry : choice->classes)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->ClassName()));
        if (!choice->classes.empty()) {
            // The remembered row may lie past the end of this run's list: a remembered 4 with
            // three classes installed gives row 2.
            const int last = std::min(s_lastUtility, static_cast<int>(choice->classes.size()) - 1);
            SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(last), 0);
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == kUtilityList && HIWORD(wParam) == LBN_DBLCLK)) {
            // LB_GETCURSEL answers LB_ERR, which is -1, when no row is selected; OK then closes
            // the dialog with 0, as Cancel does.
            const int chosen = static_cast<int>(SendDlgItemMessageA(dialog, kUtilityList, LB_GETCURSEL, 0, 0));
            if (choice && chosen >= 0) {
                choice->chosen = chosen;
                s_lastUtility = chosen;
            }
            EndDialog(dialog, choice && choice->chosen >= 0 ? 1 : 0);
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

bool TrackViewUtilitiesInstalled()
{
    return !TrackViewUtilityClasses().empty();
}

void TVWindow::OpenTrackViewPlugin()
{
    UtilityChoice choice{TrackViewUtilityClasses()};
    const INT_PTR answer =
        ModalDialogBoxA(getResMgr()->getHInst(kTrackViewResourceModule), MAKEINTRESOURCEA(kUtilityDialog), m_window,
                        UtilityDialogProc, reinterpret_cast<LPARAM>(&choice));
    // An answer of 1 goes with a confirmed row; the range check guards the index used next.
    if (answer != 1 || choice.chosen < 0 || choice.chosen >= static_cast<int>(choice.classes.size()))
        return;
    ClassDesc* cd = choice.classes[static_cast<size_t>(choice.chosen)]->FullCD();
    auto* plugin = cd ? static_cast<TrackViewUtility*>(cd->Create(FALSE)) : nullptr;
    if (plugin)
        AddPlugin(plugin);
}
