/*
 * Collects the class descriptors whose defaults can be edited and runs a modal list over them. The
 * collection walks a fixed set of superclasses in the class directory, and the dialog puts the
 * result into a list box with each descriptor's pointer as the row's item data. The selection is
 * turned back into a descriptor through that pointer, which the list borrows and does not own.
 * Editing is left to the descriptor itself, so OK and Cancel both merely close the list.
 */
#include <app/prefs/ClassDefaults.h>

#include <app/Application.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/DllDir.h>
#include <orvane/controls/UIServices.h>

// Named: the app library compiles in batches with other files' private names.
namespace classdefaults {
namespace {

constexpr int kDefaultsModule = 3;
constexpr int kDefaultsDialog = 194;
constexpr int kDefaultsList = 1529;
constexpr int kEditButton = 1530;
constexpr DWORD kDefaultsHelp = 11080;
constexpr int kDefaultsHelpType = 1;
constexpr int kPublicOnly = 1;
// The order here is the order of the groups in the result of ClassesWithDefaults.
const ULONG kDefaultsSuperClasses[] = {0x9003, 0x9005, 0x9008, 0x900B, 0x900C, 0x900D};

// Returns null when no row is selected, which callers use both to disable the edit button and to
// ignore an edit.
ClassDesc* SelectedClass(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kDefaultsList);
    const LRESULT item = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (item == LB_ERR)
        return nullptr;
    return reinterpret_cast<ClassDesc*>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0));
}

void FillDefaultsList(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kDefaultsList);
    if (ClassDirectory* directory = GetSecondWord()) {
        for (ClassDesc* cd : ClassesWithDefaults(*directory)) {
            // A sorted list box may insert anywhere, so the pointer is attached at the returned
            // index, not at a running count. A negative result means the row was not added.
            const LRESULT item = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(cd->ClassName()));
            if (item >= 0)
                SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(cd));
        }
    }
    // No row is selected yet; the first LBN_SELCHANGE enables the button.
    EnableWindow(GetDlgItem(dialog, kEditButton), FALSE);
    CenterWindow(dialog, GetParent(dialog));
}

void EditSelected(HWND dialog)
{
    if (ClassDesc* cd = SelectedClass(dialog))
        cd->EditClassParams(dialog);
}

INT_PTR CALLBACK ClassDefaultsProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        FillDefaultsList(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kDefaultsList:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                EnableWindow(GetDlgItem(dialog, kEditButton), SelectedClass(dialog) != nullptr);
            else if (HIWORD(wParam) == LBN_DBLCLK)
                EditSelected(dialog);
            return TRUE;
        case kEditButton:
            EditSelected(dialog);
            return TRUE;
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
        }
    case WM_HELP:
        getHelpSys()->help(kDefaultsHelpType, kDefaultsHelp);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace
} // namespace classdefaults

std::vector<ClassDesc*> ClassesWithDefaults(ClassDirectory& directory)
{
    std::vector<ClassDesc*> classes;
    for (ULONG superClass : classdefaults::kDefaultsSuperClasses) {
        SubClassList* list = directory.GetClassList(superClass);
        if (!list)
            continue;
        // GetNext takes no index, so the list itself keeps the position of the walk. A second walk
        // of the same list inside this loop would disturb it. A negative index ends the walk.
        for (int i = list->GetFirst(classdefaults::kPublicOnly); i >= 0;
             i = list->GetNext(classdefaults::kPublicOnly)) {
            ClassDesc* cd = (*list)[i].CD();
            if (cd && cd->HasClassParams())
                classes.push_back(cd);
        }
    }
    return classes;
}

// Blocks until the list is closed; the button that closed it makes no difference, so the result is
// dropped.
void RunClassDefaultsDialog(HWND owner)
{
    ModalDialogBoxA(getResMgr()->getHInst(classdefaults::kDefaultsModule),
                    MAKEINTRESOURCEA(classdefaults::kDefaultsDialog), owner, classdefaults::ClassDefaultsProc, 0);
}
