/*
 * Mirrors the selected nodes about one or two of their transform axes, with an offset and optional
 * clones, and shows the result behind a modal dialog. MirrorCommandRun opens the dialog,
 * MirrorDlgProc passes its messages to the handlers, and these change s_mirror and s_mirrorOffset
 * before ApplyMirror runs. Each preview lies inside an open hold, which a new choice restores
 * before mirroring again, so the previews do not add up. An outer super hold spans the clones and
 * the preview; OK accepts both levels as one undo step, and Cancel drops them and puts the opening
 * choices back.
 */
#include <modes/Mirror.h>

#include <modes/Align.h>
#include <modes/Playback.h>
#include <modes/TransformSelectionProcessor.h>
#include <modes/intern/SelectionWalk.h>

#include <scene/NodeClone.h>
#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/ToolInterfaces.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <quenta/MacroRecorder.h>
#include <tessal/Decomp.h>
#include <tessal/Quat.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kMirrorModule = 3;
constexpr int kMirrorNoSelectionCaption = 30665;
constexpr int kMirrorNoSelectionText = 30666;
constexpr int kMirrorTitleFront = 30327;
constexpr int kMirrorTitleBack = 30328;
constexpr int kMirrorUndoName = 30251;
constexpr DWORD kMirrorHelpId = 11120;
constexpr int kMirrorRedraw = 2;
constexpr int kMirrorOffsetLimit = 999999999;
// What the controller option hands the controller besides the axis.
constexpr int kMirrorControllerScope = 2;
constexpr int kMirrorControllerFlags = 0;

// Per axis radio: the scale applied in the transform axes, the axes the
// offset moves along, and the mirrored axis of a single-axis choice.
struct MirrorParams {
    Point3 scale;
    Point3 offsetMask;
    int axisIndex;
};
// Rows follow the order of the axis radios, as ParamsOf indexes them by id. Two negative scales
// make a half turn about the third axis and not a reflection, so those rows have no single
// mirrored axis and carry -1.
const MirrorParams kMirrorParams[] = {
    {{-1, 1, 1}, {1, 0, 0}, 0},   {{1, -1, 1}, {0, 1, 0}, 1},   {{1, 1, -1}, {0, 0, 1}, 2},
    {{-1, -1, 1}, {1, 1, 0}, -1}, {{1, -1, -1}, {0, 1, 1}, -1}, {{-1, 1, -1}, {1, 0, 1}, -1},
};

MirrorChoices s_mirror = {kMirrorX, kMirrorNoClone, TRUE, FALSE};
// The choices at opening, which Cancel puts back.
MirrorChoices s_mirrorAtOpening = s_mirror;
float s_mirrorOffset = 0.0f;

HWND MirrorMainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

const MirrorParams& ParamsOf(int axis)
{
    // Counts on six consecutive ids from kMirrorX: kMirrorX + 2 takes row 2 with scale (1, 1, -1).
    // An axis outside the six falls back to the first row.
    const int i = axis - kMirrorX;
    return kMirrorParams[i >= 0 && i < 6 ? i : 0];
}

bool IsEulerController(Control* control)
{
    return control && control->ClassID() == Class_ID(kMirrorEulerControllerA, kMirrorEulerControllerB);
}

Object* BaseObjectOf(INode* node)
{
    Object* object = node ? node->GetObjectRef() : nullptr;
    return object ? object->FindBaseObject() : nullptr;
}

