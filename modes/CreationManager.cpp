/*
 * Runs the interactive creation of scene objects: an object waits with its parameters open until a
 * click gives it a node, and then its own mouse callback shapes it. The command mode supplies
 * CreationProc, which passes the mouse messages on to the one CreationManager. Start makes the
 * first waiting object, StartNode or CreateNodeAt gives it a node, the next first click finishes
 * it and makes another, and End closes the run. m_creating tells whether m_object already belongs
 * to a node, and so whether End must delete it.
 */
#include <modes/CreationManager.h>

#include <modes/GridManager.h>
#include <modes/ModeStack.h>
#include <modes/Playback.h>
#include <modes/SceneOps.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <scene/Redraw.h>
#include <scene/Scene.h>

#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/Object.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/Shape.h>
#include <orvane/ids.h>
#include <orvane/interact/CreateMouseCallBack.h>
#include <orvane/interact/OsnapManager.h>
#include <orvane/interact/ViewExp.h>

#include <baskel/Assert.h>
#include <lexari/ResourceManager.h>
#include <quenta/MacroRecorder.h>

#include <algorithm>

namespace {

// The name the assertion reports give this module.
constexpr const char* kAssertSite = "OBCREATE";
constexpr int kCreatePromptId = 20129;
constexpr int kCreateUndoId = 10008;
constexpr int kAttachUndoId = 40313;
constexpr int kCreateCursorId = 314;
constexpr int kParticleKind = -253;
constexpr int kSceneNoticeA = 13;
constexpr int kSceneNoticeB = 27;
// Begin/EndEditParams flag of a creation.
constexpr ULONG kEditForCreation = 1;
// Reference messages from the node being created.
constexpr RefMessage kNodeGone = 32;
constexpr RefMessage kNodeDropped = 128;
constexpr RefMessage kNodeStructure = 258;
constexpr RefMessage kNodeReplaced = 270;
constexpr float kWeldShare = 0.02f;
constexpr int kPolySteps = -2;

// `kind` is a superclass id or kParticleKind; `bits` are the hide bits cleared when such an object
// is made.
struct HideBitsRow {
    int kind;
    int bits;
};

// Hide-by-category bits: 1 geometry, 2 shapes, 4 lights, 8 cameras, 16 helpers.
constexpr HideBitsRow kHideBits[] = {
    {GEOMOBJECT_CLASS_ID, 1},
    {CAMERA_CLASS_ID, 8},
    {LIGHT_CLASS_ID, 4},
    {SHAPE_CLASS_ID, 2},
    {HELPER_CLASS_ID, 16},
    {96, 64},
    {2096, 32},
    {kParticleKind, 1 | 128},
};

// The program's own creation cursor, else the system's cross.
void SetCreationCursor()
{
    HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kCreateCursorId));
    SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_CROSS));
}

CreateCommandMode s_createMode;
CreationProc s_creationProc;

Interface* Ip(Interface* ip)
{
    return ip ? ip : GetCOREInterface();
}

// `param` is the manager pointer given at registration.
void SceneNotice(void* param, NotifyInfo*)
{
    static_cast<CreationManager*>(param)->OnSceneNotice();
}

// Tests the evaluated object before the cast, so a null node, or one that evaluates to something
// other than a shape, gives null.
ShapeObject* ShapeOfNode(INode* node, TimeValue t)
{
    Object* object = node ? node->EvalWorldState(t).obj : nullptr;
    if (!object || object->SuperClassID() != SHAPE_CLASS_ID)
        return nullptr;
    return static_cast<ShapeObject*>(object);
}

// A new editable spline holding the shape's curves.
SplineShape* SplineOfShape(ShapeObject* shape, TimeValue t)
{
    ClassDesc* desc = GetSplineShapeDescriptor();
    SplineShape* spline =
        desc ? static_cast<SplineShape*>(static_cast<Object*>(static_cast<ReferenceTarget*>(desc->Create(FALSE))))
             : nullptr;
    if (!spline)
        return nullptr;
    // The shape's own curves are used where it can give them. Otherwise its polylines become
    // corner knots joined by straight segments, with the point itself standing for both handles.
    if (shape->CanMakeBezier()) {
        shape->MakeBezier(t, spline->shape);
        return spline;
    }
    PolyShape poly;
    shape->MakePolyShape(t, poly, kPolySteps);
    for (const PolyLine& line : poly.lines) {
        Spline3D* s = spline->shape.NewSpline(KTYPE_CORNER, KTYPE_CORNER);
        for (const Point3& p : line.points)
            s->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p));
        s->SetClosed(line.closed ? TRUE : FALSE);
        s->ComputeBezPoints();
    }
    return spline;
}

