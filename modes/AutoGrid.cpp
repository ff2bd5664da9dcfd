// AutoGrid: while it is on, a floating grid follows the surface under the
// cursor during creation, shown by an axis tripod after the scene.
#include <modes/GridManager.h>

#include <modes/ModeStack.h>
#include <modes/Playback.h>
#include <modes/SceneOps.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewExpAdapter.h>

#include <scene/AxisTripod.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/NodeDisplay.h>
#include <scene/Redraw.h>
#include <scene/SceneServices.h>

#include <orvane/ClassDirectory.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/Interface.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/ViewExp.h>
#include <orvane/services/SceneDisplay.h>

#include <drawsy/GraphicsWindow.h>
#include <quenta/MacroRecorder.h>
#include <tessal/Ray.h>

namespace {

constexpr DWORD kFloatingTripodFlags = 0x3C00;
constexpr float kFloatingTripodSize = 25.0f;
// Adding and removing the display callback must use this same value.
constexpr int kPostSceneCallbacks = 1;
// Render limits added while the surface under the cursor is hit-tested.
constexpr DWORD kTrackRenderLimits = 0x120;
constexpr int kTrackHitFlags = 0x20;
constexpr SClass_ID kTrackRefusedSuperClass = 64;
constexpr BYTE kAllRedrawBits = 255;
// Holds until the viewport's scale is known, and stays if there is no viewport.
constexpr float kFloatingGridStartSize = 10.0f;
// Half the viewport's world size at the grid: the size the AutoGrid node
// starts with.
constexpr float kFloatingGridViewShare = 0.005f * 100.0f;

// An identity matrix stands for "no position yet"; GridMgrResetFloatingGrid sets it to hide the
// tripod. The tripod also hides while the current mouse proc doesn't support AutoGrid.
bool FloatingTripodHidden()
{
    const Matrix3& tm = TheGridManager().floatingTM;
    return tm.IsIdentity() || !MouseProcWantsAutoGrid();
}

// Draws the tripod at the manager's floatingTM, read afresh at each call, so moving the tripod
// takes just a new matrix and a redraw.
class FloatingGridDisplay : public SceneDisplayCallback {
  public:
    int CallbackDisplay(TimeValue, ViewExp* vpt, int) override
    {
        if (FloatingTripodHidden())
            return 0;
        Viewport* vp = ViewportOfViewExp(vpt);
        if (!vp)
            return 0;
        DrawAxisTripodLabeled(vp, TheGridManager().floatingTM, kFloatingTripodFlags, kFloatingTripodSize);
        RECT rect;
        AxisTripodScreenRect(vp, TheGridManager().floatingTM, kFloatingTripodSize, rect);
        UnionRect(&m_damage, &m_damage, &rect);
        return 0;
    }
    void CallbackGetRect(TimeValue, ViewExp* vpt, RECT* rect) override
    {
        if (!rect)
            return;
        // Emptied before the tests, so a hidden tripod or an unknown viewport reports no area.
        SetRectEmpty(rect);
        Viewport* vp = ViewportOfViewExp(vpt);
        if (!vp || FloatingTripodHidden())
            return;
        AxisTripodScreenRect(vp, TheGridManager().floatingTM, kFloatingTripodSize, *rect);
    }

