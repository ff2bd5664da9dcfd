/*
 * Lays a picked face of the selection on a second picked face. The mode's mouse callback fills
 * shared markers during two drags, copies them into the dialog's picks at the second release and
 * runs the modal dialog. The dialog opens a hold; its handlers restore that hold and call
 * ApplyNormalAlign with the current angle, offset and flip, so that a preview starts from the
 * scene as it was. SetNormalAlignPicks has to run before the dialog opens, since the first preview
 * comes during its initialization. OK accepts the hold and Cancel drops it.
 */
#include <modes/NormalAlign.h>

#include <modes/ModeStack.h>
#include <modes/Playback.h>
#include <modes/TransformMouseProc.h>
#include <modes/ViewNavDrags.h>
#include <modes/intern/AlignMarkers.h>

#include <scene/Redraw.h>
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
#include <orvane/Object.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <orvane/interact/CommandMode.h>
#include <tessal/Decomp.h>
#include <tessal/Quat.h>
#include <tessal/Ray.h>

#include <array>

namespace {

constexpr int kAlignDialogModule = 3;
constexpr int kSecondCursorModule = 2;
constexpr int kPickSourcePrompt = 30255;
constexpr int kPickTargetPrompt = 30256;
constexpr int kNormalAlignNoSelection = 31145;
constexpr int kNormalAlignCaption = 31147;
constexpr int kNormalAlignUndoName = 30252;
constexpr DWORD kNormalAlignHelpId = 11130;
constexpr int kNormalAlignFlyout = 50012;
constexpr int kNormalAlignRedraw = 2;
constexpr int kNormalAlignPoints = 2;
// The standard mode the mode leaves for.
constexpr int kStandardMoveMode = 1;
// A hover value is the matching press value plus 8 (17 + 8 = 25, 36 + 8 = 44), so the two tests of
// a phase differ in that bit only.
constexpr int kSourceHitFlags = 17;
constexpr int kTargetHitFlags = 36;
constexpr int kSourceHoverFlags = 25;
constexpr int kTargetHoverFlags = 44;
constexpr int kSurfaceCursor = 122;
constexpr int kNoSurfaceCursor = 207;
constexpr float kAngleSpinnerLimit = 999999999.0f;
constexpr float kAngleScale = 0.5f;
constexpr float kNormalAlignDegToRad = 0.017453292f;
constexpr float kNormalAlignRadToDeg = 57.29578f;
// Sentinel for s_normalPlace.left: until a dialog has been destroyed once there is no stored
// corner to return to.
constexpr LONG kNeverPlaced = 0x7fffffff;

// The align family's cursors by (module, id), in the order they load.
struct AlignCursor {
    int module;
    int id;
    HCURSOR cursor;
};
// Id 124 stands here twice, once for each module, so a lookup has to compare both fields. A null
// cursor marks an entry still to be loaded.
std::array<AlignCursor, 8> s_alignCursors = {{{3, 123, nullptr},
                                              {3, 124, nullptr},
                                              {3, 207, nullptr},
                                              {3, 122, nullptr},
                                              {3, 208, nullptr},
                                              {3, 204, nullptr},
                                              {kSecondCursorModule, 125, nullptr},
                                              {kSecondCursorModule, 124, nullptr}}};

// The dialog's values and the picks it works from.
BOOL s_normalFlip = FALSE;
// In radians, while the dialog's spinner shows degrees.
float s_normalAngle = 0.0f;
Point3 s_normalOffset(0.0f, 0.0f, 0.0f);
RECT s_normalPlace{kNeverPlaced, 0, 0, 0};
// Kept apart from the markers: a preview moves the source marker, and the next preview must still
// start from the face as it was picked.
NormalAlignPicks s_normalPicks{};

HWND NormalAlignMainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

void NormalAlignPrompt(int id)
{
    if (Interface* ip = GetCOREInterface())
        ip->ReplacePrompt(getResMgr()->getString(id));
}

// Brings an object-space point and normal to world space; false for a zero
// normal, which has no direction to align to.
bool ObjectToWorld(const Matrix3& objectTM, const Point3& point, const Point3& normal, Point3& worldPoint,
                   Point3& worldNormal)
{
    // The normal takes only the rotation, the point the whole transform. The zero test stands
    // before Normalize, which divides by the length; on false neither output is written.
    Matrix3 turn = objectTM;
    turn.NoTrans();
    turn.NoScale();
    const Point3 turned = VectorTransform(turn, normal);
    if (Length(turned) == 0.0f)
        return false;
    worldPoint = point * objectTM;
    worldNormal = Normalize(turned);
    return true;
}

class NormalAlignMode;

// One set shared by the mouse callback, the mode that registers it for display, and
// ApplyNormalAlign, which moves the source marker along with the preview.
AlignMarkers& Markers()
{
    static AlignMarkers s_markers;
    return s_markers;
}

// The two drags: phase 0 picks the source face on the selection, phase 1
// the target face on any object; the second release opens the dialog.
class NormalAlignProc : public MouseCallBack {
  public:
    // A zero answer from Step means that a press hit no node, and the whole pick is dropped then.
    // A window without a viewport leaves phase and markers alone.
    int proc(HWND hwnd, int msg, int point, int, IPoint2 m) override
    {
        Viewport* vp = NavigationViewportOfWindow(hwnd);
        if (!vp)
            return TRUE;
        const int answer = Step(hwnd, vp, msg, point, m);
        if (!answer)
            Reset();
        return answer;
    }
    // The phase goes back to 0 before the mode changes, because EnterMode reads it to choose its
    // prompt.
    void Reset()
    {
        Markers().sourceValid = false;
        Markers().targetValid = false;
        m_phase = 0;
        Markers().Changed();
        GetCommandModeStack().SetStd(kStandardMoveMode);
    }
    int Phase() const { return m_phase; }