// Two percent of the longest side of the shape's bounding box: sides of 200, 50 and 0 give 4. An
// empty shape gives 0.
float WeldThreshold(ShapeObject* shape, TimeValue t)
{
    PolyShape poly;
    shape->MakePolyShape(t, poly, kPolySteps);
    const Box3 box = poly.GetBoundingBox();
    if (box.IsEmpty())
        return 0.0f;
    const Point3 w = box.Width();
    return kWeldShare * std::max(w.x, std::max(w.y, w.z));
}

} // namespace

// ---- the mode and the procedure ----

MouseCallBack* CreateCommandMode::MouseProc(int* numPoints)
{
    *numPoints = CREATE_NUM_POINTS_UNBOUNDED;
    // The point count is unbounded because the object's callback decides when the object is
    // finished.
    return &s_creationProc;
}

BOOL CreateCommandMode::ChangeFG(CommandMode* oldMode)
{
    return !oldMode || oldMode->ChangeFGProc() != CHANGE_FG_SELECTED ? TRUE : FALSE;
}

void CreateCommandMode::EnterMode()
{
    StatusPushPrompt(getResMgr()->getString(kCreatePromptId));
    SetCreationCursor();
}

// The stack leaves the mode for every mode pushed over it (a view mode, play)
// and enters it again when that one pops: the run goes on until
// EndObjectCreation, so leaving only takes the prompt and the cursor back.
void CreateCommandMode::ExitMode()
{
    if (Interface* ip = TheCreationManager().CreationInterface())
        ip->PopPrompt();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

int CreationProc::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    return TheCreationManager().Proc(hwnd, msg, point, flags, m);
}

// Until a callback exists, the mode comes back as it was passed.
int CreationProc::override(int mode)
{
    CreateMouseCallBack* callback = TheCreationManager().Callback();
    return callback ? callback->override(mode) : mode;
}

BOOL CreationProc::IsLastPoint()
{
    CreateMouseCallBack* callback = TheCreationManager().Callback();
    return callback ? callback->TolerateOrthoMode() : FALSE;
}

CreateCommandMode* GetCreateCommandMode()
{
    return &s_createMode;
}

CreationManager& TheCreationManager()
{
    // Allocated once and not destroyed with the statics, so it can still be called late in the
    // shutdown.
    static CreationManager* manager = new CreationManager;
    return *manager;
}

void InitCreationManager()
{
    RegisterNotification(SceneNotice, &TheCreationManager(), kSceneNoticeA);
    RegisterNotification(SceneNotice, &TheCreationManager(), kSceneNoticeB);
}

void ShutdownCreationManager()
{
    // The notices stop first; otherwise one could arrive during the End below and begin a new run.
    UnRegisterNotification(SceneNotice, &TheCreationManager());
    TheCreationManager().End();
}

// An unknown kind gives 0, so callers clear no bits for it.
int CreationHideBitsOfKind(int kind)
{
    for (const HideBitsRow& row : kHideBits) {
        if (row.kind == kind)
            return row.bits;
    }
    return 0;
}

int CreationKindOfObject(Object* object)
{
    if (!object)
        return 0;
    const int kind = static_cast<int>(object->SuperClassID());
    // Particle systems share the geometry superclass, so the object is asked, and they get a kind
    // of their own in the hide table.
    return kind == GEOMOBJECT_CLASS_ID && object->IsParticleSystem() ? kParticleKind : kind;
}

// ---- starting and ending a creation run ----

int CreationManager::Start(Interface* ip, ClassDesc* cd)
{
    // A run whose mode left the stack without EndObjectCreation still holds
    // its waiting object.
    End();
    Interface* creation = Ip(ip);
    // Kept after the run's own fields change, because OnSceneNotice begins again from these two.
    m_lastIp = creation;
    m_lastCd = cd;
    // Comes before the mode is pushed, so that the interface and the waiting object are there for
    // the first mouse message; Proc answers 0 while m_ip is null.
    Begin(creation, cd);
    creation->PushCommandMode(&s_createMode);
    return 1;
}