  private:
    RECT m_damage{0, 0, 0, 0};
};
// Registered by address in GridMgrToggleFloating, so it needs to outlive the registration; hence a
// static object.
FloatingGridDisplay s_floatingDisplay;

// Surfaces to lay a grid on: not grids, not objects of super class 64.
class TrackFilter : public HitNodeFilter {
  public:
    BOOL AcceptsNode(INode* node) override
    {
        const TimeValue t = GetTimeAndPlayback().GetTime();
        if (IsGridNode(node, t))
            return FALSE;
        // A node without an object is let through here; SurfaceFrame then turns it down and the
        // construction plane is used.
        Object* object = node->EvalWorldState(t).obj;
        return !object || object->SuperClassID() != kTrackRefusedSuperClass;
    }
};

// The viewport's construction plane moved to the point on it under m.
Matrix3 PlaneUnderMouse(ViewExp* vpt, const IPoint2& m)
{
    Matrix3 tm;
    vpt->GetConstructionTM(tm);
    // The point comes in the plane's own coordinates, so `tm` takes it to world space before it
    // becomes the origin. With an unrotated plane at (10,0,0), point (2,3,0) gives (12,3,0). The
    // axes stay as they were.
    const Point3 onPlane = vpt->GetPointOnCP(m);
    tm.SetTrans(onPlane * tm);
    return tm;
}

// The frame of the surface of the node's object under m; false when the
// object is not geometry or the ray through m misses it.
bool SurfaceFrame(ViewExp* vpt, const IPoint2& m, INode* node, TimeValue t, Matrix3& out)
{
    Object* object = node->EvalWorldState(t).obj;
    if (!object || object->SuperClassID() != GEOMOBJECT_CLASS_ID)
        return false;
    Ray world;
    vpt->MapScreenToWorldRay(static_cast<float>(m.x), static_cast<float>(m.y), world);
    const Matrix3 objectTM = node->GetObjectTM(t);
    // The object intersects rays in its own space, so the world ray is brought there: the origin
    // as a point, the direction as a vector without the translation.
    const Matrix3 toObject = Inverse(objectTM);
    Ray local;
    local.p = world.p * toObject;
    local.dir = Normalize(VectorTransform(toObject, world.dir));
    float at = kNoHitDistance;
    Point3 normal;
    if (!object->IntersectRay(t, local, at, normal))
        return false;
    const DWORD options = TheGridManager().options;
    // Decides where the axes are built. In world space they depend on the normal alone; in object
    // space they are built first and then carried through objectTM, so they turn with the object.
    const bool objectSpace = (options & kGridOptObjectSpaceAlign) != 0;
    if (!objectSpace)
        normal = Normalize(VectorTransform(objectTM, normal));
    ArbAxis(normal, out);
    if (objectSpace)
        out = out * objectTM;
    // Set after the multiplication above, which would otherwise move it. `at` is a length along
    // the object-space ray, so the hit is worked out there and then taken to world space.
    out.SetTrans((local.p + local.dir * at) * objectTM);
    // Takes out scale that came in through objectTM, so grid units don't depend on the object's
    // scaling.
    out.NoScale();
    // Moves the origin along the frame's z axis: a lift of 2 takes (5,5,10) with z straight up to
    // (5,5,12).
    if (options & kGridOptLift)
        out.SetTrans(out.GetTrans() + Normalize(out.GetRow(2)) * TheGridManager().lift);
    return true;
}

// A node for the object under the scene root, made the way the program
// makes every object node.
INode* MakeGridNode(Object* object)
{
    Scene* scene = GetScene();
    BaseNode* root = scene ? scene->GetRootNode() : nullptr;
    if (!root)
        return nullptr;
    Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    // Adds a default controller only where creation supplied none; the callers set the node's
    // transform right afterwards.
    if (!node->GetTransformController())
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
    node->ReplaceReference(NODE_REF_OBJECT, object);
    root->AddChild(node, -1);
    return node;
}

// The grid helper's class is found through the class directory, and null comes back when it isn't
// registered.
Object* NewGridHelper()
{
    Interface* ip = GetCOREInterface();
    ClassDirectory* directory = ip ? &ip->GetDllDir()->ClassDir() : nullptr;
    ClassDesc* desc = directory ? directory->FindClass(HELPER_CLASS_ID, Class_ID(kGridHelperClassA, 0)) : nullptr;
    return desc ? static_cast<Object*>(static_cast<ReferenceTarget*>(desc->Create(FALSE))) : nullptr;
}

IGridObject* GridQuery(Object* object)
{
    return object ? static_cast<IGridObject*>(object->GetInterface(I_GRID_OBJECT)) : nullptr;
}

// Uses one size for all three dimensions and does nothing for an object without the grid
// interface.
void SetGridSize(Object* object, TimeValue t, float size)
{
    if (IGridObject* grid = GridQuery(object))
        grid->SetGridSize(t, Point3(size, size, size));
}

} // namespace

// With AutoGrid off this just reports the construction plane under the cursor; floatingTM stays
// untouched and nothing is redrawn.
void GridMgrTrackSurface(ViewExp* vpt, const IPoint2& m, Matrix3* out, ULONG hitFlags)
{
    GridManager& manager = TheGridManager();
    if (!vpt)
        return;
    if (!(manager.options & kGridOptFloating)) {
        if (out)
            *out = PlaneUnderMouse(vpt, m);
        return;
    }
    const TimeValue t = GetTimeAndPlayback().GetTime();
    GraphicsWindow* gw = vpt->getGW();
    // The limits are saved here and restored at the end, so a new exit in between has to restore
    // them too.
    const DWORD limits = gw ? gw->getRndLimits() : 0;
    if (gw)
        gw->setRndLimits(limits | kTrackRenderLimits);
    TrackFilter filter;
    INode* hit = HitNodeAtPoint(vpt->GetHWnd(), t, m.x, m.y, static_cast<int>(hitFlags) | kTrackHitFlags, &filter);
    Matrix3 tm;
    // The plane serves whenever no surface frame results: nothing hit, a hit that isn't geometry,
    // or a ray that misses.
    if (!hit || !SurfaceFrame(vpt, m, hit, t, tm))
        tm = PlaneUnderMouse(vpt, m);
    // Stored before the redraw below, because the display callback draws from it.
    manager.floatingTM = tm;
    if (out)
        *out = tm;
    s_floatingDisplay.DisplayCallbackMarkRedraw(kAllRedrawBits);
    RedrawViews(t, kRedrawKindForced);
    if (gw)
        gw->setRndLimits(limits);
}