  private:
    int Step(HWND hwnd, Viewport* vp, int msg, int point, IPoint2 m)
    {
        const TimeValue t = GetTimeAndPlayback().GetTime();
        AlignMarkers& markers = Markers();
        switch (msg) {
        case MOUSE_ABORT:
        case MOUSE_RIGHTCLICK:
            Reset();
            return TRUE;
        case MOUSE_POINT:
            // Point 0 is the press and the next one the release, hence the two points MouseProc
            // asks for.
            if (point == 0)
                return Press(hwnd, vp, t, m);
            Release(t);
            return TRUE;
        case MOUSE_MOVE:
            // A drag keeps to the node found at its press, with no new hit test. Where the ray
            // misses that node, FaceNormalAtPoint falls back to the object's alignment point; if
            // that fails too the marker turns invalid, and a release there does not advance.
            if (m_phase == 0 && m_source)
                markers.sourceValid =
                    FaceNormalAtPoint(vp, m.x, m.y, m_source, markers.sourcePoint, markers.sourceNormal) != FALSE;
            else if (m_phase == 1 && m_target)
                markers.targetValid =
                    FaceNormalAtPoint(vp, m.x, m.y, m_target, markers.targetPoint, markers.targetNormal) != FALSE;
            markers.Changed();
            RedrawViews(t, kNormalAlignRedraw);
            return TRUE;
        case MOUSE_FREEMOVE: {
            const int flags = m_phase == 0 ? kSourceHoverFlags : kTargetHoverFlags;
            const bool over = HitNodeAtPoint(hwnd, t, m.x, m.y, flags, nullptr) != nullptr;
            SetCursor(GetAlignCursor(over ? kSurfaceCursor : kNoSurfaceCursor));
            return TRUE;
        }
        default:
            return TRUE;
        }
    }
    int Press(HWND hwnd, Viewport* vp, TimeValue t, IPoint2 m)
    {
        AlignMarkers& markers = Markers();
        INode* node = HitNodeAtPoint(hwnd, t, m.x, m.y, m_phase == 0 ? kSourceHitFlags : kTargetHitFlags, nullptr);
        if (!node)
            return FALSE;
        if (m_phase == 0) {
            m_source = node;
            markers.sourceValid =
                FaceNormalAtPoint(vp, m.x, m.y, node, markers.sourcePoint, markers.sourceNormal) != FALSE;
            markers.targetValid = false;
        } else {
            m_target = node;
            markers.targetValid =
                FaceNormalAtPoint(vp, m.x, m.y, node, markers.targetPoint, markers.targetNormal) != FALSE;
        }
        markers.Changed();
        RedrawViews(t, kNormalAlignRedraw);
        return TRUE;
    }
    void Release(TimeValue t)
    {
        AlignMarkers& markers = Markers();
        if (m_phase == 0) {
            // Without a valid source face the phase stays 0, and the user can drag again.
            if (markers.sourceValid) {
                m_phase = 1;
                NormalAlignPrompt(kPickTargetPrompt);
            }
            return;
        }
        if (markers.targetValid) {
            // Handed over first, because the dialog already previews with the picks while it
            // initializes. The dialog is modal, so the lines after it run once the hold is closed,
            // and they end the mode for OK and Cancel alike.
            SetNormalAlignPicks(
                NormalAlignPicks{markers.sourcePoint, markers.sourceNormal, markers.targetPoint, markers.targetNormal});
            RunNormalAlignDialog();
            markers.sourceValid = false;
            markers.targetValid = false;
            m_phase = 0;
            GetCommandModeStack().SetStd(kStandardMoveMode);
        }
        markers.Changed();
        RedrawViews(t, kNormalAlignRedraw);
    }