// A parent bone would realign or stretch towards a child the mirror moves:
// its two switches are off while the child is set.
class ParentBoneSwitchesOff {
  public:
    // Only a switch found on is turned off and noted, so the destructor turns on no switch that
    // was off before. Without a parent both notes stay FALSE and the destructor leaves the null
    // pointer alone. With both false the length switch is not touched.
    ParentBoneSwitchesOff(INode* node, bool both) : m_parent(node->GetParentNode())
    {
        if (!m_parent)
            return;
        m_align = m_parent->GetBoneAutoAlign();
        m_freeze = both ? m_parent->GetBoneFreezeLen() : FALSE;
        if (m_align)
            m_parent->SetBoneAutoAlign(FALSE);
        if (m_freeze)
            m_parent->SetBoneFreezeLen(FALSE);
    }
    ~ParentBoneSwitchesOff()
    {
        if (m_align)
            m_parent->SetBoneAutoAlign(TRUE);
        if (m_freeze)
            m_parent->SetBoneFreezeLen(TRUE);
    }
    ParentBoneSwitchesOff(const ParentBoneSwitchesOff&) = delete;
    ParentBoneSwitchesOff& operator=(const ParentBoneSwitchesOff&) = delete;

  private:
    INode* m_parent;
    BOOL m_align = FALSE;
    BOOL m_freeze = FALSE;
};

void CollectSubtree(INode* node, TimeValue t, const Matrix3& reflect, std::vector<std::pair<INode*, Matrix3>>& out)
{
    // With row vectors the reflection acts after the node's own world transform. Parents come
    // before their children in out.
    out.emplace_back(node, node->GetNodeTM(t) * reflect);
    for (int i = 0; i < node->NumberOfChildren(); ++i)
        CollectSubtree(node->GetChildNode(i), t, reflect, out);
}

// The reflected transform made right-handed again: the bone axis and the
// next one kept, the third their cross product.
Matrix3 RightHanded(const Matrix3& m, int boneAxis)
{
    // Brings an axis of any sign into 0 to 2: -1 gives 2 and 4 gives 1.
    const int b = ((boneAxis % 3) + 3) % 3;
    const int b1 = (b + 1) % 3;
    const int b2 = (b + 2) % 3;
    Matrix3 r;
    r.SetRow(b, m.GetRow(b));
    r.SetRow(b1, m.GetRow(b1));
    // A reflection leaves the rows left-handed, which a rotation cannot express. For the identity
    // mirrored in X and bone axis 0 the kept rows are (-1, 0, 0) and (0, 1, 0), and their cross
    // product turns the third from (0, 0, 1) to (0, 0, -1). Normalize gives it length 1 whatever
    // scale it had.
    r.SetRow(b2, Normalize(CrossProd(m.GetRow(b), m.GetRow(b1))));
    r.SetRow(3, m.GetTrans());
    return r;
}

void MirrorBoneTree(INode* node, TimeValue t, const Matrix3& reflect)
{
    // All target transforms are read before the first is set, because setting a parent would carry
    // its children along and spoil what is read from them. Setting parents first then lets each
    // child end at its own target.
    std::vector<std::pair<INode*, Matrix3>> collected;
    CollectSubtree(node, t, reflect, collected);
    for (const auto& entry : collected) {
        INode* n = entry.first;
        ParentBoneSwitchesOff off(n, true);
        n->SetNodeTM(t, RightHanded(entry.second, n->GetBoneAxis()));
        n->InvalidateNodeTM();
        if (INode* parent = n->GetParentNode())
            parent->InvalidateNodeTM();
    }
}

void MoveByOffset(INode* node, TimeValue t, const Matrix3& axes, const Point3& move, int localOrigin)
{
    ParentBoneSwitchesOff off(node, false);
    node->Move(t, axes, move, localOrigin, TRUE, 0, FALSE);
}

// The Euler rotation of the special controller's rotation track, reflected
// as the node was.
void MirrorEulerRotation(Control* control, TimeValue t, const Matrix3& reflect)
{
    Control* rotation = control->GetRotationController();
    auto* euler = rotation ? static_cast<IEulerControl*>(rotation->GetInterface(I_ROT_EULER)) : nullptr;
    if (!euler)
        return;
    float angles[3] = {0.0f, 0.0f, 0.0f};
    euler->GetEulerAngles(t, angles);
    Matrix3 r;
    r.RotateX(angles[0]);
    r.RotateY(angles[1]);
    r.RotateZ(angles[2]);
    // decomp_affine splits the sign of the reflection from the rotation, so parts.q is a true
    // rotation that Euler angles can hold.
    AffineParts parts;
    decomp_affine(r * reflect, &parts);
    QuatToEuler(parts.q, angles);
    euler->SetEulerAngles(t, angles);
}