// Builds a marked temporary grid at the last tracked frame and activates it. With `keep`, an
// unmarked copy replaces it under undo and AutoGrid is switched off.
void GridMgrPlaceFloatingGrid(ViewExp* vpt, const IPoint2& m, BOOL keep, Matrix3* out)
{
    GridManager& manager = TheGridManager();
    if (!(manager.options & kGridOptFloating)) {
        if (out && vpt)
            *out = PlaneUnderMouse(vpt, m);
        return;
    }
    Object* object = NewGridHelper();
    if (!object) {
        if (out)
            *out = manager.floatingTM;
        return;
    }
    const TimeValue t = GetTimeAndPlayback().GetTime();
    // Undo and macro recording are off from here on, and with `keep` the hold is resumed for
    // chosen steps only. Each Resume inside is followed by a Suspend, so the last Resume balances
    // this call; keep the pairs intact on every path.
    theHold.Suspend();
    if (macroRecorder)
        macroRecorder->Disable();
    SetGridSize(object, t, kFloatingGridStartSize);
    if (IGridObject* grid = GridQuery(object))
        grid->SetAutoCreated(TRUE);
    if (keep)
        theHold.Resume();
    INode* node = MakeGridNode(object);
    if (keep)
        theHold.Suspend();
    // Leaves early, so it restores the recorder and the hold itself. `out` isn't written.
    if (!node) {
        if (macroRecorder)
            macroRecorder->Enable();
        theHold.Resume();
        return;
    }
    // The mark tells the temporary grid from a kept one, whose copy has it cleared.
    object->SetObjectFlag(kGridFloatingMark);
    node->SetNodeTM(t, manager.floatingTM);
    Viewport* vp = ViewportOfViewExp(vpt);
    if (vp) {
        // Takes half the world size of the view at the grid: 200 units give a grid size of 100.
        const float size = vp->ViewportWorldSizeAtPoint(manager.floatingTM.GetTrans()) * kFloatingGridViewShare;
        SetGridSize(object, t, size);
    }
    if (keep) {
        theHold.Resume();
        // Cloned after sizing, so the copy starts with the final size. If cloning or making its
        // node fails, the temporary node stays and is activated below.
        Object* copy = static_cast<Object*>(object->Clone(NoRemap()));
        if (copy)
            copy->ClearObjectFlag(kGridFloatingMark);
        INode* kept = copy ? MakeGridNode(copy) : nullptr;
        if (kept) {
            // The transform is read from the temporary node, so this must come before its
            // deletion.
            kept->SetNodeTM(t, node->GetNodeTM(t));
            DeleteSceneNode(node, TRUE);
            // Records the active grid before GridMgrActivate changes it, because that call runs
            // with the hold suspended. Needed only while an undo step is open.
            if (theHold.Holding())
                theHold.Put(new GridActivateRestore(manager.GetActive(), kept));
            node = kept;
        }
        theHold.Suspend();
    }
    GridMgrActivate(node);
    if (keep) {
        theHold.Resume();
        // The floating option is known to be set here, so the toggle turns AutoGrid off, with the
        // hold resumed around it.
        GridMgrToggleFloating();
        theHold.Suspend();
    }
    if (macroRecorder)
        macroRecorder->Enable();
    if (out)
        *out = manager.floatingTM;
    theHold.Resume();
}

// Clears the frame and hands activity back to ActiveGrid, but leaves the AutoGrid option and the
// display callback in place. Does nothing without a floating grid.
void GridMgrResetFloatingGrid()
{
    GridManager& manager = TheGridManager();
    if (!(manager.options & kGridOptFloating) || !manager.FloatingGrid())
        return;
    manager.floatingTM.IdentityMatrix();
    manager.SetActive(manager.ActiveGrid());
}

// Asks the mouse proc of the top command mode; no mode or no proc counts as no.
BOOL MouseProcWantsAutoGrid()
{
    CommandMode* mode = GetCommandModeStack().GetTop();
    if (!mode)
        return FALSE;
    int points = 0;
    MouseCallBack* proc = mode->MouseProc(&points);
    return proc && proc->SupportAutoGrid();
}

// Keeps the option bit and the callback's registration in step, and answers the new state.
BOOL GridMgrToggleFloating()
{
    GridManager& m = TheGridManager();
    if (!(m.options & kGridOptFloating)) {
        AddSceneDisplayCallback(kPostSceneCallbacks, &s_floatingDisplay);
        m.options |= kGridOptFloating;
    } else {
        if (INode* floating = m.FloatingGrid()) {
            // The manager lets go of its reference before the node is deleted; the pointer was
            // fetched beforehand for that reason.
            m.DeleteReference(kGridFloatingRef);
            DeleteSceneNode(floating, TRUE);
        }
        RemoveSceneDisplayCallback(kPostSceneCallbacks, &s_floatingDisplay);
        // Comes after the callback is removed, so the redrawn views no longer show the tripod.
        RedrawViews(GetTimeAndPlayback().GetTime(), kRedrawKindForced);
        m.options &= ~kGridOptFloating;
    }
    // Called after the option bit has changed in either branch, so the buttons are updated against
    // the new state.
    UpdateCreateTypeButtons();
    return (m.options & kGridOptFloating) ? TRUE : FALSE;
}