    int m_phase = 0;
    INode* m_source = nullptr;
    INode* m_target = nullptr;
};

class NormalAlignMode : public CommandMode {
  public:
    int Class() override { return PICK_COMMAND; }
    int ID() override { return MODE_ID_NORMAL_ALIGN; }
    MouseCallBack* MouseProc(int* numPoints) override
    {
        if (numPoints)
            *numPoints = kNormalAlignPoints;
        return &m_proc;
    }
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_SELECTED; }
    BOOL ChangeFG(CommandMode*) override { return TRUE; }
    // ExitMode leaves the phase as it is, so a mode entered again between the two drags asks for
    // the target face.
    void EnterMode() override
    {
        AddSceneDisplayCallback(1, &Markers());
        NormalAlignPrompt(m_proc.Phase() == 0 ? kPickSourcePrompt : kPickTargetPrompt);
        MainToolbarSetButtonCheck(kNormalAlignFlyout, TRUE);
    }
    void ExitMode() override
    {
        RemoveSceneDisplayCallback(1, &Markers());
        MainToolbarSetButtonCheck(kNormalAlignFlyout, FALSE);
    }

  private:
    NormalAlignProc m_proc;
};

// ---- the dialog ----

// The node turns reach through a selected ancestor with affect-children
// on: those nodes follow their parent.
bool FollowsSelectedAncestor(INode* node)
{
    // With affect-children off a parent does not carry its children, so a selected child has to be
    // transformed itself.
    if (!GetAffectChildren())
        return false;
    INode* parent = node->GetParentNode();
    return parent && !parent->IsRootNode() && IsAncestorSelected(GetSelectionSet(), node);
}

// The float type marks the angle, which gets a fixed scale; the three distances use automatic
// scaling. A control the dialog lacks is passed over.
void NormalAlignSpinnerSetup(HWND dialog, int spin, int edit, int type)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, spin));
    if (!spinner)
        return;
    spinner->LinkToEdit(GetDlgItem(dialog, edit), type);
    spinner->SetLimits(-kAngleSpinnerLimit, kAngleSpinnerLimit, FALSE);
    if (type == EDITTYPE_FLOAT)
        spinner->SetScale(kAngleScale);
    else
        spinner->SetAutoScale(TRUE);
    spinner->SetValue(0.0f, FALSE);
    ReleaseISpinner(spinner);
}

// A missing control reads as 0, which the callers take as no turn or no shift.
float NormalAlignSpinnerValue(HWND dialog, int spin)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, spin));
    if (!spinner)
        return 0.0f;
    const float value = spinner->GetFVal();
    ReleaseISpinner(spinner);
    return value;
}

// Transforms the selection from where it stands now, so the handlers restore the hold before
// calling it again. Otherwise a face moved without a turn from x = 0 to a target at x = 10 would
// stand at 20 after the second preview.
void NormalAlignPreview()
{
    ApplyNormalAlign(s_normalAngle, s_normalOffset, s_normalFlip);
    RedrawViews(GetTimeAndPlayback().GetTime(), kNormalAlignRedraw);
}

void OnNormalAlignInit(HWND dialog)
{
    SetWindowContextHelpId(dialog, kNormalAlignHelpId);
    // Opened before the first preview, so that its changes are recorded; IDOK and IDCANCEL close
    // it.
    theHold.Begin();
    s_normalFlip = FALSE;
    s_normalAngle = 0.0f;
    s_normalOffset = Point3(0.0f, 0.0f, 0.0f);
    NormalAlignSpinnerSetup(dialog, kNormalAlignAngleSpin, kNormalAlignAngleEdit, EDITTYPE_FLOAT);
    NormalAlignSpinnerSetup(dialog, kNormalAlignXSpin, kNormalAlignXEdit, EDITTYPE_UNIVERSE);
    NormalAlignSpinnerSetup(dialog, kNormalAlignYSpin, kNormalAlignYEdit, EDITTYPE_UNIVERSE);
    NormalAlignSpinnerSetup(dialog, kNormalAlignZSpin, kNormalAlignZEdit, EDITTYPE_UNIVERSE);
    NormalAlignPreview();
    // The window's place outlives the dialog, while the values above start from zero in each run.
    if (s_normalPlace.left == kNeverPlaced)
        CenterWindow(dialog, GetParent(dialog));
    else
        SlideWindow(dialog, s_normalPlace.left, s_normalPlace.top);
}

