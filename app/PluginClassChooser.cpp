/*
 * Lets the user pick one class of a superclass from a modal list box. RunPluginClassChooser
 * gathers the candidates through ChooserClasses and hands them to the dialog procedure by pointer;
 * each list row then carries its position in that collection as item data. The dialog ends with
 * such a position or a negative value, and the caller turns it back into a class pointer, so the
 * collection must not change while the dialog is open.
 */
#include <app/PluginClassChooser.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/DllDir.h>

#include <vector>

namespace {

constexpr int kChooserResourceModule = 3;
constexpr int kChooserDialog = 195;
constexpr int kChooserList = 1531;
constexpr DWORD kChooserHelpId = 11090;
// Public classes only.
constexpr int kPublicClassesMask = 1;
// What the dialog answers when no class was chosen.
constexpr INT_PTR kChoseNothing = -1;

struct ChooserState {
    const char* title = "";
    std::vector<ClassDesc*> classes;
};

void CentreOnParent(HWND dialog)
{
    HWND parent = GetParent(dialog);
    RECT outer, inner;
    if (!parent || !GetWindowRect(parent, &outer) || !GetWindowRect(dialog, &inner))
        return;
    const int width = inner.right - inner.left;
    const int height = inner.bottom - inner.top;
    // A parent spanning 100 to 900 and a dialog 300 wide give a left edge of 100 + (800 - 300) / 2
    // = 350.
    SetWindowPos(dialog, nullptr, outer.left + (outer.right - outer.left - width) / 2,
                 outer.top + (outer.bottom - outer.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void FillChooser(HWND dialog, const ChooserState& state)
{
    HWND list = GetDlgItem(dialog, kChooserList);
    for (size_t i = 0; i < state.classes.size(); ++i) {
        const LRESULT item =
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(state.classes[i]->ClassName()));
        // The row returned by LB_ADDSTRING can differ from i when the list box sorts, so the
        // position in the collection is stored with the row. A negative result means the string
        // was not added.
        if (item >= 0)
            SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(i));
    }
    SetWindowTextA(dialog, state.title ? state.title : "");
    CentreOnParent(dialog);
}

// The chosen position in the collection, or -1.
INT_PTR ChosenPosition(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kChooserList);
    const LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR)
        return kChoseNothing;
    return static_cast<INT_PTR>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
}

INT_PTR CALLBACK ChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        FillChooser(dialog, *reinterpret_cast<ChooserState*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == kChooserList && HIWORD(wParam) == LBN_DBLCLK)) {
            EndDialog(dialog, ChosenPosition(dialog));
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, kChoseNothing);
            return TRUE;
        }
        return FALSE;
    case WM_HELP:
        WinHelpA(dialog, nullptr, HELP_CONTEXT, kChooserHelpId);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

std::vector<ClassDesc*> ChooserClasses(ClassDirectory& directory, ULONG superClass, PluginClassFilter* filter)
{
    std::vector<ClassDesc*> classes;
    SubClassList* list = directory.GetClassList(superClass);
    if (!list)
        return classes;
    // The list object holds the position of the walk, since GetNext gets only the mask; a negative
    // index ends it.
    for (int i = list->GetFirst(kPublicClassesMask); i >= 0; i = list->GetNext(kPublicClassesMask)) {
        ClassDesc* cd = (*list)[i].CD();
        // Only the low byte of the filter's answer counts: 0x100 would leave the class out.
        if (cd && (!filter || static_cast<BYTE>(filter->ListClass(cd))))
            classes.push_back(cd);
    }
    return classes;
}

ClassDesc* RunPluginClassChooser(ClassDirectory& directory, HWND owner, const char* title, ULONG superClass,
                                 PluginClassFilter* filter)
{
    ChooserState state;
    state.title = title;
    state.classes = ChooserClasses(directory, superClass, filter);
    const INT_PTR chosen =
        ModalDialogBoxA(getResMgr()->getHInst(kChooserResourceModule), MAKEINTRESOURCEA(kChooserDialog), owner,
                        ChooserProc, reinterpret_cast<LPARAM>(&state));
    // Covers kChoseNothing as well as any position outside the collection.
    if (chosen < 0 || static_cast<size_t>(chosen) >= state.classes.size())
        return nullptr;
    return state.classes[static_cast<size_t>(chosen)];
}