int CreationManager::Stop(Interface* ip, ClassDesc*)
{
    // End leaves m_ip set, so Proc would still accept messages; removing the mode is what stops
    // them.
    End();
    Ip(ip)->RemoveMode(&s_createMode);
    return 1;
}

// Expects no open run: it overwrites m_node and m_object without releasing them, which is why
// Start and OnSceneNotice call End first.
void CreationManager::Begin(Interface* ip, ClassDesc* cd)
{
    m_ip = ip;
    m_cd = cd;
    m_creating = false;
    m_callback = nullptr;
    m_node = nullptr;
    m_object = nullptr;
    m_clean = true;
    NewObject();
}

// Makes the next waiting object and opens its parameters. Without a class m_object stays null, and
// StartNode and CreateNodeAt then make no node.
void CreationManager::NewObject()
{
    SuspendSetKeyMode();
    if (macroRecorder && m_cd)
        macroRecorder->CreationStart(m_cd, 0);
    m_object = m_cd ? static_cast<Object*>(static_cast<ReferenceTarget*>(m_cd->Create(FALSE))) : nullptr;
    // Taken while the object is new, so End and Abort can tell whether anything was recorded for
    // undo since then.
    m_savedPutCount = theHold.GetGlobalPutCount();
    if (m_object) {
        m_object->BeginEditParams(m_ip, kEditForCreation, nullptr);
        // kObjectNotInNode is cleared once a node holds the object; Abort deletes an object that
        // still carries it.
        m_object->SetObjectFlag(kObjectNotInNode | kObjectInCreation);
    }
    ResumeSetKeyMode();
}

// Closes the run in one of two ways: a waiting object is deleted, while an object with a node is
// left to that node. Both ways null m_object, so a second call finds nothing to do.
void CreationManager::End()
{
    // The callback lives in the object, which this may delete or hand over.
    m_callback = nullptr;
    if (!m_object)
        return;
    m_object->ClearObjectFlag(kObjectInCreation);
    m_object->EndEditParams(m_ip, kEditForCreation, nullptr);
    if (!m_creating) {
        DropWaitingObject();
        if (macroRecorder)
            macroRecorder->CreationCancel();
        // The count moves if something was recorded while the object waited. Such records could
        // refer to the object just deleted, so the undo history is reset.
        if (theHold.GetGlobalPutCount() != m_savedPutCount)
            ResetUndoKeepingSaveFlag();
        return;
    }
    // A local copy, because SetReference writes m_node and dropping the reference may clear it,
    // while the attach still needs the node.
    INode* node = m_node;
    if (node) {
        theHold.Suspend();
        DeleteReference(0);
        theHold.Resume();
        if (m_attachTarget)
            AttachOnCreate(node);
    }
    // The finished object is its node's now: an End after this one (the
    // mode leaving at exit, once the scene is gone) must not reach it.
    m_node = nullptr;
    m_object = nullptr;
    m_creating = false;
}

// Needs a non-null m_object, which both callers test. The member is nulled first so that nothing
// called during the deletion finds it, and the hold is suspended so that undo keeps no record of
// an object that is gone.
void CreationManager::DropWaitingObject()
{
    Object* object = m_object;
    m_object = nullptr;
    theHold.Suspend();
    object->DeleteAllRefsFromMe();
    object->DeleteThis();
    theHold.Resume();
}

// ---- making the node ----

void CreationManager::FinishPrevious()
{
    // An object still waiting has nothing to finish. m_object keeps its old value here; both
    // callers run NewObject next, which replaces it.
    if (!m_creating)
        return;
    if (m_object) {
        m_object->ClearObjectFlag(kObjectInCreation);
        // The flag is 0 where another object follows in the same run, and kEditForCreation where
        // End closes the run.
        m_object->EndEditParams(m_ip, 0, nullptr);
    }
    if (macroRecorder)
        macroRecorder->CreationEnd();
    INode* node = m_node;
    theHold.Suspend();
    DeleteReference(0);
    theHold.Resume();
    if (node && m_attachTarget)
        AttachOnCreate(node);
    m_node = nullptr;
}

void CreationManager::MakeNodeForObject()
{
    const int bits = CreationHideBitsOfKind(CreationKindOfObject(m_object));
    Scene* scene = GetScene();
    const int current = scene ? scene->GetHideByCategoryFlags() : 0;
    // Shows the object's category again, or the new node would be hidden at once. For a light,
    // bits = 4: current flags of 5 become 1, and geometry stays hidden.
    if (current & bits)
        SetHideByCategory(current & ~bits, 1, 1, 0);
    SuspendSetKeyMode();
    m_node = m_ip->CreateObjectNode(m_object);
    ResumeSetKeyMode();
}

