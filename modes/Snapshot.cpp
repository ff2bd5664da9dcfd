/*
 * Builds new nodes from the selected ones, driven by a dialog whose mode, copy count and kind are
 * remembered in s_snapshot until reset. The command opens the dialog, and OK stores the choices
 * and passes them to ApplySnapshot, which takes everything it needs as arguments. For each time in
 * the range, ApplySnapshot has SnapshotNode build the nodes, then links them and copies group
 * flags in a second pass. SnapshotNode takes its object from SnapshotObject and its matrix from
 * SnapshotTransform, which must be given the same kind and time. One hold spans the run, so it is
 * undone or cancelled as a unit.
 */
#include <modes/Snapshot.h>

#include <modes/Mirror.h>

#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <aidra/HelpSys.h>
#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/ToolInterfaces.h>
#include <orvane/TriObject.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr int kSnapshotModule = 3;
constexpr int kSnapshotNoSelectionText = 31145;
constexpr int kSnapshotNoSelectionCaption = 31146;
// Names the undo step and also titles the progress bar.
constexpr int kSnapshotUndoName = 30265;
constexpr int kSnapshotFlyoutButton = 60120;
constexpr DWORD kSnapshotHelpId = 11100;
constexpr int kSnapshotRedraw = 2;
constexpr float kSnapshotTimeScale = 10.0f;
constexpr float kSnapshotCopiesScale = 0.1f;
// As many copies as the clone tools make at once: each copy of a range is
// a node per selected node, all in one hold.
constexpr int kSnapshotCopiesMax = 5000;
// The orthographic view's width in world units per unit of its third
// projection word.
constexpr float kSnapshotOrthoUnits = 400.0f;
const char kParticleMeshPrefix[] = "G";

// Holds the radios' control ids rather than separate enum values, so they go straight to
// CheckRadioButton. The range's times are not kept here; the dialog takes them from the animation
// range at every opening.
SnapshotChoices s_snapshot = {kSnapshotSingle, 1, kSnapshotMesh};

HWND SnapshotMainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

Object* SnapshotBaseObject(INode* node)
{
    Object* object = node->GetObjectRef();
    return object ? object->FindBaseObject() : nullptr;
}

// Passes null through, so callers can hand over an object they have not checked.
Object* CloneOf(Object* object)
{
    return object ? static_cast<Object*>(object->Clone(NoRemap())) : nullptr;
}

// The mesh of the node's evaluated state at t: a particle-like object's
// render mesh for the view, else its conversion to a mesh (a copy when the
// conversion is the object itself), else a copy of it.
Object* MeshSnapshot(INode* node, TimeValue t, bool& particles)
{
    Object* evaluated = node->EvalWorldState(t).obj;
    particles = false;
    if (!evaluated)
        return nullptr;
    if (evaluated->IsParticleSystem()) {
        particles = true;
        // Made before a source mesh is known to exist: without the render mesh interface, or when
        // it yields no mesh, the result is an empty mesh object rather than null, and a node is
        // still created.
        TriObject* tri = CreateNewTriObject();
        SnapshotView view(GetActiveViewport());
        BOOL needDelete = FALSE;
        auto* source = static_cast<IRenderMeshSource*>(evaluated->GetInterface(I_RENDER_MESH));
        if (Mesh* mesh = source ? source->GetRenderMesh(t, node, view, needDelete) : nullptr) {
            // The mesh is copied by value because the source may keep ownership of its own;
            // needDelete says when it was made for this call and must be freed here.
            tri->mesh = *mesh;
            if (needDelete)
                delete mesh;
        }
        return tri;
    }
    if (evaluated->CanConvertToType(triObjectClassID)) {
        Object* converted = evaluated->ConvertToType(t, triObjectClassID);
        // The evaluated object belongs to the node's pipeline, so it must not be handed to a new
        // node directly.
        return converted == evaluated ? CloneOf(evaluated) : converted;
    }
    return CloneOf(evaluated);
}

