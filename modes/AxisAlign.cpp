/*
 * Turns the selection until one of its axes lies along the active view's Z row, and runs the modal
 * dialog that chooses the axis. The dialog opens a hold as it initialises, and each change of axis
 * or flip restores that hold before turning again, so a turn starts from the original pose. OK
 * accepts the hold and Cancel cancels it; ApplyAxisAlign opens none itself and leaves undo to its
 * caller. The axis, the flip and the window's place are file statics that outlive the dialog.
 */
#include <modes/AxisAlign.h>

#include <modes/Playback.h>
#include <modes/TransformGizmo.h>
#include <modes/TransformMouseProc.h>
#include <modes/intern/SelectionWalk.h>

#include <scene/SceneServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/controls/UIServices.h>
#include <tessal/Decomp.h>

namespace {

constexpr int kAxisAlignModule = 3;
constexpr int kNoSelectionText = 31145;
constexpr int kAxisAlignName = 30718; // the warning's caption and the undo name
constexpr int kAlignFlyoutButton = 50012;
constexpr DWORD kAxisAlignHelpId = 11135;
constexpr int kAxisAlignRedraw = 2;
// Marks s_place.left as not yet set; OnAxisAlignInit then centres the dialog instead of moving it.
constexpr LONG kNeverOpened = 0x7fffffff;

int s_axis = kAxisAlignZ;
BOOL s_flip = FALSE;
RECT s_place{kNeverOpened, 0, 0, 0};

HWND MainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

// The target orientation: rows X, Y, Z, with the chosen axis along the
// view's Z (towards the viewer, or away flipped).
Matrix3 TargetOrientation(const Matrix3& view, int axis, BOOL flip)
{
    const float s = flip ? -1.0f : 1.0f;
    const Point3 vx = view.GetRow(0);
    const Point3 vz = view.GetRow(2);
    Point3 x;
    Point3 y;
    Point3 z;
    // Each branch takes two perpendicular view rows and crosses them in cyclic order, so the
    // result stays right-handed, flipped or not. With an unrotated view and axis Y, y = (0, 0, 1),
    // x = (-1, 0, 0) and z = x cross y = (0, 1, 0).
    if (axis == kAxisAlignX) {
        x = vz * s;
        y = vx;
        z = CrossProd(x, y);
    } else if (axis == kAxisAlignY) {
        y = vz * s;
        x = -vx;
        z = CrossProd(x, y);
    } else {
        z = vz * s;
        x = vx;
        y = CrossProd(z, x);
    }
    Matrix3 m;
    m.SetRow(0, x);
    m.SetRow(1, y);
    m.SetRow(2, z);
    m.SetRow(3, Point3(0.0f, 0.0f, 0.0f));
    return m;
}

// The rotation that takes orientation `a` to `target`, and the frame at
// a's position it turns about.
Quat TurnFrom(const Matrix3& a, const Matrix3& target, Matrix3& about)
{
    // The frame takes only a's position, so the object turns in place.
    about.IdentityMatrix();
    about.SetTrans(a.GetTrans());
    AffineParts parts;
    // Rows multiply from the left, so a * (Inverse(a) * target) = target: the product is the turn
    // still missing. Only its rotation part is returned; scale and translation are dropped.
    decomp_affine(Inverse(a) * target, &parts);
    return parts.q;
}

void OnAxisAlignInit(HWND dialog)
{
    SetWindowContextHelpId(dialog, kAxisAlignHelpId);
    // The hold opens before the first ApplyAxisAlign below, so Cancel can also take back the turn
    // shown on opening.
    theHold.Begin();
    // The flip box's id, 1587, lies inside the radio range 1586 to 1589, so its check is set after
    // this call.
    CheckRadioButton(dialog, kAxisAlignX, kAxisAlignZ, s_axis);
    CheckDlgButton(dialog, kAxisAlignFlip, s_flip ? BST_CHECKED : BST_UNCHECKED);
    if (s_place.left == kNeverOpened)
        CenterWindow(dialog, GetParent(dialog));
    else
        SlideWindow(dialog, s_place.left, s_place.top);
    ApplyAxisAlign(s_axis, s_flip);
}

void Reapply()
{
    // Undoes the last choice but leaves the hold open, so the final undo step holds one turn and
    // not a chain of them.
    theHold.Restore();
    ApplyAxisAlign(s_axis, s_flip);
}

} // namespace

