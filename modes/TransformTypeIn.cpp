/*
 * Runs the one modeless window that shows the selection's transform as numbers, with absolute
 * fields for the present state and offset fields resting at a neutral value. The constructor
 * creates the window, WM_INITDIALOG ties the object to it, and WM_DESTROY deletes the object, so
 * the window's life decides the object's. Selection, time and outside changes do not refill the
 * fields at once: they clear valuesShown and invalidate a corner, and the next WM_PAINT calls
 * Refresh. Refresh picks the titles by the current command mode and fills the fields from the
 * nodes or, at a sub-object level, from the transform axes. The counting helpers at the end decide
 * which nodes take part.
 */
#include <modes/TransformTypeIn.h>

#include <modal/CallbackBoundary.h>
#include <modes/Playback.h>
#include <modes/intern/FloatingWindows.h>

#include <scene/SceneServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/ToolInterfaces.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/ids.h>
#include <orvane/interact/CommandMode.h>
#include <pravel/ConfigManager.h>
#include <tessal/Decomp.h>

#include <string>

namespace {

// Window titles by type-in mode, and the group titles' parts.
constexpr int kTitleMove = 30199;
constexpr int kTitleRotate = 30200;
constexpr int kTitleScale = 30201;
constexpr int kTitleNone = 30202;
constexpr int kAbsoluteTitle = 30203;
constexpr int kOffsetTitle = 30204;
constexpr int kMinimizedTitle = 20586;
constexpr int kCoordSysScreen = 30206;
constexpr int kCoordSysWorld = 30207;
constexpr int kCoordSysLocal = 30209;
constexpr DWORD kTypeInHelpId = 11220;

constexpr const char* kWindowStateSection = "WindowState";
constexpr const char* kPlaceKey = "XfmTypeInPos";
constexpr LONG kPlaceUnknown = -1;

// Mode classes of the command modes (Class()).
constexpr int kClassMove = 2;
constexpr int kClassRotate = 3;
constexpr int kClassScale = 4;
constexpr int kClassSquash = 6;

constexpr float kSpinnerLimit = 100000000.0f;
constexpr float kMoveScale = 1.0f;
constexpr float kOtherScale = 0.1f;
constexpr float kRollScale = 0.2f;
constexpr float kRadToDeg = 57.29578f;
constexpr float kPercent = 100.0f;

// The target part's bottom margins, in pixels.
constexpr int kTargetShownMargin = 10;
constexpr int kTargetHiddenMargin = 8;
// The corner a refresh invalidates: a paint is all it needs.
constexpr int kRefreshCorner = 10;

// The labels, edits and spinners that uniform scale hides.
constexpr int kUniformHidden[] = {1176, 1177, 1166, 1168, 1167, 1169};

// Set by ShowTypeInWindow once the window exists and cleared by the destructor. It does not own
// the object; WM_DESTROY deletes it.
TransformTypeInDialog* s_typeIn = nullptr;
// Screen position remembered for this session. Just the pair (-1, -1) counts as unknown:
// PlaceWindow still uses a place such as (-1, 40).
POINT s_place{kPlaceUnknown, kPlaceUnknown};

bool IsClosedGroupMember(INode* node)
{
    return node->IsInGroup() && !node->IsInOpenGroup();
}

std::string CoordSysName()
{
    // Indexes 1 to 5 map to consecutive strings: 1 gives 30206 (screen), 2 gives 30207 (world), 4
    // gives 30209 (local). Other indexes are asked for by name.
    const int index = XformGetRefCoordSys(1);
    if (index >= 1 && index <= 5)
        return getResMgr()->getString(kCoordSysScreen + index - 1);
    CStr name;
    GetRefCoordSysName(index, name);
    return name.data();
}

// Takes just the rotation part of the decomposed matrix, so position and scale do not show up in
// the angles. The Euler angles come in radians; 1.5708 becomes about 90.
Point3 EulerDegrees(const Matrix3& tm)
{
    AffineParts parts;
    decomp_affine(tm, &parts);
    float angles[3] = {};
    QuatToEuler(parts.q, angles);
    return Point3(angles[0], angles[1], angles[2]) * kRadToDeg;
}

// Scale factors of `tm` in the frame of `parent`, in per cent.
Point3 RelativeScale(const Matrix3& tm, const Matrix3& parent)
{
    AffineParts parts;
    // Multiplying by the parent's inverse leaves the transform relative to the parent. The factor
    // f carries the sign of a mirrored matrix: k of (2, 1, 1) with f of -1 shows as (-200, -100,
    // -100).
    decomp_affine(tm * Inverse(parent), &parts);
    return parts.k * parts.f * kPercent;
}

Matrix3 ParentOfFirst(TimeValue t)
{
    INode* first = FirstTransformableNode();
    return first ? first->GetParentTransform(t) : Matrix3();
}

// Called on every refill, because the edit type and step depend on the mode: world units for
// moves, plain numbers for angles and percentages. A missing spinner is skipped.
void StandardSetup(ISpinnerControl* spinner, HWND edit, int mode, float value)
{
    if (!spinner)
        return;
    spinner->SetLimits(-kSpinnerLimit, kSpinnerLimit, FALSE);
    if (mode == kTypeInMove) {
        spinner->LinkToEdit(edit, EDITTYPE_UNIVERSE);
        spinner->SetScale(kMoveScale);
    } else {
        spinner->LinkToEdit(edit, EDITTYPE_FLOAT);
        spinner->SetScale(kOtherScale);
    }
    spinner->SetValue(value, FALSE);
}

void ShowState(ISpinnerControl* spinner, bool enabled, bool indeterminate)
{
    if (!spinner)
        return;
    spinner->SetIndeterminate(indeterminate ? TRUE : FALSE);
    spinner->Enable(enabled ? TRUE : FALSE);
}

// Tries the stored configuration first, then the place remembered in this session, and centres the
// window over its owner if neither is known. The size from the dialog template is kept.
void PlaceWindow(HWND window)
{
    if (ConfigManager* config = getCfgMgr()) {
        config->setSection(kWindowStateSection);
        int place[2] = {};
        int count = 2;
        // A stored entry that does not yield exactly two numbers is ignored, and the session place
        // is tried next.
        if (config->getIntArray(kPlaceKey, place, &count) && count == 2) {
            SetWindowPos(window, nullptr, place[0], place[1], 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            s_place = {place[0], place[1]};
            return;
        }
    }
    if (s_place.x != kPlaceUnknown || s_place.y != kPlaceUnknown) {
        SetWindowPos(window, nullptr, s_place.x, s_place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    CentreOverOwner(window);
}

void ListModeless(HWND window, bool on)
{
    Interface* ip = GetCOREInterface();
    if (!ip)
        return;
    if (on)
        ip->RegisterDlgWnd(window);
    else
        ip->UnRegisterDlgWnd(window);
}

// Null before WM_INITDIALOG has stored the object and again once WM_DESTROY has cleared it, so
// message handlers outside those two have to test it.
TransformTypeInDialog* Of(HWND window)
{
    return reinterpret_cast<TransformTypeInDialog*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

INT_PTR CALLBACK TypeInDlgProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TransformTypeInDialog* dlg = Of(window);
    switch (msg) {
    case WM_INITDIALOG:
        // The lParam is the object whose constructor is creating this window. It is stored before
        // InitControls, so that messages sent while the controls are set up already find it.
        dlg = reinterpret_cast<TransformTypeInDialog*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dlg));
        ListModeless(window, true);
        TakeMainWindowIcon(window);
        dlg->InitControls(window);
        return TRUE;
    case WM_PAINT:
        // A refresh refused during a drag leaves valuesShown at 0, so a later paint tries again.
        // Returning FALSE leaves the painting itself to the dialog manager.
        if (dlg && !dlg->valuesShown)
            dlg->Refresh();
        return FALSE;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED)
            SetWindowTextA(window, getResMgr()->getString(kMinimizedTitle));
        return FALSE;
    case WM_CLOSE:
        if (dlg)
            dlg->closing = 1;
        // WM_DESTROY arrives inside this call and deletes the object, so dlg must not be used
        // after it.
        DestroyWindow(window);
        return TRUE;
    case WM_DESTROY:
        ListModeless(window, false);
        // Cleared before the delete, because the window still receives messages after WM_DESTROY,
        // and those must find null rather than a dead object.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        delete dlg;
        return TRUE;
    case WM_SETFOCUS:
        return TRUE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam internally, so they are masked off before the
        // comparison.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) {
            getHelpSys()->help(HELP_TYPE_CONTEXT, kTypeInHelpId);
            return TRUE;
        }
        return FALSE;
    case CC_SPINNER_BUTTONDOWN:
        if (dlg)
            dlg->BeginChange();
        return TRUE;
    case CC_SPINNER_CHANGE:
        if (dlg)
            dlg->SpinnerChanged(LOWORD(wParam));
        return TRUE;
    case CC_SPINNER_BUTTONUP:
        if (dlg)
            dlg->EndChange(LOWORD(wParam), HIWORD(wParam) == 0);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// ---- the object ----

TransformTypeInDialog::TransformTypeInDialog()
{
    // Making the reference is no user action: nothing goes into an open hold.
    theHold.Suspend();
    if (ReferenceTarget* selection = GetSelectionSetTarget())
        MakeRefByID(FOREVER, 0, selection);
    theHold.Resume();
    AddTimeChangeCallback(this);
    Interface* ip = GetCOREInterface();
    // Comes last because InitControls and Refresh run on this object before the call returns;
    // whatever they use has to be set by then. The window member stays null if the dialog could
    // not be created.
    ModelessDialogA(getResMgr()->getHInst(kTypeInResourceModule), MAKEINTRESOURCEA(kTypeInDialog),
                    ip ? ip->GetMainWindow() : nullptr, TypeInDlgProc, reinterpret_cast<LPARAM>(this));
}

// Normally runs inside WM_DESTROY, when the window still exists and its position can be read. An
// object whose window never came up skips the saving and just releases what it took.
TransformTypeInDialog::~TransformTypeInDialog()
{
    RECT own;
    if (window && GetWindowRect(window, &own)) {
        s_place = {own.left, own.top};
        if (ConfigManager* config = getCfgMgr()) {
            config->setSection(kWindowStateSection);
            const int place[2] = {own.left, own.top};
            config->putIntArray(kPlaceKey, place, 2);
        }
    }
    RemoveTimeChangeCallback(this);
    // Dropping the reference is kept out of an open hold, just as making it was.
    theHold.Suspend();
    DeleteAllRefsFromMe();
    theHold.Resume();
    for (ISpinnerControl*& spinner : absolute)
        ReleaseISpinner(spinner);
    for (ISpinnerControl*& spinner : offset)
        ReleaseISpinner(spinner);
    ReleaseISpinner(distance);
    ReleaseISpinner(roll);
    // An object that failed to get a window was never entered in s_typeIn, hence the comparison.
    if (s_typeIn == this)
        s_typeIn = nullptr;
}

RefResult TransformTypeInDialog::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    if (target == m_selection && (message == REFMSG_CHANGE || message == REFMSG_SEL_SET_CHANGED))
        MarkForRefresh();
    return REF_SUCCEED;
}

void TransformTypeInDialog::TimeChanged(TimeValue)
{
    MarkForRefresh();
}

// Cheap enough to call for each notification: several changes before the next paint lead to one
// refill. Without a window just the flag is cleared.
void TransformTypeInDialog::MarkForRefresh()
{
    valuesShown = 0;
    if (!window)
        return;
    RECT corner{0, 0, kRefreshCorner, kRefreshCorner};
    InvalidateRect(window, &corner, FALSE);
}

ISpinnerControl* TransformTypeInDialog::Spinner(int id) const
{
    for (int i = 0; i < 3; ++i) {
        if (id == kTypeInAbsoluteSpinners[i])
            return absolute[i];
        if (id == kTypeInOffsetSpinners[i])
            return offset[i];
    }
    if (id == kTypeInDistanceSpinner)
        return distance;
    if (id == kTypeInRollSpinner)
        return roll;
    return nullptr;
}

void TransformTypeInDialog::InitControls(HWND dialog)
{
    // Refresh returns at once while the window member is null, so this has to be set before the
    // call at the end.
    window = dialog;
    for (int i = 0; i < 3; ++i) {
        absolute[i] = GetISpinner(GetDlgItem(dialog, kTypeInAbsoluteSpinners[i]));
        offset[i] = GetISpinner(GetDlgItem(dialog, kTypeInOffsetSpinners[i]));
    }
    distance = GetISpinner(GetDlgItem(dialog, kTypeInDistanceSpinner));
    roll = GetISpinner(GetDlgItem(dialog, kTypeInRollSpinner));
    // Distance and roll keep the same units in every mode, so they are linked once here; the
    // absolute and offset spinners are linked anew at each refill. A distance cannot be negative,
    // hence the lower limit of 0.
    if (distance) {
        distance->LinkToEdit(GetDlgItem(dialog, kTypeInDistanceEdit), EDITTYPE_UNIVERSE);
        distance->SetAutoScale(TRUE);
        distance->SetLimits(0.0f, kSpinnerLimit, FALSE);
    }
    if (roll) {
        roll->LinkToEdit(GetDlgItem(dialog, kTypeInRollEdit), EDITTYPE_FLOAT);
        roll->SetScale(kRollScale);
        roll->SetLimits(-kSpinnerLimit, kSpinnerLimit, FALSE);
    }
    PlaceWindow(dialog);
    Refresh();
}

// Sets the window's height so that it ends just below the target part or, without a target, below
// the absolute group; width and position stay. With the window's top at 100 and the anchor's
// bottom at 350, showing gives a bottom of 360 and a height of 260. The rectangles are in screen
// coordinates, so their difference is the outer height.
void TransformTypeInDialog::ShowTargetControls(bool show)
{
    if (!window)
        return;
    RECT own;
    RECT anchor;
    GetWindowRect(window, &own);
    GetWindowRect(GetDlgItem(window, show ? kTypeInTargetBottom : kTypeInAbsoluteGroup), &anchor);
    const int bottom = anchor.bottom + (show ? kTargetShownMargin : kTargetHiddenMargin);
    SetWindowPos(window, nullptr, 0, 0, own.right - own.left, bottom - own.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(GetDlgItem(window, kTypeInDistanceEdit), show ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(window, kTypeInRollEdit), show ? SW_SHOW : SW_HIDE);
}

void TransformTypeInDialog::Refresh()
{
    // Refilling during a drag would overwrite the value being dragged. valuesShown is left
    // untouched, so the request is not lost.
    if (inDrag || !window)
        return;
    valuesShown = 1;
    SetDlgItemTextA(window, kTypeInOffsetGroup,
                    (std::string(getResMgr()->getString(kOffsetTitle)) + CoordSysName()).c_str());
    // Uniform scale needs a single number, so the first offset field is labelled as a percentage
    // and the other two axes are hidden.
    const bool uniform = TypeInModeClass() == kTypeInUniformScaleClass;
    SetDlgItemTextA(window, kTypeInOffsetLabels[0], uniform ? "%:" : "X:");
    for (int id : kUniformHidden)
        ShowWindow(GetDlgItem(window, id), uniform ? SW_HIDE : SW_SHOW);

    const int mode = GetTypeInMode();
    const int titles[] = {kTitleMove, kTitleRotate, kTitleScale, kTitleNone};
    // The index relies on the type-in modes running from 1 to 4 in the order move, rotate, scale,
    // none.
    SetWindowTextA(window, getResMgr()->getString(titles[mode - 1]));
    const int system = mode == kTypeInScale ? kCoordSysLocal : kCoordSysWorld;
    SetDlgItemTextA(window, kTypeInAbsoluteGroup,
                    (std::string(getResMgr()->getString(kAbsoluteTitle)) + getResMgr()->getString(system)).c_str());

    if (TaskGetSubObjectLevel() > 0)
        FillSubObjectValues(mode);
    else
        FillNodeValues(mode);
}

void TransformTypeInDialog::FillNodeValues(int mode)
{
    const TimeValue t = GetTimeAndPlayback().GetTime();
    // The value that changes nothing: 100 per cent for scale, 0 for moves and rotations. The
    // offset fields return to it at each refill.
    const float neutral = mode == kTypeInScale ? kPercent : 0.0f;
    Point3 shown(neutral, neutral, neutral);
    const int count = CountTransformableNodes();
    INode* first = FirstTransformableNode();

    // Distance and roll are shown just for a lone node that has a target; with several nodes the
    // target part is hidden.
    INode* target = count == 1 && first ? first->GetTarget() : nullptr;
    if (target && distance) {
        const Point3 between = first->GetNodeTM(t).GetTrans() - target->GetNodeTM(t).GetTrans();
        distance->SetValue(Length(between), FALSE);
    }
    if (target && roll) {
        if (Control* rolled = GetRollController(first->GetTMController())) {
            float angle = 0.0f;
            Interval valid = FOREVER;
            rolled->GetValue(t, &angle, valid, CTRL_ABSOLUTE);
            roll->Enable();
            roll->SetValue(angle * kRadToDeg, FALSE);
        } else {
            roll->Disable();
        }
    }
    ShowTargetControls(target != nullptr);

    // A count of 1 also guarantees that first is not null, since both helpers apply the same test
    // to the same selection.
    const bool single = count == 1 && mode != kTypeInNone;
    if (single) {
        const Matrix3 tm = first->GetNodeTM(t);
        Control* control = first->GetTMController();
        Control* scale = control ? control->GetScaleController() : nullptr;
        if (mode == kTypeInMove) {
            shown = tm.GetTrans();
        } else if (mode == kTypeInRotate) {
            // Reached just in scale mode, as none was ruled out above. The scale controller's own
            // value is preferred, so s of (1.5, 1, 1) shows as 150, 100, 100; without such a
            // controller the factors are derived from the node's matrix relative to its parent.
            shown = EulerDegrees(tm);
        } else if (scale) {
            ScaleValue value;
            Interval valid = FOREVER;
            scale->GetValue(t, &value, valid);
            shown = value.s * kPercent;
        } else {
            shown = RelativeScale(tm, first->GetParentTransform(t));
        }
    }
    // With three nodes the absolute fields are enabled but indeterminate, as there is no common
    // value, while the offset fields show the neutral value. With no node, or in a mode that does
    // not transform, both sets are disabled and indeterminate.
    const bool any = count >= 1 && mode != kTypeInNone;
    for (int i = 0; i < 3; ++i) {
        StandardSetup(absolute[i], GetDlgItem(window, kTypeInAbsoluteEdits[i]), mode, shown[i]);
        ShowState(absolute[i], any, !single);
        StandardSetup(offset[i], GetDlgItem(window, kTypeInOffsetEdits[i]), mode, neutral);
        ShowState(offset[i], any, !any);
    }
}

void TransformTypeInDialog::FillSubObjectValues(int mode)
{
    ShowTargetControls(false);
    const float neutral = mode == kTypeInScale ? kPercent : 0.0f;
    // Stays at zero unless exactly one axis exists, as several axes have no single absolute value.
    Point3 shown(0.0f, 0.0f, 0.0f);
    const int axes = CountTransformAxes();
    if (axes == 1) {
        Matrix3 axis;
        GetTransformAxisByIndex(axis, 0);
        if (mode == kTypeInMove)
            shown = axis.GetTrans();
        else if (mode == kTypeInRotate)
            shown = EulerDegrees(axis);
        else if (mode == kTypeInScale)
            shown = RelativeScale(axis, ParentOfFirst(GetTimeAndPlayback().GetTime()));
    }
    // One axis can be set absolutely in move and rotate. In scale mode its value is shown in
    // disabled fields, while the offset fields work with one or more axes.
    const bool live = axes == 1 && (mode == kTypeInMove || mode == kTypeInRotate);
    for (int i = 0; i < 3; ++i) {
        HWND edit = GetDlgItem(window, kTypeInAbsoluteEdits[i]);
        if (live) {
            StandardSetup(absolute[i], edit, mode, shown[i]);
            // Also clears the indeterminate state that FillNodeValues may have left on the same
            // spinner.
            ShowState(absolute[i], true, false);
        } else if (absolute[i]) {
            absolute[i]->LinkToEdit(edit, EDITTYPE_FLOAT);
            absolute[i]->SetValue(shown[i], FALSE);
            absolute[i]->Disable();
        }
        StandardSetup(offset[i], GetDlgItem(window, kTypeInOffsetEdits[i]), mode, neutral);
        offset[i]->Enable(axes >= 1 && mode != kTypeInNone ? TRUE : FALSE);
    }
}

// ---- the program-wide window ----

int TypeInModeClass()
{
    // An empty mode stack gives class 0, which GetTypeInMode turns into kTypeInNone.
    CommandMode* top = ModeStackGetTop();
    return top ? top->Class() : 0;
}

TransformTypeInDialog* TheTransformTypeIn()
{
    return s_typeIn;
}

void ShowTypeInWindow()
{
    if (s_typeIn) {
        // SW_SHOWNORMAL also restores a minimized window; SetWindowPos then raises it without
        // moving or resizing it.
        ShowWindow(s_typeIn->window, SW_SHOWNORMAL);
        SetWindowPos(s_typeIn->window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
    auto* dialog = new TransformTypeInDialog;
    if (!dialog->window) {
        // A template that never came up leaves no window to end the object.
        delete dialog;
        return;
    }
    // Set after construction, so during the first fill TheTransformTypeIn still answers null and
    // MarkTypeInForRefresh does nothing.
    s_typeIn = dialog;
    dialog->closing = 0;
    ShowWindow(dialog->window, SW_SHOW);
}

void HideTypeInWindow(BOOL hide)
{
    if (s_typeIn)
        ShowWindow(s_typeIn->window, hide ? SW_HIDE : SW_SHOW);
}

void CloseTypeInWindow()
{
    // Sent rather than posted: on return the window is destroyed, the object deleted and s_typeIn
    // null.
    if (s_typeIn)
        SendMessageA(s_typeIn->window, WM_CLOSE, 0, 0);
}

void MarkTypeInForRefresh()
{
    if (s_typeIn)
        s_typeIn->MarkForRefresh();
}

void ForgetTypeInWindowPlace()
{
    // Forgets the session's place alone. A position in the configuration remains, and PlaceWindow
    // looks there first.
    s_place = {kPlaceUnknown, kPlaceUnknown};
}

int GetTypeInMode()
{
    switch (TypeInModeClass()) {
    case kClassMove:
        return kTypeInMove;
    case kClassRotate:
        return kTypeInRotate;
    case kClassScale:
    case kTypeInUniformScaleClass:
    case kClassSquash:
        return kTypeInScale;
    default:
        return kTypeInNone;
    }
}

// First in selection order, passing over members of closed groups; members of an open group count.
// Null when no selected node qualifies.
INode* FirstTransformableNode()
{
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        if (node && !IsClosedGroupMember(node))
            return node;
    }
    return nullptr;
}

// Uses the same test as FirstTransformableNode, so the count is at least 1 exactly when that
// function finds a node. Keep the two in step, because FillNodeValues uses first without a null
// test when the count is 1.
int CountTransformableNodes()
{
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    int transformable = 0;
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        if (node && !IsClosedGroupMember(node))
            ++transformable;
    }
    return transformable;
}