Object* SnapshotObject(INode* node, int kind, TimeValue t, bool& particles)
{
    particles = false;
    Object* object = node->GetObjectRef();
    Object* base = SnapshotBaseObject(node);
    // An object that must be copied on clone cannot be shared, so instance and reference fall back
    // to copy. The change stays local to this function, which does no harm to SnapshotTransform:
    // it only asks whether the kind is mesh.
    if ((kind == kSnapshotInstance || kind == kSnapshotReference) && base && base->GetInterface(I_MUST_COPY_ON_CLONE))
        kind = kSnapshotCopy;
    switch (kind) {
    case kSnapshotCopy:
        return CloneOf(object);
    case kSnapshotInstance:
        // The new node shares the original's object reference, modifiers included, so no clone is
        // made.
        return object;
    case kSnapshotReference:
        return object ? MakeObjectDerivedObject(object) : nullptr;
    default:
        return MeshSnapshot(node, t, particles);
    }
}

Matrix3 SnapshotTransform(INode* node, int kind, TimeValue t)
{
    const Matrix3 tm = node->GetNodeTM(t);
    // The other kinds keep the object unevaluated, so the node's own transform is right for them;
    // only a mesh has a space warp's result baked into its points.
    if (kind != kSnapshotMesh || !node->GetWSMDerivedObject())
        return tm;
    // A space warp leaves the mesh in world space.
    const Matrix3 before = node->GetObjTMBeforeWSM(t);
    const Matrix3 after = node->GetObjTMAfterWSM(t);
    // Cancels the placement the points already contain. Where the pre-warp matrix equals the
    // node's transform, the product is the identity and world-space points stay where they are.
    // Equal matrices before and after mean the points are still in object space, so tm is used as
    // it is.
    return MatricesDiffer(before, after) ? Inverse(before) * tm : tm;
}

// Returns null when there is no object or no node could be made; ApplySnapshot then skips that
// node in its linking pass.
INode* SnapshotNode(INode* node, int kind, TimeValue t)
{
    Interface* ip = GetCOREInterface();
    bool particles = false;
    Object* object = SnapshotObject(node, kind, t, particles);
    if (!ip || !object)
        return nullptr;
    INode* snapshot = ip->CreateObjectNode(object);
    if (!snapshot)
        return nullptr;
    // The prefix goes on before the name is made unique, so uniqueness is tested on the final
    // text: a particle node "Spray01" is tried as "GSpray01".
    CStr name(particles ? kParticleMeshPrefix : "");
    name += node->GetNodeName();
    ip->MakeNameUnique(name);
    snapshot->SetNodeMaterial(node->GetNodeMaterial());
    snapshot->SetWireColour(node->GetWireColour());
    snapshot->SetObjOffsetPos(node->GetObjOffsetPos());
    snapshot->SetObjOffsetRot(node->GetObjOffsetRot());
    snapshot->SetObjOffsetScale(node->GetObjOffsetScale());
    snapshot->SetNodeTM(t, SnapshotTransform(node, kind, t));
    snapshot->SetNodeNameRaw(name.data());
    // A mesh snapshot evaluates the original at t, which need not be the current time, so its
    // cached state is dropped.
    node->InvalidateWorldStateCache();
    return snapshot;
}

void CopyGroupBits(INode* from, INode* to)
{
    to->SetGroupHeadNode(from->IsGroupHeadNode());
    to->SetOpenGroupHeadNode(from->IsOpenGroupHeadNode());
    to->SetInGroup(from->IsInGroup());
    to->SetInOpenGroup(from->IsInOpenGroup());
}

// Limits, scale and edit link are set before the value, so the value is shown in the linked edit's
// format. The FALSE arguments keep the setup from sending change notifications or checking a value
// not yet set.
void SetupSpinner(HWND dialog, int spin, int edit, int type, int low, int high, float scale, int value)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, spin));
    if (!spinner)
        return;
    spinner->SetLimits(low, high, FALSE);
    spinner->SetScale(scale);
    spinner->LinkToEdit(GetDlgItem(dialog, edit), type);
    spinner->SetValue(value, FALSE);
    ReleaseISpinner(spinner);
}

