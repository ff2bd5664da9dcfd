/*
 * Aligns the selected nodes, or a sub-object selection, with a picked target node in position,
 * orientation and scale, showing each choice live in the viewports. AlignCommandRun starts the
 * pick mode, and the picked node goes through RunAlignDialog to the dialog procedure, whose
 * commands write s_alignChoices and call ApplyAlign. Previews do not add up because OnAlignInit
 * opens a hold inside a super hold, and a changed choice restores that hold before it applies
 * again. Apply accepts the inner hold and opens a new one; OK and Cancel close both.
 */
#include <modes/Align.h>

#include <modes/NormalAlign.h>
#include <modes/Playback.h>
#include <modes/TransformMouseProc.h>

#include <scene/SceneServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>

#include <aidra/HelpSys.h>
#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/controls/UIServices.h>
#include <orvane/interact/PickMode.h>
#include <orvane/interact/ViewExp.h>
#include <tessal/Decomp.h>

#include <string>
#include <vector>

namespace {

constexpr int kAlignModule = 3;
constexpr int kAlignNoSelection = 31145;
constexpr int kAlignCaption = 31148;
constexpr int kAlignPrompt = 30253;
constexpr int kAlignSubObjectTitle = 30771;
constexpr int kAlignFrameText = 30257;
constexpr int kAlignUndoName = 30252;
constexpr int kAlignCoordSysFirstName = 30206; // screen; world, parent, local, grid follow
constexpr DWORD kAlignHelpId = 11110;
constexpr int kAlignFlyoutButton = 50012;
constexpr int kAlignRedraw = 2;
constexpr int kAlignPickKind = 17;
constexpr int kAlignDefaultCursor = 123;
constexpr int kAlignHitCursor = 124;
// Reference coordinate systems from this index on have their names looked up instead of read from
// the resource strings.
constexpr int kAlignPickedCoordSys = 9;
constexpr int kAlignCaptionLength = 1024;
// Stands in the left edge of s_alignPlace until the dialog has been closed once.
constexpr LONG kAlignNeverPlaced = 0x7fffffff;

// These three tables are indexed by axis, 0 to 2 for X to Z, in step with the check arrays in
// AlignChoices.
const int kAlignPositionIds[3] = {kAlignPosX, kAlignPosY, kAlignPosZ};
const int kAlignOrientationIds[3] = {kAlignOrientX, kAlignOrientY, kAlignOrientZ};
const int kAlignScaleIds[3] = {kAlignScaleX, kAlignScaleY, kAlignScaleZ};

// Kept between openings of the dialog: the current and target points carry over, while OnAlignInit
// clears the checks.
AlignChoices s_alignChoices = {{0, 0, 0}, kAlignCurrentCentre, kAlignTargetCentre, {0, 0, 0}, {0, 0, 0}};
// What Cancel puts back; taken anew at each opening.
AlignChoices s_alignCancelCopy = s_alignChoices;
// Not owned, and set only while RunAlignDialog is running; ApplyAlign does nothing when it is
// null.
INode* s_alignTarget = nullptr;
RECT s_alignPlace{kAlignNeverPlaced, 0, 0, 0};

HWND AlignMainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

bool AlignAny(const int checks[3])
{
    return checks[0] || checks[1] || checks[2];
}

bool AlignClosedGroupMember(INode* node)
{
    return node->IsInGroup() && !node->IsInOpenGroup();
}

// With affect-children on, a node below a selected ancestor goes with it.
bool AlignFollowsAncestor(INode* node)
{
    // With the setting off, no node is skipped and each selected one is aligned by itself. With it
    // on, aligning the child too would apply the change twice.
    if (!GetAffectChildren())
        return false;
    INode* parent = node->GetParentNode();
    return parent && !parent->IsRootNode() && IsAncestorSelected(GetSelectionSet(), node);
}

// M0 with the checked rows taken from the target's transform and the others
// rebuilt to stay at right angles to them.
Matrix3 AlignOrientation(const Matrix3& m0, const Matrix3& target, const int checks[3])
{
    // With no check this returns m0 unchanged, and with three it takes all the target's rows; only
    // one or two checks leave rows to rebuild.
    Matrix3 m = m0;
    int checked[3];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (checks[i]) {
            m.SetRow(i, target.GetRow(i));
            checked[count++] = i;
        }
    }
    if (count == 2) {
        const int i = checked[0];
        const int j = checked[1];
        // The indices 0, 1 and 2 add up to 3, so this is the row left over. The order of the
        // product keeps the axes right-handed: for X and Z, i is 0 and j is 2, so k is 1 and Y
        // becomes Z cross X.
        const int k = 3 - i - j;
        m.SetRow(k, j == (i + 1) % 3 ? CrossProd(m.GetRow(i), m.GetRow(j)) : CrossProd(m.GetRow(j), m.GetRow(i)));
    } else if (count == 1) {
        const int i = checked[0];
        const int next = (i + 1) % 3;
        const int last = (i + 2) % 3;
        // For X alone, Z becomes X cross the old Y, and then Y becomes Z cross X. The order
        // matters: the first product needs the old Y for its direction, and the second needs the
        // new Z.
        m.SetRow(last, CrossProd(m.GetRow(i), m.GetRow(next)));
        m.SetRow(next, CrossProd(m.GetRow(last), m.GetRow(i)));
    }
    return m;
}