void MirrorMakeClones(int kind)
{
    if (kind == kMirrorNoClone)
        return;
    // Sharing is off just while the clones are made, since a clone with a shared transform
    // controller would move along with its original. Which kind of clone was chosen is not used
    // here; it takes effect in OnMirrorOk.
    SetShareTMControllerOnClone(FALSE);
    MakeSelectionClones(GetSelectionCloner()->CloneState(), 1);
    SetShareTMControllerOnClone(TRUE);
}

void MirrorPreview()
{
    ApplyMirror(s_mirror.axis, s_mirrorOffset);
    RedrawViews(GetTimeAndPlayback().GetTime(), kMirrorRedraw);
}

void MirrorRestoreAndPreview()
{
    // Without the restore the new mirror would act on the mirrored nodes: X twice would put them
    // back where they started.
    theHold.Restore();
    MirrorPreview();
}

void OnMirrorInit(HWND dialog)
{
    SetWindowContextHelpId(dialog, kMirrorHelpId);
    const std::string title = std::string(getResMgr()->getString(kMirrorTitleFront)) + AlignCoordSysName() +
                              getResMgr()->getString(kMirrorTitleBack);
    SetWindowTextA(dialog, title.c_str());
    CheckRadioButton(dialog, kMirrorX, kMirrorZX, s_mirror.axis);
    // Saved before the clone kind and the bones choice are corrected for this selection, so Cancel
    // brings back the choices as they were.
    s_mirrorAtOpening = s_mirror;
    if (!AnySelectedCanInstance()) {
        if (s_mirror.clone == kMirrorInstance || s_mirror.clone == kMirrorReference)
            s_mirror.clone = kMirrorCopy;
        EnableWindow(GetDlgItem(dialog, kMirrorInstance), FALSE);
        EnableWindow(GetDlgItem(dialog, kMirrorReference), FALSE);
    }
    CheckRadioButton(dialog, kMirrorNoClone, kMirrorReference, s_mirror.clone);
    s_mirrorOffset = 0.0f;
    if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, kMirrorOffsetSpin))) {
        spinner->SetLimits(-kMirrorOffsetLimit, kMirrorOffsetLimit, FALSE);
        spinner->SetAutoScale(TRUE);
        spinner->LinkToEdit(GetDlgItem(dialog, kMirrorOffsetEdit), EDITTYPE_UNIVERSE);
        spinner->SetValue(0.0f, FALSE);
        ReleaseISpinner(spinner);
    }
    if (!NoSelectedSpecialController()) {
        s_mirror.bones = FALSE;
        EnableWindow(GetDlgItem(dialog, kMirrorBones), FALSE);
    }
    CheckDlgButton(dialog, kMirrorController, s_mirror.controller ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kMirrorBones, s_mirror.bones ? BST_CHECKED : BST_UNCHECKED);
    // The order matters: the clones are made inside the super hold but before the inner Begin, so
    // a restore of the preview undoes the mirror and keeps the clones.
    theHold.SuperBegin();
    MirrorMakeClones(s_mirror.clone);
    theHold.Begin();
    MirrorPreview();
    CenterWindow(dialog, GetParent(dialog));
}

// Only a change to or from no clone remakes the clones; the kind of clone
// matters only at OK.
void OnMirrorCloneKind(int kind)
{
    const int before = s_mirror.clone;
    if (before != kMirrorNoClone && kind != kMirrorNoClone) {
        s_mirror.clone = kind;
        return;
    }
    // The recorder is off while clones are dropped and made again, so these preview steps stay out
    // of a macro.
    if (macroRecorder)
        macroRecorder->Disable();
    // The selection's cancel cancels the open preview hold first.
    CancelSelectionClones(GetSelectionCloner()->CloneState());
    s_mirror.clone = kind;
    MirrorMakeClones(kind);
    theHold.Begin();
    MirrorPreview();
    if (macroRecorder)
        macroRecorder->Enable();
}