// Decides, before the selection changes, whether the new shape will join the selected one:
// starting new shapes is off, one node is selected, and it evaluates to a shape. That node then
// stays selected. The joining itself waits until the new object is finished.
void CreationManager::ChooseAttachAndSelect()
{
    m_attachTarget = nullptr;
    bool keepSelection = false;
    if (!GetStartNewShape() && m_object->SuperClassID() == SHAPE_CLASS_ID && m_ip->GetSelNodeCount() == 1) {
        INode* selected = m_ip->GetSelNode(0);
        if (ShapeOfNode(selected, GetTimeAndPlayback().GetTime())) {
            m_attachTarget = selected;
            keepSelection = true;
        }
    }
    m_ip->SelectSceneNode(m_node, keepSelection ? FALSE : TRUE);
    theHold.Suspend();
    // Through this reference NotifyRefChanged hears when the node is deleted or altered during the
    // run. The hold is suspended so that the link is not part of the undo step.
    MakeRefByID(FOREVER, 0, m_node);
    theHold.Resume();
    if (m_object->SuperClassID() == LIGHT_CLASS_ID)
        m_ip->AddLightToScene(m_node);
}

// A filter that is on and catches the new node would hide it even with its category shown, so each
// such filter is passed by index to SetHideCategoryAndFilter. The scene's flags are read afresh
// each time, since the call before may have changed them.
void CreationManager::ApplyDisplayFilters()
{
    Scene* scene = GetScene();
    if (!scene)
        return;
    const int bits = CreationHideBitsOfKind(CreationKindOfObject(m_object));
    const Class_ID id = m_object->ClassID();
    for (size_t i = 0; i < scene->displayFilters.size(); ++i) {
        DisplayFilterCallback* filter = scene->displayFilters[i];
        if (!filter || !filter->on)
            continue;
        if (filter->CatchesNode(m_object->SuperClassID(), id.PartA(), id.PartB(), m_node))
            SetHideCategoryAndFilter(scene->GetHideByCategoryFlags() & ~bits, 1, static_cast<int>(i), 0);
    }
}

// Makes a node without the mouse: the steps are much like StartNode's, but no callback is fetched,
// the place comes from `tm`, and the undo step is closed at once. Null means that no node was
// made. Each return must resume the set-key mode suspended at the top.
Object* CreationManager::CreateNodeAt(const Matrix3& tm)
{
    SuspendSetKeyMode();
    // The first call of a run uses the object already waiting; a later one finishes the previous
    // object and makes another.
    if (m_creating) {
        FinishPrevious();
        NewObject();
    }
    if (!m_object || !m_ip) {
        ResumeSetKeyMode();
        return nullptr;
    }
    theHold.Begin();
    MakeNodeForObject();
    if (!m_node) {
        theHold.Cancel();
        ResumeSetKeyMode();
        return nullptr;
    }
    m_creating = true;
    m_object->ClearObjectFlag(kObjectNotInNode);
    ChooseAttachAndSelect();
    ApplyNodeTransformFromPlane(tm);
    theHold.Accept(kCreateUndoId);
    ResumeSetKeyMode();
    m_ip->RedrawViewsAt(GetTimeAndPlayback().GetTime(), kRedrawKindForced, nullptr);
    return m_object;
}

void CreationManager::ApplyNodeTransformFromPlane(const Matrix3& tm)
{
    if (!m_node)
        return;
    SuspendSetKeyMode();
    Matrix3 copy = tm;
    m_ip->SetNodeTMRelConstPlane(m_node, copy);
    ResumeSetKeyMode();
}

void CreationManager::SetCreateTM(const Matrix3& tm)
{
    ApplyNodeTransformFromPlane(tm);
}

void CreationManager::SetNodeTransformAndRecord()
{
    if (!m_node)
        return;
    // Runs after each callback call, so the hold is suspended to keep a record per mouse move out
    // of the undo step.
    theHold.Suspend();
    SuspendSetKeyMode();
    // The callback's placement comes first and the construction plane's matrix second, which takes
    // a position on the plane into the world.
    const Matrix3 tm = m_createTM * m_planeTM;
    if (macroRecorder)
        macroRecorder->NodeTransform(m_node, tm);
    m_node->SetNodeTM(0, tm);
    ResumeSetKeyMode();
    theHold.Resume();
}

