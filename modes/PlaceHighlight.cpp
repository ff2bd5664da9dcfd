/*
 * Moves the selection onto a line through a face picked by dragging, for two modes that share one
 * mouse callback class. A press opens a hold, a move finds the face under the mouse and updates
 * the marker, and the release accepts the hold and returns to the standard mode. One mode places
 * the selection along the mirrored view direction during the drag, the other along the face's
 * normal at the release. The hold is restored before a placement, so that it starts from the
 * positions at the press.
 */
#include <modes/PlaceHighlight.h>

#include <modes/ModeStack.h>
#include <modes/NormalAlign.h>
#include <modes/Playback.h>
#include <modes/ViewNavDrags.h>
#include <modes/intern/AlignMarkers.h>

#include <scene/NodeDisplay.h>
#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/interact/CommandMode.h>
#include <tessal/Decomp.h>
#include <tessal/Matrix3.h>

namespace {

constexpr int kPickFaceNoSelection = 31145;
constexpr int kPlaceHighlightName = 30266; // its warning's caption and undo name
constexpr int kAlignCameraCaption = 31150;
constexpr int kAlignCameraUndoName = 20862;
constexpr int kPickFaceFlyout = 50012;
constexpr int kPickFaceHitFlags = 0x24;
constexpr int kPickFacePoints = 2;
constexpr int kPickFaceStandardMode = 1;
constexpr int kPickFacePressRedraw = 4;
constexpr int kPickFaceStepRedraw = 0;
constexpr int kPickFaceClosingRedraw = 8;
constexpr int kHighlightSurfaceCursor = 204;
constexpr int kHighlightMissCursor = 208;
constexpr int kCameraSurfaceCursor = 124;
constexpr int kCameraMissCursor = 125;
constexpr int kCameraCursorModule = 2;

HWND PickFaceMainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

// Neither another node's target nor selected: the nodes a face may be
// picked on.
class AlignPickFilter : public HitNodeFilter {
  public:
    BOOL AcceptsNode(INode* node) override
    {
        // A selected node moves with the placement, so its own face could not serve as the fixed
        // point.
        return node && !node->GetLookatOwner() && !node->Selected() ? TRUE : FALSE;
    }
};

AlignPickFilter& PickFilter()
{
    static AlignPickFilter s_filter;
    return s_filter;
}

// The drag of both modes.  Place highlight places at every step; align
// camera only shows the face while the button is down and places at the
// release.
class PickFaceProc : public MouseCallBack {
  public:
    explicit PickFaceProc(bool placeWhileDragging) : m_placeWhileDragging(placeWhileDragging) {}
    int proc(HWND hwnd, int msg, int point, int, IPoint2 m) override
    {
        Viewport* vp = NavigationViewportOfWindow(hwnd);
        if (!vp)
            return FALSE;
        const TimeValue t = GetTimeAndPlayback().GetTime();
        switch (msg) {
        case MOUSE_ABORT:
            // Leaving the mode aborts too, after the release has closed
            // the drag's hold.
            if (m_holding)
                theHold.Cancel();
            m_holding = false;
            m_hit = false;
            ClosingRedraw();
            return TRUE;
        case MOUSE_POINT:
            if (point == 0) {
                // The hold spans the whole drag; the press itself places nothing.
                theHold.Begin();
                m_holding = true;
                RedrawViews(t, kPickFacePressRedraw);
            } else {
                Release(hwnd, vp, t, m);
            }
            return TRUE;
        case MOUSE_MOVE:
            if (m_holding && HitFace(hwnd, vp, t, m)) {
                // PlaceSelectionOnLine keeps a node's distance to the picked point. Without the
                // restore that distance would be measured from the previous placement and drift as
                // the drag goes on.
                theHold.Restore();
                if (m_placeWhileDragging)
                    Place(*vp);
                markers.Changed();
                RedrawViews(t, kPickFaceStepRedraw);
            }
            return TRUE;
        case MOUSE_FREEMOVE:
            SetCursor(Cursor(HitNode(hwnd, t, m) != nullptr));
            return TRUE;
        // Only the mode is changed here; an open hold is left to the abort that leaving brings.
        case MOUSE_RIGHTCLICK:
            GetCommandModeStack().SetStd(kPickFaceStandardMode);
            return TRUE;
        default:
            return TRUE;
        }
    }