void OnMirrorOk(HWND dialog)
{
    // The inner hold is closed first, then the clones are finished, then the super hold gives the
    // whole its undo name. The clone kind goes over as its distance from kMirrorCopy, so a copy is
    // 0.
    theHold.Accept(kMirrorUndoName);
    if (s_mirror.clone != kMirrorNoClone)
        FinishSelectionClones(GetSelectionCloner()->CloneState(), s_mirror.clone - kMirrorCopy);
    theHold.SuperAccept(getResMgr()->getString(kMirrorUndoName));
    EndDialog(dialog, 1);
}

void OnMirrorCancel(HWND dialog)
{
    s_mirror = s_mirrorAtOpening;
    // Runs before SuperCancel, as it also closes the preview hold opened inside the super hold.
    CancelSelectionClones(GetSelectionCloner()->CloneState());
    theHold.SuperCancel();
    RedrawViews(GetTimeAndPlayback().GetTime(), kMirrorRedraw);
    EndDialog(dialog, 0);
}

BOOL OnMirrorCommand(HWND dialog, int id)
{
    switch (id) {
    case kMirrorX:
    case kMirrorY:
    case kMirrorZ:
    case kMirrorXY:
    case kMirrorYZ:
    case kMirrorZX:
        s_mirror.axis = id;
        MirrorRestoreAndPreview();
        return TRUE;
    case kMirrorNoClone:
    case kMirrorCopy:
    case kMirrorInstance:
    case kMirrorReference:
        if (id != s_mirror.clone)
            OnMirrorCloneKind(id);
        return TRUE;
    case kMirrorController:
        s_mirror.controller = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? TRUE : FALSE;
        MirrorRestoreAndPreview();
        return TRUE;
    case kMirrorBones:
        s_mirror.bones = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? TRUE : FALSE;
        MirrorRestoreAndPreview();
        return TRUE;
    case IDOK:
        OnMirrorOk(dialog);
        return TRUE;
    case IDCANCEL:
        OnMirrorCancel(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

void OnMirrorSpinner(HWND dialog, int id)
{
    if (id != kMirrorOffsetSpin)
        return;
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, kMirrorOffsetSpin));
    if (!spinner)
        return;
    theHold.Restore();
    s_mirrorOffset = spinner->GetFVal();
    ReleaseISpinner(spinner);
    MirrorPreview();
}

} // namespace

// Finds which of the node's own axes lies closest to the given direction, by the size of the
// cosine, so an opposite direction counts too. For axis (0, 1, 0) and rows (1, 0, 0), (0, 0, 2)
// and (0, -3, 0) the values are 0, 0 and 1, and the answer is 2. A row of zero length counts 0,
// and the first of equals wins.
int MirrorLocalAxis(const Point3& axis, const Matrix3& nodeTM)
{
    int k = 0;
    float best = -1.0f;
    for (int i = 0; i < 3; ++i) {
        const Point3 row = nodeTM.GetRow(i);
        const float length = row.Length();
        const float along = length > 0.0f ? std::fabs(DotProd(axis, row)) / length : 0.0f;
        if (along > best) {
            best = along;
            k = i;
        }
    }
    return k;
}

bool AnySelectedCanInstance()
{
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        Object* base = BaseObjectOf(NodeSelGetNode(selection, i));
        if (base && !base->GetInterface(I_MUST_COPY_ON_CLONE))
            return true;
    }
    return false;
}

bool NoSelectedSpecialController()
{
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        if (node && IsEulerController(node->GetTMController()))
            return false;
    }
    return true;
}