// Lets go of the node without deleting it.
void CreationManager::ForgetNode()
{
    theHold.Suspend();
    DeleteReference(0);
    theHold.Resume();
    m_node = nullptr;
}

// For a node that went away or lost its object: m_object is only forgotten, not deleted, and a new
// object of the same class waits for the next click.
void CreationManager::ResetForNext()
{
    m_node = nullptr;
    m_object = nullptr;
    m_callback = nullptr;
    NewObject();
    m_creating = false;
    m_clean = true;
}

// ---- attaching a new shape to the selected one ----

void CreationManager::AttachOnCreate(INode* newNode)
{
    // Taken out of the member at once, so that a scene notice or a later End does not attach the
    // same pair again.
    INode* target = m_attachTarget;
    m_attachTarget = nullptr;
    const TimeValue t = GetTimeAndPlayback().GetTime();
    ShapeObject* targetShape = ShapeOfNode(target, t);
    ShapeObject* newShape = ShapeOfNode(newNode, t);
    if (!targetShape || !newShape) {
        assert1(__LINE__, kAssertSite);
        return;
    }
    const float threshold = WeldThreshold(targetShape, t);
    theHold.Begin();
    // The target shape may do the attaching itself; only if it declines are both shapes turned
    // into splines and merged here.
    if (!targetShape->AttachShape(t, target, newNode, TRUE, threshold)) {
        SplineShape* merged = SplineOfShape(targetShape, t);
        SplineShape* added = SplineOfShape(newShape, t);
        if (merged && added) {
            // Goes from the new node's space to the world and on into the target's, so the curves
            // stay where they were drawn. With the new node at x = 30 and the target at x = 10, a
            // knot at 0 ends at 20.
            added->shape.Transform(newNode->GetObjectTM(t) * Inverse(target->GetObjectTM(t)));
            merged->shape.AddAndWeld(added->shape, threshold);
            target->SetObjectRef(merged);
        }
        if (added)
            added->DeleteThis();
    }
    // Inside the same hold as the merge, so one undo brings the node back and splits the shapes
    // again.
    DeleteSceneNode(newNode, TRUE);
    theHold.Accept(kAttachUndoId);
}

// ---- the mouse procedure ----

bool CreationManager::StartsNewObject() const
{
    // A missing callback or node covers the first click of a run and the one after a reset;
    // otherwise the callback says whether it is ready for a new object.
    return !m_callback || m_callback->StartNewCreation() || !m_node;
}

// Needs m_callback. The callback writes its placement into m_createTM, and the node is moved to it
// before the caller looks at the result.
int CreationManager::CallCallback(ViewExp* vpt, int msg, int point, int flags, IPoint2 m)
{
    SuspendSetKeyMode();
    const int result = m_callback->proc(vpt, msg, point, flags, m, m_createTM);
    ResumeSetKeyMode();
    SetNodeTransformAndRecord();
    return result;
}

int CreationManager::Abort()
{
    if (m_object) {
        m_object->ClearObjectFlag(kObjectInCreation);
        m_object->EndEditParams(m_ip, 0, nullptr);
    }
    // The reference goes before the hold is cancelled. Cancelling takes the node back, and a node
    // still referenced would report that to NotifyRefChanged in the middle of the abort.
    if (m_node)
        ForgetNode();
    // An object no node ever held would be lost: it goes here.
    if (m_object && m_object->TestObjectFlag(kObjectNotInNode))
        DropWaitingObject();
    m_object = nullptr;
    m_callback = nullptr;
    theHold.Cancel();
    // m_clean turns false once a click has followed a finished object. From then on the undo
    // history also holds the steps of finished objects and is not reset.
    if (m_clean && theHold.GetGlobalPutCount() != m_savedPutCount)
        ResetUndoKeepingSaveFlag();
    m_ip->RedrawViewsAt(GetTimeAndPlayback().GetTime(), kRedrawKindEnd, nullptr);
    // An abort ends the object, not the run: a new one is made to wait for the next click.
    NewObject();
    m_creating = false;
    m_clean = true;
    return 0;
}