// A missing control reads as 0; for the copy count, ApplySnapshot's clamp raises that to 1.
int SpinnerInt(HWND dialog, int spin)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, spin));
    if (!spinner)
        return 0;
    const int value = spinner->GetIVal();
    ReleaseISpinner(spinner);
    return value;
}

void EnableRangeSpinners(HWND dialog, BOOL on)
{
    for (int id : {kSnapshotFromSpin, kSnapshotToSpin, kSnapshotCopiesSpin}) {
        if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id))) {
            spinner->Enable(on);
            ReleaseISpinner(spinner);
        }
    }
}

void OnSnapshotInit(HWND dialog)
{
    SetWindowContextHelpId(dialog, kSnapshotHelpId);
    SetupSpinner(dialog, kSnapshotFromSpin, kSnapshotFromEdit, EDITTYPE_TIME, INT_MIN, INT_MAX, kSnapshotTimeScale,
                 CmdGetAnimStart());
    SetupSpinner(dialog, kSnapshotToSpin, kSnapshotToEdit, EDITTYPE_TIME, INT_MIN, INT_MAX, kSnapshotTimeScale,
                 CmdGetAnimEnd());
    SetupSpinner(dialog, kSnapshotCopiesSpin, kSnapshotCopiesEdit, EDITTYPE_INT, 1, kSnapshotCopiesMax,
                 kSnapshotCopiesScale, s_snapshot.copies);
    EnableRangeSpinners(dialog, s_snapshot.mode == kSnapshotRange ? TRUE : FALSE);
    // This must run before the radios are checked, or a disabled button could end up selected. The
    // fallback is written to s_snapshot, so it persists even if the dialog is cancelled.
    if (!AnySelectedCanInstance()) {
        if (s_snapshot.kind == kSnapshotInstance || s_snapshot.kind == kSnapshotReference)
            s_snapshot.kind = kSnapshotCopy;
        EnableWindow(GetDlgItem(dialog, kSnapshotInstance), FALSE);
        EnableWindow(GetDlgItem(dialog, kSnapshotReference), FALSE);
    }
    CheckRadioButton(dialog, kSnapshotSingle, kSnapshotRange, s_snapshot.mode);
    // Relies on the four kind radios having consecutive ids, as does the loop in OnSnapshotOk.
    CheckRadioButton(dialog, kSnapshotCopy, kSnapshotMesh, s_snapshot.kind);
    CenterWindow(dialog, GetParent(dialog));
}

void OnSnapshotOk(HWND dialog)
{
    s_snapshot.mode = IsDlgButtonChecked(dialog, kSnapshotSingle) == BST_CHECKED ? kSnapshotSingle : kSnapshotRange;
    for (int id = kSnapshotCopy; id <= kSnapshotMesh; ++id) {
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
            s_snapshot.kind = id;
    }
    const TimeValue from = SpinnerInt(dialog, kSnapshotFromSpin);
    const TimeValue to = SpinnerInt(dialog, kSnapshotToSpin);
    s_snapshot.copies = SpinnerInt(dialog, kSnapshotCopiesSpin);
    // Runs while the dialog is still open; it closes only after the copies are made or cancelled.
    ApplySnapshot(s_snapshot.mode, from, to, s_snapshot.copies, s_snapshot.kind);
    EndDialog(dialog, 1);
}

} // namespace