void ApplyMirror(int axis, float offset)
{
    const MirrorParams& p = ParamsOf(axis);
    const TimeValue t = GetTimeAndPlayback().GetTime();
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    // The axes of the whole selection are taken before any node changes, since a change could turn
    // the axes that later nodes are mirrored in.
    std::vector<Matrix3> axes(static_cast<size_t>(count));
    int localOrigin = 0;
    for (int i = 0; i < count; ++i)
        axes[static_cast<size_t>(i)] = GetNodeTransformAxis(i, -1, &localOrigin);

    if (s_mirror.controller && p.axisIndex >= 0) {
        for (int i = 0; i < count; ++i) {
            INode* node = NodeSelGetNode(selection, i);
            Control* control = node ? node->GetTMController() : nullptr;
            auto* notice = control ? static_cast<IMirrorNotice*>(control->GetInterface(I_MIRROR_NOTICE)) : nullptr;
            // A node under a selected ancestor is passed over, as it follows the ancestor's
            // mirror.
            if (!notice || IsAncestorSelected(selection, node))
                continue;
            // The chosen axis belongs to the transform axes; the controller is told the nearest
            // axis of the node itself.
            const int k = MirrorLocalAxis(axes[static_cast<size_t>(i)].GetRow(p.axisIndex), node->GetNodeTM(t));
            notice->MirrorAbout(k, kMirrorControllerScope, kMirrorControllerFlags);
        }
    }

    const Point3 move = p.offsetMask * offset;
    for (const ReachedNode& r : NodesTheChangeReaches(true)) {
        const Matrix3& a = axes[static_cast<size_t>(r.index)];
        // Goes into the transform axes, scales there and comes back to the world. With axes at x =
        // 5 and a mirror in X, a point at x = 7 becomes 2, then -2, then 3.
        const Matrix3 reflect = Inverse(a) * ScaleMatrix(p.scale) * a;
        if (s_mirror.bones) {
            MirrorBoneTree(r.node, t, reflect);
        } else {
            r.node->Scale(t, a, p.scale, localOrigin, TRUE, 0, FALSE);
            Control* control = r.node->GetTMController();
            if (IsEulerController(control))
                MirrorEulerRotation(control, t, reflect);
        }
        // A zero offset moves nothing at all: a controller would key even
        // a null move in animate mode.
        if (offset != 0.0f)
            MoveByOffset(r.node, t, a, move, localOrigin);
    }
}

INT_PTR CALLBACK MirrorDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        OnMirrorInit(dialog);
        return TRUE;
    case CC_SPINNER_CHANGE:
        OnMirrorSpinner(dialog, LOWORD(wParam));
        return TRUE;
    case WM_COMMAND:
        return OnMirrorCommand(dialog, LOWORD(wParam));
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam itself, so they are masked off before the
        // compare.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) {
            getHelpSys()->help(HELP_TYPE_CONTEXT, kMirrorHelpId);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void MirrorCommandRun()
{
    // With nothing selected the dialog does not open, so its handlers start from a selection.
    if (NodeSelGetCount(GetSelectionSet()) == 0) {
        ModalMessageBoxA(MirrorMainWindow(), getResMgr()->getString(kMirrorNoSelectionText),
                         getResMgr()->getString(kMirrorNoSelectionCaption), MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return;
    }
    ModalDialogBoxA(getResMgr()->getHInst(kMirrorModule), MAKEINTRESOURCEA(kMirrorDialog), MirrorMainWindow(),
                    MirrorDlgProc, 0);
}

MirrorChoices GetMirrorChoices()
{
    return s_mirror;
}

// ApplyMirror reads the controller and bones switches from here, but takes axis and offset as
// arguments.
void SetMirrorChoices(const MirrorChoices& choices)
{
    s_mirror = choices;
}

void ResetMirrorState()
{
    s_mirror.axis = kMirrorX;
    s_mirror.clone = kMirrorNoClone;
    s_mirror.bones = FALSE;
}