// Steps 1a-1g of a click: answers 1 when a node was made, 0 when the
// click was refused (`endStep` for the edge-on plane).
int CreationManager::StartNode(ViewExp* vpt, HWND hwnd, IPoint2 m, int flags, bool* endStep)
{
    const int activeBefore = GetActiveViewportIndex();
    m_ip->SetActiveViewport(hwnd);
    // A click that changes the active viewport is used up by that. endStep stays false, so Proc
    // leaves the grid and snapping as they are.
    if (GetActiveViewportIndex() != activeBefore)
        return 0;
    if (m_ip->IsCPEdgeOnInView()) {
        *endStep = true;
        return 0;
    }
    // Stays open after this click: AfterCallback accepts it when the callback stops, and Abort
    // cancels it. Only the failure below closes it here.
    theHold.Begin();
    // Committed before GetConstructionTM, so that the plane read is the one this click settled on.
    vpt->CommitImplicitGrid(m, flags, nullptr);
    vpt->GetConstructionTM(m_planeTM);
    if (m_creating) {
        m_clean = false;
        FinishPrevious();
        // The hold for the new node is already open, so making the waiting object is kept out of
        // it.
        theHold.Suspend();
        NewObject();
        theHold.Resume();
    }
    if (m_object)
        MakeNodeForObject();
    if (!m_object || !m_node) {
        theHold.Cancel();
        return 0;
    }
    m_creating = true;
    m_object->ClearObjectFlag(kObjectNotInNode);
    ApplyDisplayFilters();
    // Fetched again for each object, because the callback belongs to the object.
    m_callback = m_object->GetCreateMouseCallBack();
    ChooseAttachAndSelect();
    // Leaves the node at the plane's own origin until the callback places it.
    m_createTM.IdentityMatrix();
    return 1;
}

// Step 4 of a message: the callback's answer.
int CreationManager::AfterCallback(int result, bool finishGrid, bool* endStep)
{
    if (result == CREATE_ABORT) {
        *endStep = true;
        return Abort();
    }
    // Any answer other than abort or stop leaves the step and its hold open for the next message.
    if (result != CREATE_STOP)
        return 1;
    *endStep = true;
    if (finishGrid && m_object) {
        m_object->ClearObjectFlag(kObjectInCreation);
        IGridObject* grid = static_cast<IGridObject*>(m_object->GetInterface(I_GRID_OBJECT));
        if (m_object->SuperClassID() == HELPER_CLASS_ID && grid && grid->IsGrid() &&
            (GridMgrOptions() & kGridOptAutoActivation))
            GridMgrActivate(m_node);
    }
    // Closes the undo step only. The object keeps its parameters open for editing until
    // FinishPrevious or End lets it go.
    theHold.Accept(kCreateUndoId);
    return 0;
}

int CreationManager::OnClick(ViewExp* vpt, HWND hwnd, int point, int flags, IPoint2 m, bool* endStep)
{
    // Later points, and a first point that comes while the callback is still busy with its object,
    // go straight to the callback.
    if (point == 0 && StartsNewObject()) {
        if (!StartNode(vpt, hwnd, m, flags, endStep))
            return 0;
    }
    if (!m_callback)
        return 1;
    const int result = AfterCallback(CallCallback(vpt, MOUSE_POINT, point, flags, m), true, endStep);
    // Every view is drawn again once per object, when it is finished; a
    // click that only takes the drag on shows it as a move does.
    m_ip->RedrawViewsAt(GetTimeAndPlayback().GetTime(), *endStep ? kRedrawKindForced : kRedrawKindInteractive, nullptr);
    return result;
}

int CreationManager::OnMove(ViewExp* vpt, int point, int flags, IPoint2 m, bool* endStep)
{
    if (!m_callback)
        return 1;
    // The node went while the callback stayed, so there is nothing left to shape.
    if (!m_node) {
        *endStep = true;
        return Abort();
    }
    const int result = AfterCallback(CallCallback(vpt, MOUSE_MOVE, point, flags, m), false, endStep);
    m_ip->RedrawViewsAt(GetTimeAndPlayback().GetTime(), kRedrawKindInteractive, nullptr);
    return result;
}

int CreationManager::OnAbortOrRightClick(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, bool* endStep)
{
    if (!m_callback) {
        *endStep = true;
        return Abort();
    }
    // Between objects there is no step to abort, so a right click goes to the mode stack; during
    // one it goes to the callback, which decides.
    if (msg == MOUSE_RIGHTCLICK && m_callback->StartNewCreation()) {
        GetCommandModeStack().RemoveStd(MODE_ID_NULL);
        return 1;
    }
    const int result = AfterCallback(CallCallback(vpt, msg, point, flags, m), true, endStep);
    m_ip->RedrawViewsAt(GetTimeAndPlayback().GetTime(), kRedrawKindEnd, nullptr);
    return result;
}