// The scale that makes the checked axes of M0 as long as the target's; an
// axis of M0 scaled to nothing keeps its factor at 1 rather than dividing
// by zero.
Point3 AlignScaleFactors(const Matrix3& m0, const Matrix3& target, const int checks[3])
{
    Point3 s(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < 3; ++i) {
        // The length of a row is the scale along that axis: an own length of 2 and a target length
        // of 3 give a factor of 1.5.
        const float own = Length(m0.GetRow(i));
        if (checks[i] && own > 0.0f)
            s[i] = Length(target.GetRow(i)) / own;
    }
    return s;
}

void AlignTurnAndScale(TimeValue t, bool subObject, int count)
{
    const AlignChoices& c = s_alignChoices;
    const bool turn = AlignAny(c.orientation);
    const bool scale = AlignAny(c.scale);
    if (!turn && !scale)
        return;
    // Read once before the loop, so all nodes are matched to the same transform even if the target
    // is itself selected and changes on the way.
    const Matrix3 target = s_alignTarget->GetNodeTM(t);
    NodeSelection* selection = GetSelectionSet();
    for (int i = 0; i < count; ++i) {
        INode* node = nullptr;
        Matrix3 m0;
        // For sub-objects the node stays null, and the transform axis at index 0 stands in for its
        // matrix.
        if (subObject) {
            GetTransformAxisByIndex(m0, 0);
        } else {
            node = NodeSelGetNode(selection, i);
            if (!node || AlignClosedGroupMember(node) || AlignFollowsAncestor(node))
                continue;
            m0 = node->GetNodeTM(t);
        }
        if (turn) {
            AffineParts parts;
            // The product is the change that takes m0 to the wanted orientation, since m0 times it
            // gives that matrix again. Only its rotation part, q, is used, so the lengths of the
            // rebuilt rows do not matter.
            decomp_affine(Inverse(m0) * AlignOrientation(m0, target, c.orientation), &parts);
            Matrix3 about;
            // The turn is made about the node's own position, so it does not swing the node around
            // the world origin.
            about.SetTrans(m0.GetTrans());
            if (subObject) {
                AngAxis rotation(parts.q);
                TaskRotateSubObjects(t, about, rotation);
            } else {
                node->Rotate(t, about, parts.q, TRUE, GetAffectChildren(), GetPivotMode(), FALSE);
            }
        }
        // Besides following the disabled scale boxes, the test for sub-objects keeps the null node
        // from being used.
        if (scale && !subObject)
            node->Scale(t, m0, AlignScaleFactors(m0, target, c.scale), TRUE, GetAffectChildren(), GetPivotMode(),
                        FALSE);
    }
}

void AlignPositions(TimeValue t, bool subObject, int count)
{
    const AlignChoices& c = s_alignChoices;
    // All axes are collected before the first move, so moving one node cannot change the frame in
    // which a later one is measured.
    std::vector<Matrix3> axes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (subObject)
            GetTransformAxisByIndex(axes[static_cast<size_t>(i)], 0);
        else
            axes[static_cast<size_t>(i)] = GetNodeTransformAxis(i, -1, nullptr);
    }
    NodeSelection* selection = GetSelectionSet();
    for (int i = 0; i < count; ++i) {
        Matrix3& frame = axes[static_cast<size_t>(i)];
        INode* node = nullptr;
        if (!subObject) {
            node = NodeSelGetNode(selection, i);
            if (!node || AlignFollowsAncestor(node))
                continue;
        }
        // Both points are measured in the same frame, so their difference runs along the axes that
        // the check boxes refer to.
        const Point3 to = GetAlignPoint(s_alignTarget, c.target, frame);
        // A sub-object selection is moved by its axis, which is the origin of its own frame.
        const Point3 from = subObject ? Point3(0.0f, 0.0f, 0.0f) : GetAlignPoint(node, c.current, frame);
        // With the target at (10, 4, 0), the node at (3, 4, 2) and only X checked, the difference
        // (7, 0, -2) becomes a move of (7, 0, 0).
        Point3 d = to - from;
        for (int a = 0; a < 3; ++a) {
            if (!c.position[a])
                d[a] = 0.0f;
        }
        if (subObject)
            TaskMoveSubObjects(t, frame, d);
        else
            node->Move(t, frame, d, FALSE, GetAffectChildren(), GetPivotMode(), FALSE);
    }
}

