// The render box dialog.
#include <render/RenderRegions.h>

#include <modal/ModalQuestion.h>

#include <lexari/ResourceManager.h>

#include <commctrl.h>

#include <cstdio>

namespace {

constexpr int kDialogsModule = 1;
constexpr int kRenderBoxTemplate = 1048;
constexpr int kWidthEdit = 1431;
constexpr int kWidthSpin = 1432;
constexpr int kHeightEdit = 1433;
constexpr int kHeightSpin = 1434;
constexpr int kAspectText = 1435;
constexpr int kLockCheck = 1437;
constexpr int kMinSide = 1;
constexpr int kMaxSide = 65535;

// What one open dialog works on.
struct BoxDialogState {
    RenderBoxValues* box = nullptr;
    // Set while the dialog writes a field itself, so the change it causes
    // does not answer back.
    bool updating = false;
};

// Rounds to the nearest whole side and holds it between 1 and 65535, so 66.67 gives 67 and 0 gives
// 1.
int RoundSide(float value)
{
    const int side = static_cast<int>(value + 0.5f);
    return side < kMinSide ? kMinSide : (side > kMaxSide ? kMaxSide : side);
}

// 0 means that the field is empty or holds no number. The limit is tested while the value is still
// unsigned, so a huge entry becomes 65535 and not a negative int.
int ReadSide(HWND dialog, int edit)
{
    BOOL ok = FALSE;
    const UINT value = GetDlgItemInt(dialog, edit, &ok, FALSE);
    if (!ok)
        return 0;
    return static_cast<int>(value > static_cast<UINT>(kMaxSide) ? kMaxSide : value);
}

// SetDlgItemInt sends EN_CHANGE before it returns, so the flag covers exactly that notification.
// Without it the fields would answer each other: with aspect 1.5 a typed width of 100 sets the
// height to 67, which would turn the width into 101.
void WriteSide(HWND dialog, BoxDialogState* state, int edit, int value)
{
    state->updating = true;
    SetDlgItemInt(dialog, edit, static_cast<UINT>(value), FALSE);
    state->updating = false;
}

void InitBoxDialog(HWND dialog, BoxDialogState* state)
{
    const RenderBoxValues& box = *state->box;
    // The 32-bit range message is needed because the older UDM_SETRANGE goes no further than
    // 32767.
    for (int spin : {kWidthSpin, kHeightSpin})
        SendDlgItemMessageA(dialog, spin, UDM_SETRANGE32, kMinSide, kMaxSide);
    WriteSide(dialog, state, kWidthEdit, box.width);
    WriteSide(dialog, state, kHeightEdit, box.height);
    char aspect[32];
    std::snprintf(aspect, sizeof(aspect), "%.4f", static_cast<double>(box.aspect));
    SetDlgItemTextA(dialog, kAspectText, aspect);
    CheckDlgButton(dialog, kLockCheck, box.aspectLock ? BST_CHECKED : BST_UNCHECKED);
}

bool Locked(HWND dialog)
{
    return IsDlgButtonChecked(dialog, kLockCheck) == BST_CHECKED;
}

void OnCommand(HWND dialog, BoxDialogState* state, int id, int code)
{
    // Width changes divide by the aspect, so one of zero or below is replaced by 1.
    const float aspect = state->box->aspect > 0.0f ? state->box->aspect : 1.0f;
    switch (id) {
    case kWidthEdit:
        // A field that is empty in the middle of typing reads as 0 and leaves the other side
        // alone.
        if (code == EN_CHANGE && !state->updating && Locked(dialog) && ReadSide(dialog, kWidthEdit) > 0)
            WriteSide(dialog, state, kHeightEdit, RoundSide(ReadSide(dialog, kWidthEdit) / aspect));
        break;
    case kHeightEdit:
        if (code == EN_CHANGE && !state->updating && Locked(dialog) && ReadSide(dialog, kHeightEdit) > 0)
            WriteSide(dialog, state, kWidthEdit, RoundSide(ReadSide(dialog, kHeightEdit) * aspect));
        break;
    case kLockCheck:
        // The height leads when the lock is turned on: 480 with aspect 1.5 sets the width to 720.
        if (Locked(dialog))
            WriteSide(dialog, state, kWidthEdit, RoundSide(ReadSide(dialog, kHeightEdit) * aspect));
        break;
    case IDOK:
        // The caller's box is written only on OK. RoundSide lifts the 0 of an empty field to 1.
        state->box->width = RoundSide(static_cast<float>(ReadSide(dialog, kWidthEdit)));
        state->box->height = RoundSide(static_cast<float>(ReadSide(dialog, kHeightEdit)));
        state->box->aspectLock = Locked(dialog) ? 1 : 0;
        EndDialog(dialog, IDOK);
        break;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        break;
    default:
        break;
    }
}

} // namespace

INT_PTR CALLBACK RenderBoxDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<BoxDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        state = new BoxDialogState;
        state->box = reinterpret_cast<RenderBoxValues*>(lParam);
        // Must come before InitBoxDialog, whose writes send WM_COMMAND back to this procedure,
        // where the state is looked up again.
        SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
        InitBoxDialog(dialog, state);
        return TRUE;
    case WM_COMMAND:
        if (state)
            OnCommand(dialog, state, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    // The window owns its state and frees it here, however the dialog was closed. The slot is
    // cleared so that later messages find null.
    case WM_DESTROY:
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        delete state;
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL RunRenderBoxDialog(HWND owner, RenderBoxValues& box)
{
    // The up-down class has to be registered before a dialog that uses it is created.
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&classes);
    const INT_PTR answer = ModalDialogBoxA(getResMgr()->getHInst(kDialogsModule), MAKEINTRESOURCEA(kRenderBoxTemplate),
                                           owner, RenderBoxDialog, reinterpret_cast<LPARAM>(&box));
    return answer == IDOK;
}
