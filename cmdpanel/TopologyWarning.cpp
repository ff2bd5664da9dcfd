#include <cmdpanel/TopologyWarning.h>

#include <services/AppShellServices.h>
#include <services/FileServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

namespace {

constexpr int kErrorIconX = 20;
constexpr int kErrorIconHalf = 16;

void GoOn(HWND dialog)
{
    if (IsDlgButtonChecked(dialog, kTopologyDontShow) == BST_CHECKED)
        SetTopoMessagePref(FALSE);
    EndDialog(dialog, TRUE);
}

void PaintErrorIcon(HWND dialog)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    RECT client;
    GetClientRect(dialog, &client);
    DrawIcon(dc, kErrorIconX, (client.bottom - client.top) / 2 - kErrorIconHalf, LoadIcon(nullptr, IDI_HAND));
    EndPaint(dialog, &paint);
}

INT_PTR CALLBACK TopologyWarningDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextA(dialog, kTopologyDependentName, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_PAINT:
        PaintErrorIcon(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kTopologyYes:
            GoOn(dialog);
            return TRUE;
        case kTopologyHoldYes:
            HoldSceneCommand();
            GoOn(dialog);
            return TRUE;
        case kTopologyNo:
            EndDialog(dialog, FALSE);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

BOOL ShowTopologyWarning(const char* dependentName)
{
    Interface* ip = GetCOREInterface();
    HWND owner = ip ? ip->GetMainWindow() : nullptr;
    const INT_PTR answer =
        ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTopologyWarningDialog), owner,
                        TopologyWarningDlgProc, reinterpret_cast<LPARAM>(dependentName ? dependentName : ""));
    // A dialog that could not open does not stop the change.
    return answer != 0 ? TRUE : FALSE;
}