void AlignShowChoices(HWND dialog)
{
    // Setting the buttons this way sends no click, so OnAlignCommand is not entered again from
    // here.
    const AlignChoices& c = s_alignChoices;
    for (int i = 0; i < 3; ++i) {
        CheckDlgButton(dialog, kAlignPositionIds[i], c.position[i] ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kAlignOrientationIds[i], c.orientation[i] ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kAlignScaleIds[i], c.scale[i] ? BST_CHECKED : BST_UNCHECKED);
    }
    CheckRadioButton(dialog, kAlignCurrentMin, kAlignCurrentMax, c.current);
    CheckRadioButton(dialog, kAlignTargetMin, kAlignTargetMax, c.target);
}

void AlignPreview()
{
    // Needs an open hold and a scene without the previous preview: callers restore the hold first
    // or have just begun it.
    ApplyAlign();
    RedrawViews(GetTimeAndPlayback().GetTime(), kAlignRedraw);
}

void OnAlignInit(HWND dialog)
{
    char caption[kAlignCaptionLength] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    const char* targetName = s_alignTarget ? s_alignTarget->GetNodeName() : nullptr;
    SetWindowTextA(dialog, (std::string(caption) + " (" + (targetName ? targetName : "") + ")").c_str());
    // Released by LockTransformAxes(0) on both OK and Cancel.
    LockTransformAxes(1);
    SetWindowContextHelpId(dialog, kAlignHelpId);
    AlignChoices& c = s_alignChoices;
    for (int i = 0; i < 3; ++i)
        c.position[i] = c.orientation[i] = c.scale[i] = 0;
    // Taken after the checks are cleared but before sub-object mode forces the pivot choice, so
    // Cancel brings back the user's own current point.
    s_alignCancelCopy = c;
    // A sub-object selection has no box or scale of its own here, so those controls are disabled.
    // The title set below replaces the one with the target's name.
    if (TaskGetSubObjectLevel() != 0) {
        c.current = kAlignCurrentPivot;
        for (int id = kAlignCurrentMin; id <= kAlignCurrentMax; ++id)
            EnableWindow(GetDlgItem(dialog, id), FALSE);
        for (int id : kAlignScaleIds)
            EnableWindow(GetDlgItem(dialog, id), FALSE);
        SetWindowTextA(dialog, getResMgr()->getString(kAlignSubObjectTitle));
    }
    AlignShowChoices(dialog);
    // Both holds must be open before the first preview so that it can be restored. All checks are
    // clear at this point, so that preview makes only zero moves.
    theHold.SuperBegin();
    theHold.Begin();
    AlignPreview();
    const std::string label = std::string(getResMgr()->getString(kAlignFrameText)) + " (" + AlignCoordSysName() + "):";
    SetDlgItemTextA(dialog, kAlignFrameLabel, label.c_str());
    // The first opening centres the dialog; later ones return to the corner saved on WM_DESTROY.
    if (s_alignPlace.left == kAlignNeverPlaced)
        CenterWindow(dialog, GetParent(dialog));
    else
        SlideWindow(dialog, s_alignPlace.left, s_alignPlace.top);
}

// Returns a pointer into s_alignChoices, so writing through it changes the choice itself; null
// means that the id is not a check box.
int* AlignCheckOf(int id)
{
    AlignChoices& c = s_alignChoices;
    for (int i = 0; i < 3; ++i) {
        if (id == kAlignPositionIds[i])
            return &c.position[i];
        if (id == kAlignOrientationIds[i])
            return &c.orientation[i];
        if (id == kAlignScaleIds[i])
            return &c.scale[i];
    }
    return nullptr;
}