SnapshotView::SnapshotView(Viewport* viewport) : m_viewport(viewport)
{
    // A null viewport leaves the projection words at zero, which ViewToScreen guards against in
    // its divisions by the view's size.
    if (!viewport)
        return;
    screenW = static_cast<float>(viewport->width);
    screenH = static_cast<float>(viewport->height);
    worldToView = viewport->worldToView;
    orthographic = viewport->IsPerspective() ? FALSE : TRUE;
    for (int i = 0; i < 3; ++i)
        m_words[i] = viewport->projWords[i];
    fov = m_words[2];
    aspect = screenH > 0.0f ? screenW / screenH : 1.0f;
}

Point2 SnapshotView::ViewToScreen(Point3 p)
{
    const float w = screenW;
    const float h = screenH;
    if (orthographic) {
        // Worked example: a third word of 1 gives a view 400 units wide, so x = 100 on an 800
        // pixel screen lands at (0.25 + 0.5) * 800 = 600. The height follows the ratio of the
        // second word to the first, and y is flipped because screen rows grow downwards.
        const float s = m_words[2] * kSnapshotOrthoUnits;
        const float sy = m_words[0] != 0.0f ? s * m_words[1] / m_words[0] : s;
        return Point2(s != 0.0f ? (p.x / s + 0.5f) * w : 0.0f, sy != 0.0f ? (0.5f - p.y / sy) * h : 0.0f);
    }
    // Points ahead have negative z, so the minus sign makes the factor positive. With a 90 degree
    // angle, an 800 pixel width and z = -100 it is 4, putting x = 50 at pixel 600. A point with z
    // = 0 falls on the screen centre instead of dividing by zero.
    const float m = p.z != 0.0f ? -(w / 2.0f) / (p.z * std::tan(m_words[0] / 2.0f)) : 0.0f;
    return Point2(w / 2.0f + p.x * m, h / 2.0f - p.y * m);
}

// Adds no tolerance of its own, so a slight rounding difference can count as a warp in
// SnapshotTransform.
bool MatricesDiffer(const Matrix3& a, const Matrix3& b)
{
    for (int r = 0; r < 4; ++r) {
        if (!(a.GetRow(r) == b.GetRow(r)))
            return true;
    }
    return false;
}

TimeValue SnapshotTime(int i, int copies, TimeValue from, TimeValue to)
{
    // Both ends of the range are included: five copies from 0 to 4800 fall at 0, 1200, 2400, 3600
    // and 4800. A single copy would divide by zero, so its index 0 serves as the fraction and
    // gives `from`. Fractional times are truncated by the cast.
    const float f = copies == 1 ? static_cast<float>(i) : static_cast<float>(i) / static_cast<float>(copies - 1);
    return static_cast<TimeValue>((1.0f - f) * static_cast<float>(from) + f * static_cast<float>(to));
}

// The progress of a range's copies, with Cancel; a single copy shows none.
class SnapshotProgress {
  public:
    explicit SnapshotProgress(int copies) : m_copies(copies)
    {
        if (m_copies > 1)
            StatusProgressStart(getResMgr()->getString(kSnapshotUndoName), TRUE, nullptr, nullptr);
    }
    ~SnapshotProgress()
    {
        if (m_copies > 1)
            StatusProgressEnd();
    }
    // Copying is barred so that one start is matched by exactly one end.
    SnapshotProgress(const SnapshotProgress&) = delete;
    SnapshotProgress& operator=(const SnapshotProgress&) = delete;
    // Shows `done` copies made and lets the Cancel button be pressed;
    // false once it was.
    bool Made(int done)
    {
        if (m_copies <= 1)
            return true;
        const float percent = static_cast<float>(done) * 100.0f / static_cast<float>(m_copies);
        StatusProgressUpdate(percent, TRUE, nullptr);
        if (!StatusGetCancelFlag())
            return true;
        // Cleared once seen, so this cancel does not carry over to a later progress run.
        StatusSetCancelFlag(FALSE);
        return false;
    }

  private:
    int m_copies;
};