    // Public because the mode registers this object for display and has to remove the same one on
    // exit.
    AlignMarkers markers;

  private:
    static INode* HitNode(HWND hwnd, TimeValue t, IPoint2 m)
    {
        return HitNodeAtPoint(hwnd, t, m.x, m.y, kPickFaceHitFlags, &PickFilter());
    }
    HCURSOR Cursor(bool overSurface) const
    {
        if (m_placeWhileDragging)
            return GetAlignCursor(overSurface ? kHighlightSurfaceCursor : kHighlightMissCursor);
        return GetAlignCursor(overSurface ? kCameraSurfaceCursor : kCameraMissCursor, kCameraCursorModule);
    }
    // The face under the mouse into the markers; false over empty space,
    // which leaves the last face and placement as they are.
    bool HitFace(HWND hwnd, Viewport* vp, TimeValue t, IPoint2 m)
    {
        INode* node = HitNode(hwnd, t, m);
        SetCursor(Cursor(node != nullptr));
        if (!node)
            return false;
        Point3 point;
        Point3 normal;
        m_hit = FaceNormalAtPoint(vp, m.x, m.y, node, point, normal) != FALSE;
        if (m_hit) {
            markers.targetValid = true;
            markers.targetPoint = point;
            markers.targetNormal = normal;
        }
        return m_hit;
    }
    void Place(const Viewport& vp)
    {
        const Point3 direction = m_placeWhileDragging
                                     ? HighlightDirection(vp, markers.targetPoint, markers.targetNormal)
                                     : markers.targetNormal;
        PlaceSelectionOnLine(markers.targetPoint, direction);
    }
    void Release(HWND hwnd, Viewport* vp, TimeValue t, IPoint2 m)
    {
        // Align camera looks for the face again at the release. Over empty space it moves nothing,
        // even if the drag showed a face before.
        if (!m_placeWhileDragging && m_holding && HitFace(hwnd, vp, t, m)) {
            theHold.Restore();
            Place(*vp);
            markers.Changed();
            RedrawViews(t, kPickFaceStepRedraw);
        }
        // The hold is accepted and m_holding cleared before the standard mode is set, since the
        // abort on leaving would otherwise cancel the finished placement.
        if (m_holding)
            theHold.Accept(m_placeWhileDragging ? kPlaceHighlightName : kAlignCameraUndoName);
        m_holding = false;
        m_hit = false;
        GetCommandModeStack().SetStd(kPickFaceStandardMode);
        ClosingRedraw();
    }
    void ClosingRedraw()
    {
        markers.targetValid = false;
        markers.Changed();
        RedrawViews(GetTimeAndPlayback().GetTime(), kPickFaceClosingRedraw);
    }

    bool m_placeWhileDragging;
    bool m_hit = false;
    // The press opened a hold that the release or an abort has not closed.
    bool m_holding = false;
};

class PickFaceMode : public CommandMode {
  public:
    PickFaceMode(int id, bool placeWhileDragging) : m_id(id), m_proc(placeWhileDragging) {}
    int Class() override { return PICK_COMMAND; }
    int ID() override { return m_id; }
    MouseCallBack* MouseProc(int* numPoints) override
    {
        if (numPoints)
            *numPoints = kPickFacePoints;
        return &m_proc;
    }
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_SELECTED; }
    BOOL ChangeFG(CommandMode*) override { return TRUE; }
    void EnterMode() override
    {
        AddSceneDisplayCallback(1, &m_proc.markers);
        MainToolbarSetButtonCheck(kPickFaceFlyout, TRUE);
    }
    void ExitMode() override
    {
        RemoveSceneDisplayCallback(1, &m_proc.markers);
        MainToolbarSetButtonCheck(kPickFaceFlyout, FALSE);
    }

  private:
    int m_id;
    PickFaceProc m_proc;
};