BOOL OnAlignCommand(HWND dialog, int id)
{
    if (int* check = AlignCheckOf(id)) {
        // The old preview is taken back before the new choices are applied; otherwise the moves
        // would add up and the boxes would be measured on nodes already aligned.
        theHold.Restore();
        *check = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
        AlignPreview();
        return TRUE;
    }
    // Relies on the radio ids being contiguous in each group, and on the current group lying
    // wholly below the target group, since one comparison with kAlignCurrentMax decides which
    // choice is written.
    if ((id >= kAlignCurrentMin && id <= kAlignCurrentMax) || (id >= kAlignTargetMin && id <= kAlignTargetMax)) {
        theHold.Restore();
        (id <= kAlignCurrentMax ? s_alignChoices.current : s_alignChoices.target) = id;
        AlignPreview();
        return TRUE;
    }
    switch (id) {
    case kAlignApply:
        // Accepting the inner hold keeps this step when a later choice calls Restore, but it still
        // lies within the super hold.
        theHold.Accept(static_cast<const char*>(nullptr));
        for (int i = 0; i < 3; ++i)
            s_alignChoices.position[i] = s_alignChoices.orientation[i] = 0;
        AlignShowChoices(dialog);
        LockTransformAxes(0);
        LockTransformAxes(1);
        RedrawViews(GetTimeAndPlayback().GetTime(), kAlignRedraw);
        // The next choice, OK and Cancel all expect an open inner hold.
        theHold.Begin();
        return TRUE;
    case IDOK:
        // The inner hold closes before the outer one, and the outer one gives the whole session,
        // with its applied steps, a single undo name.
        theHold.Accept(static_cast<const char*>(nullptr));
        theHold.SuperAccept(getResMgr()->getString(kAlignUndoName));
        EndDialog(dialog, 1);
        LockTransformAxes(0);
        return TRUE;
    case IDCANCEL:
        // Windows also sends IDCANCEL when the dialog is closed from its title bar, so that way
        // out restores the choices and closes both holds too.
        s_alignChoices = s_alignCancelCopy;
        theHold.Cancel();
        theHold.SuperCancel();
        LockTransformAxes(0);
        RedrawViews(GetTimeAndPlayback().GetTime(), kAlignRedraw);
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// HitTest remembers the node under the cursor and Pick uses it up. The pointer is not owned and
// lasts only from one to the other.
class AlignPickMode : public PickModeCallback {
  public:
    BOOL HitTest(Interface*, HWND hwnd, ViewExp*, IPoint2 m, int flags) override
    {
        m_lastHit = HitNodeAtPoint(hwnd, GetTimeAndPlayback().GetTime(), m.x, m.y, flags, nullptr);
        return m_lastHit ? TRUE : FALSE;
    }
    // The viewport's hit log, or, where the hit test logged nothing there,
    // the node it found.
    BOOL Pick(Interface*, ViewExp* vpt) override
    {
        INode* target = vpt ? vpt->GetCurrentNodeHit() : nullptr;
        if (!target)
            target = m_lastHit;
        // Cleared before the dialog runs, so no pointer is left to a node that may be deleted
        // later.
        m_lastHit = nullptr;
        if (target)
            RunAlignDialog(target);
        return TRUE;
    }
    BOOL RightClick(Interface*, ViewExp*) override { return TRUE; }
    void EnterMode(Interface* ip) override
    {
        // Each pushed prompt is popped in ExitMode, and the toolbar button is checked for as long
        // as the mode lasts.
        if (ip)
            ip->PushPrompt(getResMgr()->getString(kAlignPrompt));
        MainToolbarSetButtonCheck(kAlignFlyoutButton, TRUE);
    }
    void ExitMode(Interface* ip) override
    {
        if (ip)
            ip->PopPrompt();
        MainToolbarSetButtonCheck(kAlignFlyoutButton, FALSE);
    }
    HCURSOR GetDefCursor(Interface*) override { return GetAlignCursor(kAlignDefaultCursor); }
    HCURSOR GetHitCursor(Interface*) override { return GetAlignCursor(kAlignHitCursor); }
    int PickKind() override { return kAlignPickKind; }

  private:
    INode* m_lastHit = nullptr;
};

} // namespace

std::string AlignCoordSysName()
{
    // Indices 1 to 5 map onto five consecutive strings: 2 gives 30207, world. From 9 on the system
    // has a name of its own, and other values give an empty string.
    const int index = XformGetRefCoordSys(1);
    if (index >= 1 && index <= 5)
        return getResMgr()->getString(kAlignCoordSysFirstName + index - 1);
    if (index >= kAlignPickedCoordSys) {
        CStr name;
        GetRefCoordSysName(index, name);
        return name.data();
    }
    return std::string();
}

void AlignCommandRun()
{
    if (NodeSelGetCount(GetSelectionSet()) == 0) {
        ModalMessageBoxA(AlignMainWindow(), getResMgr()->getString(kAlignNoSelection),
                         getResMgr()->getString(kAlignCaption), MB_OK | MB_ICONWARNING);
        // ExitMode, which clears the button after a pick, does not run on this path, so it is
        // cleared here.
        MainToolbarSetButtonCheck(kAlignFlyoutButton, FALSE);
        return;
    }
    // Done before the mode starts, since the mode hands out these cursors through GetAlignCursor.
    LoadAlignCursors();
    if (Interface* ip = GetCOREInterface())
        ip->SetPickMode(GetAlignPickMode());
}

PickModeCallback* GetAlignPickMode()
{
    // One instance for the life of the program, so the pointer given to SetPickMode stays valid
    // after this call.
    static AlignPickMode s_mode;
    return &s_mode;
}

Box3 GetNodeBoxUnderTM(INode* node, const Matrix3& tm)
{
    // Returned as constructed when the node is null or evaluates to no object.
    Box3 box;
    Object* object = node ? node->EvalWorldState(GetTimeAndPlayback().GetTime()).obj : nullptr;
    if (object) {
        Matrix3 under = tm;
        object->GetDeformBBox(GetTimeAndPlayback().GetTime(), box, &under, FALSE);
    }
    return box;
}

Point3 GetAlignPoint(INode* node, int choice, const Matrix3& frame)
{
    if (!node)
        return Point3(0.0f, 0.0f, 0.0f);
    const TimeValue t = GetTimeAndPlayback().GetTime();
    // Takes world points into the frame.
    const Matrix3 toFrame = Inverse(frame);
    switch (choice) {
    case kAlignCurrentPivot:
    case kAlignTargetPivot:
        return node->GetNodeTM(t).GetTrans() * toFrame;
    case kAlignCurrentMin:
    case kAlignTargetMin:
        // The box is computed along the axes of the frame, not along the world's and then turned,
        // so its corners are the true extremes in the directions of the move.
        return GetNodeBoxUnderTM(node, node->GetObjectTM(t) * toFrame).pmin;
    case kAlignCurrentMax:
    case kAlignTargetMax:
        return GetNodeBoxUnderTM(node, node->GetObjectTM(t) * toFrame).pmax;
    case kAlignCurrentCentre:
    case kAlignTargetCentre: {
        const Box3 box = GetNodeBoxUnderTM(node, node->GetObjectTM(t) * toFrame);
        // Corners (0, 0, 0) and (4, 2, 6) give (2, 1, 3).
        return (box.pmin + box.pmax) * 0.5f;
    }
    default:
        return Point3(0.0f, 0.0f, 0.0f);
    }
}

AlignChoices GetAlignChoices()
{
    return s_alignChoices;
}

void ResetAlignState()
{
    // Resets only the choices; the saved window place stays.
    s_alignChoices = AlignChoices{{0, 0, 0}, kAlignCurrentCentre, kAlignTargetCentre, {0, 0, 0}, {0, 0, 0}};
}

void RunAlignDialog(INode* target)
{
    // Set before the dialog opens, because WM_INITDIALOG already reads the name and previews, and
    // cleared once it has closed.
    s_alignTarget = target;
    ModalDialogBoxA(getResMgr()->getHInst(kAlignModule), MAKEINTRESOURCEA(kAlignDialog), AlignMainWindow(),
                    AlignDlgProc, 0);
    s_alignTarget = nullptr;
}

void ApplyAlign()
{
    if (!s_alignTarget)
        return;
    const TimeValue t = GetTimeAndPlayback().GetTime();
    const bool subObject = TaskGetSubObjectLevel() != 0;
    // A sub-object selection is handled as a whole, in one pass.
    const int count = subObject ? 1 : NodeSelGetCount(GetSelectionSet());
    // Turning and scaling come first because they change the boxes from which AlignPositions
    // measures its minimum, centre and maximum points.
    AlignTurnAndScale(t, subObject, count);
    AlignPositions(t, subObject, count);
}

INT_PTR CALLBACK AlignDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        OnAlignInit(dialog);
        return TRUE;
    case WM_COMMAND:
        return OnAlignCommand(dialog, LOWORD(wParam));
    case WM_DESTROY:
        // The window still has its rectangle at this point; the next opening reads the corner from
        // it.
        GetWindowRect(dialog, &s_alignPlace);
        return FALSE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command internally, so they are masked off before
        // the comparison.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) {
            getHelpSys()->help(HELP_TYPE_CONTEXT, kAlignHelpId);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