void ApplyAxisAlign(int axis, BOOL flip)
{
    const TimeValue t = GetTimeAndPlayback().GetTime();
    Viewport* view = GetActiveViewport();
    const Matrix3 viewAxes = view ? view->viewToWorld : Matrix3();
    const Matrix3 target = TargetOrientation(viewAxes, axis, flip);
    // At a sub-object level one turn, worked out from gizmo axis 0, serves the whole
    // sub-selection. At object level each node gets its own turn about its own position.
    if (TaskGetSubObjectLevel() != 0) {
        Matrix3 a;
        GetTransformGizmo().GetTransformAxisByIndex(a, 0);
        Matrix3 about;
        AngAxis turn(TurnFrom(a, target, about));
        TaskRotateSubObjects(t, about, turn);
    } else {
        for (const ReachedNode& r : NodesTheChangeReaches()) {
            Matrix3 about;
            const Quat q = TurnFrom(r.node->GetNodeTM(t), target, about);
            r.node->Rotate(t, about, q, TRUE, GetAffectChildren(), GetPivotMode(), FALSE);
        }
    }
    RedrawViews(t, kAxisAlignRedraw);
}

INT_PTR CALLBACK AxisAlignDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        OnAxisAlignInit(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kAxisAlignX:
        case kAxisAlignY:
        case kAxisAlignZ:
            // The radio's control id is itself the axis value, so it goes to CheckRadioButton and
            // TargetOrientation without any mapping.
            s_axis = LOWORD(wParam);
            Reapply();
            return TRUE;
        case kAxisAlignFlip:
            s_flip = IsDlgButtonChecked(dialog, kAxisAlignFlip) == BST_CHECKED ? TRUE : FALSE;
            Reapply();
            return TRUE;
        case IDOK:
            theHold.Accept(kAxisAlignName);
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            theHold.Cancel();
            RedrawViews(GetTimeAndPlayback().GetTime(), kAxisAlignRedraw);
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        // Read on destruction, while the window still has its rectangle, so OK and Cancel both
        // remember the place.
        GetWindowRect(dialog, &s_place);
        return FALSE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command itself, so they are masked off before
        // comparing.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) {
            getHelpSys()->help(HELP_TYPE_CONTEXT, kAxisAlignHelpId);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void AxisAlignCommandRun()
{
    // Tested before the dialog opens, because its initialisation applies a turn at once.
    if (NodeSelGetCount(GetSelectionSet()) == 0) {
        ModalMessageBoxA(MainWindow(), getResMgr()->getString(kNoSelectionText), getResMgr()->getString(kAxisAlignName),
                         MB_OK | MB_ICONWARNING);
        MainToolbarSetButtonCheck(kAlignFlyoutButton, FALSE);
        return;
    }
    ModalDialogBoxA(getResMgr()->getHInst(kAxisAlignModule), MAKEINTRESOURCEA(kAxisAlignDialog), MainWindow(),
                    AxisAlignDlgProc, 0);
}

void ResetAxisAlignState()
{
    s_axis = kAxisAlignZ;
    s_flip = FALSE;
}

int AxisAlignChoice()
{
    return s_axis;
}

BOOL AxisAlignFlip()
{
    return s_flip;
}

RECT AxisAlignLastPlace()
{
    return s_place;
}

void ForgetAxisAlignPlace()
{
    s_place = RECT{kNeverOpened, 0, 0, 0};
}