void OnNormalAlignSpinner(HWND dialog)
{
    // Whichever spinner changed, all four are read again. The angle goes from degrees to radians
    // (90 becomes about 1.5708) and is snapped; the spinner is rewritten only if snapping changed
    // it, so an accepted entry is not altered by a conversion there and back.
    const float typed = NormalAlignSpinnerValue(dialog, kNormalAlignAngleSpin) * kNormalAlignDegToRad;
    s_normalAngle = SnapRoundAngle(typed, FALSE, FALSE);
    if (s_normalAngle != typed) {
        if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, kNormalAlignAngleSpin))) {
            spinner->SetValue(s_normalAngle * kNormalAlignRadToDeg, FALSE);
            ReleaseISpinner(spinner);
        }
    }
    s_normalOffset =
        Point3(NormalAlignSpinnerValue(dialog, kNormalAlignXSpin), NormalAlignSpinnerValue(dialog, kNormalAlignYSpin),
               NormalAlignSpinnerValue(dialog, kNormalAlignZSpin));
    // Takes back the preceding preview but leaves the hold open for the next one.
    theHold.Restore();
    NormalAlignPreview();
}

} // namespace

// Entries already filled are kept, so each command can call this; an entry whose load gave null is
// tried again.
void LoadAlignCursors()
{
    for (AlignCursor& c : s_alignCursors) {
        if (!c.cursor)
            c.cursor = getResMgr()->getCursor(c.id, getResMgr()->getHInst(c.module));
    }
}

HCURSOR GetAlignCursor(int id, int module)
{
    for (const AlignCursor& c : s_alignCursors) {
        if (c.id == id && c.module == module)
            return c.cursor;
    }
    return nullptr;
}

CommandMode* GetNormalAlignMode()
{
    static NormalAlignMode s_mode;
    return &s_mode;
}

void NormalAlignCommandRun()
{
    if (NodeSelGetCount(GetSelectionSet()) == 0) {
        ModalMessageBoxA(NormalAlignMainWindow(), getResMgr()->getString(kNormalAlignNoSelection),
                         getResMgr()->getString(kNormalAlignCaption), MB_OK | MB_ICONWARNING);
        // ExitMode, which otherwise releases the button, does not run here because the mode was
        // not entered.
        MainToolbarSetButtonCheck(kNormalAlignFlyout, FALSE);
        return;
    }
    // The mode's hover handling looks its cursors up, so they are loaded before it starts.
    LoadAlignCursors();
    GetCommandModeStack().Set(GetNormalAlignMode());
}

// Intersects in the object's own space and brings the result back through ObjectToWorld. The
// outputs are written on success only, and the normal then has length 1, so callers must test the
// result first.
BOOL FaceNormalAtPoint(Viewport* vp, int x, int y, INode* node, Point3& point, Point3& normal)
{
    if (!vp || !node)
        return FALSE;
    const TimeValue t = GetTimeAndPlayback().GetTime();
    Object* object = node->EvalWorldState(t).obj;
    if (!object)
        return FALSE;
    Ray view;
    vp->MapScreenToViewRay(static_cast<float>(x), static_cast<float>(y), view);
    const Matrix3 objectTM = node->GetObjectTM(t);
    const Matrix3 toObject = Inverse(objectTM);
    Ray local;
    // The ray starts in view space: viewToWorld takes it to the world, the inverse object
    // transform into the object. The direction goes through VectorTransform, as a translation must
    // not change it.
    local.p = (view.p * vp->viewToWorld) * toObject;
    local.dir = VectorTransform(toObject, VectorTransform(vp->viewToWorld, view.dir));
    float at = kNoHitDistance;
    Point3 hitNormal;
    // A hit with a zero normal goes on to the alignment point just like a miss.
    if (object->IntersectRay(t, local, at, hitNormal) &&
        ObjectToWorld(objectTM, local.p + local.dir * at, hitNormal, point, normal))
        return TRUE;
    Point3 alignPoint;
    Point3 alignNormal;
    if (!object->GetAlignmentPointAndNormal(t, alignPoint, alignNormal))
        return FALSE;
    return ObjectToWorld(objectTM, alignPoint, alignNormal, point, normal) ? TRUE : FALSE;
}