void RunPickFaceCommand(int caption, CommandMode* mode)
{
    if (NodeSelGetCount(GetSelectionSet()) == 0) {
        ModalMessageBoxA(PickFaceMainWindow(), getResMgr()->getString(kPickFaceNoSelection),
                         getResMgr()->getString(caption), MB_OK | MB_ICONWARNING);
        MainToolbarSetButtonCheck(kPickFaceFlyout, FALSE);
        return;
    }
    LoadAlignCursors();
    GetCommandModeStack().Set(mode);
}

} // namespace

void PlaceHighlightCommandRun()
{
    RunPickFaceCommand(kPlaceHighlightName, GetPlaceHighlightMode());
}

void AlignCameraCommandRun()
{
    RunPickFaceCommand(kAlignCameraCaption, GetAlignCameraMode());
}

CommandMode* GetPlaceHighlightMode()
{
    static PickFaceMode s_mode(MODE_ID_PLACE_HIGHLIGHT, true);
    return &s_mode;
}

CommandMode* GetAlignCameraMode()
{
    static PickFaceMode s_mode(MODE_ID_ALIGN_CAMERA, false);
    return &s_mode;
}

// Mirrors the direction to the eye about the normal, so that a light placed along the result
// throws its reflection at the viewer. The normal must have length 1, as FaceNormalAtPoint
// delivers it.
Point3 HighlightDirection(const Viewport& vp, const Point3& point, const Point3& normal)
{
    const Matrix3& toWorld = vp.viewToWorld;
    // In a perspective view the direction to the eye differs from point to point; otherwise the
    // whole view shares its z axis.
    const Point3 eye = vp.perspective ? Normalize(toWorld.GetTrans() - point) : Normalize(toWorld.GetRow(2));
    const float along = DotProd(eye, normal);
    // Seen squarely the eye has no part in the surface's plane, and the
    // plane's direction (normal x eye) is no direction at all.
    const Point3 across = CrossProd(normal, eye);
    // Here eye and normal are parallel and along is 1 or -1, so the result is the eye's own
    // direction, also for a face seen from behind.
    if (Length(across) == 0.0f)
        return Normalize(normal * along);
    // The unit direction of the eye's part in the surface's plane. Keeping the part along the
    // normal and reversing this one gives the mirror image: normal (0,0,1) and eye (0.6,0,0.8)
    // give along 0.8, inPlane (1,0,0) and the result (-0.6,0,0.8).
    const Point3 inPlane = CrossProd(Normalize(across), normal);
    return Normalize(normal * along - inPlane * DotProd(eye, inPlane));
}

// Needs a direction of length 1, because it is multiplied by the distance to keep. Changes go into
// whatever hold the caller has open.
void PlaceSelectionOnLine(const Point3& point, const Point3& direction)
{
    const TimeValue t = GetTimeAndPlayback().GetTime();
    Matrix3 frame;
    SetMatrixFromNormal(direction, frame);
    const Matrix3 world;
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        // A target is not placed for itself; it is handled through the node that looks at it.
        if (!node || node->GetLookatOwner())
            continue;
        const Matrix3 now = node->GetNodeTM(t);
        const Point3 at = now.GetTrans();
        // The distance to the point stays: a node at (0,0,10) with the point at the origin and
        // direction (1,0,0) goes to (10,0,0).
        const Point3 place = point + direction * Length(at - point);
        if (INode* target = node->GetTarget()) {
            node->Move(t, world, place - at, FALSE, TRUE, 0, FALSE);
            // The target goes onto the picked point itself. Its position is read after the node's
            // move, so the step is right even if that move carried the target along.
            target->Move(t, world, point - target->GetNodeTM(t).GetTrans(), FALSE, TRUE, 0, FALSE);
            continue;
        }
        // Without a target the node gets its orientation from the frame, whose z axis runs along
        // the direction, away from the picked point.
        Matrix3 wanted = frame;
        wanted.SetTrans(place);
        // The change from the present transform to the wanted one, in world terms. As in
        // ApplyNormalAlign, its rotation has to be applied before its translation.
        const Matrix3 change = Inverse(now) * wanted;
        AffineParts parts;
        decomp_affine(change, &parts);
        node->Rotate(t, world, parts.q, FALSE, TRUE, 0, FALSE);
        node->Move(t, world, change.GetTrans(), FALSE, TRUE, 0, FALSE);
    }
}