int CreationManager::OnFreeMove(ViewExp* vpt, int point, int flags, IPoint2 m)
{
    SetCreationCursor();
    int result = 1;
    // The first free move only fetches the callback, and later ones are passed to it. It is called
    // directly and not through CallCallback, so a free move does not shift a node already
    // finished.
    if (m_callback)
        result = m_callback->proc(vpt, MOUSE_FREEMOVE, point, flags, m, m_createTM);
    else if (m_object)
        m_callback = m_object->GetCreateMouseCallBack();
    // Follows the mouse only between objects; while one is being drawn, the plane stays as the
    // click committed it.
    if (m_callback && m_callback->StartNewCreation())
        vpt->TrackImplicitGrid(m, nullptr, 0);
    return result;
}

int CreationManager::Proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    if (!m_ip)
        return 0;
    // Given back at the single exit below, so a message handler must not leave past that line.
    ViewExp* vpt = m_ip->GetViewExp(hwnd);
    if (!vpt) {
        assert1(__LINE__, kAssertSite);
        return 0;
    }
    bool endStep = false;
    int result = 1;
    switch (msg) {
    case MOUSE_POINT:
        result = OnClick(vpt, hwnd, point, flags, m, &endStep);
        break;
    case MOUSE_MOVE:
        result = OnMove(vpt, point, flags, m, &endStep);
        break;
    case MOUSE_ABORT:
    case MOUSE_RIGHTCLICK:
        result = OnAbortOrRightClick(vpt, msg, point, flags, m, &endStep);
        break;
    case MOUSE_CREATE_NOTICE:
        result = m_callback ? m_callback->proc(vpt, msg, point, flags, m, m_createTM) : 1;
        break;
    case MOUSE_FREEMOVE:
        result = OnFreeMove(vpt, point, flags, m);
        break;
    default:
        break;
    }
    // Tested after the handler, because an abort clears m_callback. A step that ends while the
    // callback still wants points keeps the grid and the snapping.
    if (endStep && (!m_callback || m_callback->StartNewCreation())) {
        vpt->ReleaseImplicitGrid();
        Scene* scene = GetScene();
        if (scene && scene->osnapManager)
            scene->osnapManager->EndInteraction();
    }
    m_ip->ReleaseViewExp(vpt);
    return result;
}

// ---- notices ----

RefTargetHandle CreationManager::GetReference(int i)
{
    // The node at index 0 is the only reference. m_object is not one, and its life is tracked by
    // its flags and m_creating.
    if (i != 0)
        assert1(__LINE__, kAssertSite);
    return i == 0 ? m_node : nullptr;
}

void CreationManager::SetReference(int i, RefTargetHandle target)
{
    if (i != 0)
        assert1(__LINE__, kAssertSite);
    if (i == 0)
        m_node = static_cast<INode*>(target);
}

RefResult CreationManager::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    const bool aboutNode = m_object && m_node && target == m_node;
    // A structure change matters only if the node no longer holds m_object; it is then treated as
    // a dropped node, and otherwise nothing is done.
    if (message == kNodeStructure && m_node && m_node->GetObjectRef() != m_object)
        message = kNodeDropped;
    if (!aboutNode)
        return REF_SUCCEED;
    // Here the node itself is going, so only the object's editing is closed. In the other branch
    // the node lives on, and its reference must be dropped as well.
    if (message == kNodeGone) {
        m_object->ClearObjectFlag(kObjectInCreation);
        m_object->EndEditParams(m_ip, 0, nullptr);
        ResetForNext();
    } else if (message == kNodeDropped || message == kNodeReplaced) {
        m_object->EndEditParams(m_ip, 0, nullptr);
        ForgetNode();
        ResetForNext();
    }
    return REF_SUCCEED;
}

// Acts only while a new shape still waits to be attached: End attaches it now, and Begin makes a
// new waiting object with the same interface and class, leaving the mode on the stack.
void CreationManager::OnSceneNotice()
{
    if (!m_creating || !m_node || !m_attachTarget)
        return;
    End();
    Begin(m_lastIp, m_lastCd);
}