void ApplySnapshot(int mode, TimeValue from, TimeValue to, int copies, int kind)
{
    // Single mode ignores the times and count passed in, so the dialog may hand over whatever its
    // disabled spinners hold.
    if (mode == kSnapshotSingle) {
        from = to = CmdGetTime();
        copies = 1;
    }
    copies = std::clamp(copies, 1, kSnapshotCopiesMax);
    theHold.Begin();
    // Read before animation is switched off, so the user's setting can be restored afterwards.
    // With it off, setting transforms at other times does not create keys.
    const BOOL wasAnimating = Animating();
    SuspendAnimate();
    AnimateOff();
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    SnapshotProgress progress(copies);
    bool cancelled = false;
    for (int i = 0; i < copies && !cancelled; ++i) {
        const TimeValue t = SnapshotTime(i, copies, from, to);
        // Each node's latest snapshot, for the hierarchy pass.
        std::map<INode*, INode*> latest;
        // All snapshots of this time are made before linking starts, since a child may precede its
        // parent in the selection. The map is fresh for each copy, so a child is never linked to a
        // parent from another time.
        for (int n = 0; n < count; ++n) {
            INode* node = NodeSelGetNode(selection, n);
            if (node)
                latest[node] = SnapshotNode(node, kind, t);
        }
        for (int n = 0; n < count; ++n) {
            INode* node = NodeSelGetNode(selection, n);
            INode* snapshot = node ? latest[node] : nullptr;
            if (!snapshot)
                continue;
            INode* parent = node->GetParentNode();
            // Only the direct parent counts: if it is not selected, or its snapshot failed, the
            // child is not attached. TRUE keeps the child's world position when it is attached.
            if (parent && parent->Selected() && latest.count(parent) && latest[parent])
                latest[parent]->AttachChild(snapshot, TRUE);
            CopyGroupBits(node, snapshot);
        }
        // Cancel is polled once per copy, after its linking is finished, so a large selection
        // delays the response. It is also honoured after the last copy, which then takes
        // everything back.
        cancelled = !progress.Made(i + 1);
    }
    ResumeAnimate();
    if (wasAnimating)
        AnimateOn();
    // A cancelled snapshot takes back the copies it made.
    if (cancelled)
        theHold.Cancel();
    else
        theHold.Accept(kSnapshotUndoName);
    InvalidateAllViewports();
    RedrawViews(CmdGetTime(), kSnapshotRedraw);
}

INT_PTR CALLBACK SnapshotDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        OnSnapshotInit(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kSnapshotSingle:
            EnableRangeSpinners(dialog, FALSE);
            return TRUE;
        case kSnapshotRange:
            EnableRangeSpinners(dialog, TRUE);
            return TRUE;
        case IDOK:
            OnSnapshotOk(dialog);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command internally, so they are masked off
        // before comparing. Returning TRUE opens the help directly instead of starting the
        // question-mark cursor.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) {
            getHelpSys()->help(HELP_TYPE_CONTEXT, kSnapshotHelpId);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void SnapshotCommandRun()
{
    // Tested before the dialog opens. This path also releases the toolbar button, as no dialog
    // follows.
    if (NodeSelGetCount(GetSelectionSet()) == 0) {
        ModalMessageBoxA(SnapshotMainWindow(), getResMgr()->getString(kSnapshotNoSelectionText),
                         getResMgr()->getString(kSnapshotNoSelectionCaption), MB_OK | MB_ICONWARNING);
        MainToolbarSetButtonCheck(kSnapshotFlyoutButton, FALSE);
        return;
    }
    ModalDialogBoxA(getResMgr()->getHInst(kSnapshotModule), MAKEINTRESOURCEA(kSnapshotDialog), SnapshotMainWindow(),
                    SnapshotDlgProc, 0);
}

SnapshotChoices GetSnapshotChoices()
{
    return s_snapshot;
}

void ResetSnapshotState()
{
    // Keep these values equal to the initialiser of s_snapshot, so a reset matches the starting
    // state.
    s_snapshot = SnapshotChoices{kSnapshotSingle, 1, kSnapshotMesh};
}