void SetNormalAlignPicks(const NormalAlignPicks& picks)
{
    s_normalPicks = picks;
}

void RunNormalAlignDialog()
{
    ModalDialogBoxA(getResMgr()->getHInst(kAlignDialogModule), MAKEINTRESOURCEA(kNormalAlignDialog),
                    NormalAlignMainWindow(), NormalAlignDlgProc, 0);
}

void ApplyNormalAlign(float angle, const Point3& offset, BOOL flip)
{
    const TimeValue t = GetTimeAndPlayback().GetTime();
    // The source frame is laid exactly on the target frame, so the normal is reversed first to
    // make the faces meet. With both normals (0,0,1), the frame is built on (0,0,-1), and carrying
    // that onto (0,0,1) leaves the real source normal at (0,0,-1).
    const Point3 sourceNormal = flip ? s_normalPicks.sourceNormal : -s_normalPicks.sourceNormal;
    Matrix3 target;
    SetMatrixFromNormal(s_normalPicks.targetNormal, target);
    target.SetTrans(s_normalPicks.targetPoint);
    // Both steps act in the frame's own axes: a point is shifted by the offset, then spun about
    // the normal, then placed on the target. The X and Y offsets therefore follow the spun axes.
    target.PreRotateZ(angle);
    target.PreTranslate(offset);
    Matrix3 source;
    SetMatrixFromNormal(sourceNormal, source);
    source.SetTrans(s_normalPicks.sourcePoint);
    // From the world into the source frame, then out through the target frame. The source point
    // becomes (0,0,0) on the way, so with a zero offset it lands exactly on the target point.
    const Matrix3 carry = Inverse(source) * target;
    AffineParts parts;
    decomp_affine(carry, &parts);
    // A point p goes through carry as p * R + T, so the rotation is applied before the move below;
    // the other order would turn the translation as well.
    const Quat turn = parts.q;
    Point3 move = carry.GetTrans();

    AlignMarkers& markers = Markers();
    // Built from the pick without the reversal, so the marker shows the face's own normal where
    // the preview has put it.
    markers.sourceNormal = Normalize(VectorTransform(carry, s_normalPicks.sourceNormal));
    markers.sourcePoint = s_normalPicks.sourcePoint * carry;
    markers.Changed();

    Matrix3 world;
    // At a sub-object level only the sub-object selection is transformed, and the loop over the
    // nodes is not reached.
    if (TaskGetSubObjectLevel() != 0) {
        AngAxis turnAxis(turn);
        TaskRotateSubObjects(t, world, turnAxis);
        TaskMoveSubObjects(t, world, move);
        return;
    }
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        // A node its selected ancestor carries would get the transform twice: a move of 10 would
        // take it 20.
        if (!node || FollowsSelectedAncestor(node))
            continue;
        node->Rotate(t, world, turn, FALSE, GetAffectChildren(), GetPivotMode(), FALSE);
        node->Move(t, world, move, FALSE, GetAffectChildren(), GetPivotMode(), FALSE);
    }
}

INT_PTR CALLBACK NormalAlignDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        OnNormalAlignInit(dialog);
        return TRUE;
    case CC_SPINNER_CHANGE:
        OnNormalAlignSpinner(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kNormalAlignFlip:
            // The old preview goes before the new flip is applied; angle and offset stay those of
            // the last spinner change.
            theHold.Restore();
            s_normalFlip = IsDlgButtonChecked(dialog, kNormalAlignFlip) == BST_CHECKED ? TRUE : FALSE;
            NormalAlignPreview();
            return TRUE;
        case IDOK:
            // Earlier previews were restored, so the undo step holds the last one only.
            theHold.Accept(kNormalAlignUndoName);
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            theHold.Cancel();
            RedrawViews(GetTimeAndPlayback().GetTime(), kNormalAlignRedraw);
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        // Both ways of closing pass through here, while the window still has its rectangle.
        GetWindowRect(dialog, &s_normalPlace);
        return FALSE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam itself, so they are masked off: 0xF181 & 0xFFF0
        // gives 0xF180, which is SC_CONTEXTHELP.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) {
            getHelpSys()->help(HELP_TYPE_CONTEXT, kNormalAlignHelpId);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
