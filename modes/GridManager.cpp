/*
 * Decides which grid node serves as the construction plane and falls back to the home grid when
 * none does. One manager, made on first use, holds two references: the normal active grid and a
 * temporary floating one. Activation, undo and redo all go through SetActive, which lets go of the
 * current grid before it takes the new one. An active node lost in another way also ends at the
 * home grid, through SetReference or NotifyRefChanged. The free functions wrap the manager for
 * callers and look after its options, the nudge distance and the display switch.
 */
#include <modes/GridManager.h>

#include <modes/HomeGrid.h>
#include <modes/Playback.h>
#include <modes/SceneOps.h>
#include <modes/TransformGizmo.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <scene/Redraw.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <scene/SceneWalks.h>

#include <orvane/ClassDesc.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/INode.h>
#include <orvane/Object.h>

#include <lexari/ResourceManager.h>
#include <pravel/ConfigManager.h>

namespace {

const Class_ID kGridManagerClassId(1, 0);
constexpr SClass_ID kGridManagerSuperClass = static_cast<SClass_ID>(-512);
constexpr const char* kGridManagerClassName = "Grid Reference";

constexpr int kNudgeUndoName = 20433;
constexpr int kNudgeSectionName = 20167;
constexpr int kNudgeKeyName = 20438;
constexpr float kDefaultNudgeDistance = 1.0f;
constexpr int kGridDisplayOffPrompt = 40331;
constexpr int kGridDisplayOnPrompt = 40332;
constexpr int kGridDisplayPromptMs = 2000;
constexpr int kToggleValue = -1;

// Spelt as the ini files have them.
constexpr const char* kUserGridSection = "UserGridSettings";
constexpr const char* kAutoActivationKey = "AutoActivation";
constexpr const char* kAutoDeletionKey = "AutoDeletion";
constexpr const char* kObjectSpaceKey = "FLoatingGridObjectSpaceAlign";
constexpr int kConfigWriteType = 1;
constexpr int kConfigReadType = 2;
constexpr int kMissingKey = -1;

struct GridModuleState {
    float nudgeDistance = kDefaultNudgeDistance;
    bool nudgeLoaded = false;
    int displaySwitch = 1;
};
GridModuleState s_gridModule;

GridManager* s_manager = nullptr;

void ApplyStoredHomeGrid()
{
    ApplyHomeGridParams(GetHomeGridSpacing(), GetHomeGridMajorLines(), GetHomeGridInhibit(), 1, 0, 1);
}

Object* NodeObject(INode* node)
{
    return node ? node->GetObjectRef() : nullptr;
}

// Looks at the object the node refers to, not at the evaluated one, because that is where
// SetActive clears the mark. A null node counts as unmarked.
bool HasFloatingMark(INode* node)
{
    Object* object = NodeObject(node);
    return object && object->TestObjectFlag(kGridFloatingMark);
}

// The superclass is tested before the interface is asked for. A helper that has the interface but
// denies being a grid still gives null.
IGridObject* GridOfObject(Object* object)
{
    if (!object || object->SuperClassID() != HELPER_CLASS_ID)
        return nullptr;
    auto* grid = static_cast<IGridObject*>(object->GetInterface(I_GRID_OBJECT));
    return grid && grid->IsGrid() ? grid : nullptr;
}

class GridManagerDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    // Answers the one manager instead of a new object. The result travels as a void pointer, so
    // the cast fixes which base class address it carries.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(&TheGridManager()); }
    const char* ClassName() override { return kGridManagerClassName; }
    SClass_ID SuperClassID() override { return kGridManagerSuperClass; }
    Class_ID ClassID() override { return kGridManagerClassId; }
    const char* Category() override { return ""; }
};
GridManagerDesc s_gridManagerDesc;

// The n-th grid node of the scene walk.
class GridNodeFinder : public ITreeEnumProc {
  public:
    GridNodeFinder(int index, TimeValue t) : m_left(index), m_time(t) {}
    int callback(INode* node) override
    {
        if (!IsGridNode(node, m_time))
            return TREE_CONTINUE;
        // Counts grids only. With index 2, the first two grids take m_left from 2 to 0 and are
        // passed over; the third finds 0 and ends the walk.
        if (m_left-- > 0)
            return TREE_CONTINUE;
        found = node;
        return TREE_ABORT;
    }
    INode* found = nullptr;

  private:
    int m_left;
    TimeValue m_time;
};

// The section set here stays current for the put calls that follow, which name only a key.
ConfigManager* UserGridConfig()
{
    ConfigManager* config = getCfgMgr();
    config->setSection(kUserGridSection);
    return config;
}

void LoadNudgeDistance()
{
    if (s_gridModule.nudgeLoaded)
        return;
    // Set before the read, so a missing key is not looked up again and the default of 1.0 stands.
    s_gridModule.nudgeLoaded = true;
    ConfigManager* config = getCfgMgr();
    config->setSection(getResMgr()->getString(kNudgeSectionName));
    float stored = kDefaultNudgeDistance;
    if (config->getFloat(getResMgr()->getString(kNudgeKeyName), &stored, kConfigReadType))
        s_gridModule.nudgeDistance = stored;
}

void RedrawPerspectiveViewports()
{
    StartRedrawTimer(0);
    while (Viewport* vp = NextViewportToRedraw()) {
        if (vp->IsPerspective() || vp->viewType == kViewPerspective) {
            InvalidateViewport(vp, 0);
            SceneRedrawViewport(vp, GetTimeAndPlayback().GetTime(), kRedrawKindForced);
        }
    }
    EndRedrawTimer(0);
    if (HWND panel = GetViewPanelWindow())
        UpdateWindow(panel);
}

} // namespace

// ---- the manager ----

Class_ID GridManager::ClassID()
{
    return kGridManagerClassId;
}

SClass_ID GridManager::SuperClassID()
{
    return kGridManagerSuperClass;
}

RefTargetHandle GridManager::GetReference(int i)
{
    if (i == kGridFloatingRef)
        return m_floating;
    if (i == kGridActiveRef)
        return m_active;
    return nullptr;
}

// A node deleted under the manager drops its reference here; when that was
// the active grid, the home grid is the construction plane again.  A damaged
// file may name something other than a node: the slot refuses it.
void GridManager::SetReference(int i, RefTargetHandle target)
{
    INode* node = dynamic_cast<INode*>(target);
    if (target && !node)
        return;
    if (i == kGridFloatingRef) {
        m_floating = node;
    } else if (i == kGridActiveRef) {
        // Worked out before m_active is overwritten. Replacing one node by another is not a loss,
        // and neither is a release made by Deactivate, which raises m_switching.
        const bool lost = m_active && !node && !m_switching;
        m_active = node;
        if (lost)
            ApplyStoredHomeGrid();
    }
}

// A deleted active grid gives the construction plane back to the home grid.
RefResult GridManager::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    if (message != REFMSG_TARGET_DELETED || !target)
        return REF_SUCCEED;
    if (target == m_floating)
        m_floating = nullptr;
    if (target == m_active) {
        // With the member already empty, a later SetReference with null sees no loss and does not
        // apply the home grid a second time.
        m_active = nullptr;
        ApplyStoredHomeGrid();
    }
    return REF_SUCCEED;
}

// Makes the node the current grid, or goes back to the home grid for null. A node whose object
// carries the floating mark goes into the floating slot; any other goes into the active slot.
// Asking for the grid that is already current does nothing.
void GridManager::SetActive(INode* node)
{
    if (node == GetActive())
        return;
    const bool normal = !node || !HasFloatingMark(node);
    Deactivate(node);
    if (node) {
        // One activation uses the mark up. It is cleared only after Deactivate, which reads the
        // same mark to decide whether the active grid may stay.
        if (!normal)
            NodeObject(node)->ClearObjectFlag(kGridFloatingMark);
        MakeRefByID(FOREVER, normal ? kGridActiveRef : kGridFloatingRef, node);
    }
    // Null counts as normal, so switching grids off lands here as well; a floating grid leaves the
    // home grid parameters alone.
    if (normal)
        ApplyStoredHomeGrid();
}

void GridManager::Deactivate(INode* next)
{
    INode* current = GetActive();
    if (!current)
        return;
    // DeleteReference reaches SetReference with null. The flag keeps that from being taken for a
    // lost grid while the switch is still under way; SetActive deals with the home grid
    // afterwards.
    m_switching = true;
    DeactivateCurrent(current, next);
    m_switching = false;
}

void GridManager::DeactivateCurrent(INode* current, INode* next)
{
    // A floating grid is temporary: its node is deleted whatever the options say.
    if (current == m_floating) {
        DeleteReference(kGridFloatingRef);
        m_floating = nullptr;
        DeleteSceneNode(current, TRUE);
        return;
    }
    // A floating grid goes on top of the normal one, so the active reference is kept underneath
    // it.
    if (HasFloatingMark(next))
        return;
    IGridObject* grid = GridObjectOfNode(current, GetTimeAndPlayback().GetTime());
    if ((options & kGridOptAutoDeletion) && grid && grid->IsAutoCreated()) {
        // The reference goes before the node. Otherwise the deletion message would match m_active
        // and apply the home grid in the middle of the switch.
        DeleteReference(kGridActiveRef);
        m_active = nullptr;
        DeleteSceneNode(current, TRUE);
        return;
    }
    DeleteReference(kGridActiveRef);
    m_active = nullptr;
}

GridManager& TheGridManager()
{
    if (!s_manager) {
        s_manager = new GridManager;
        // Loading calls TheGridManager again, so s_manager has to be set by now or the two would
        // call each other without end.
        GridMgrLoadUserSettings();
    }
    return *s_manager;
}

ClassDesc* GridManagerClassDesc()
{
    return &s_gridManagerDesc;
}

// Drops the references but keeps the object, so later calls still get the same manager.
void ShutdownGridManager()
{
    if (s_manager)
        s_manager->DeleteAllRefsFromMe();
}

IGridObject* GridObjectOfNode(INode* node, TimeValue t)
{
    if (!node)
        return nullptr;
    return GridOfObject(node->EvalWorldState(t).obj);
}

BOOL IsGridNode(INode* node, TimeValue t)
{
    return GridObjectOfNode(node, t) != nullptr;
}

void GridActivateRestore::Restore(int)
{
    TheGridManager().SetActive(m_previous);
}

void GridActivateRestore::Redo()
{
    TheGridManager().SetActive(m_next);
}

// ---- operations ----

int GridMgrActivate(INode* node)
{
    TheGridManager().SetActive(node);
    GetTransformGizmo().GizmoRebuild();
    return 1;
}

INode* GridMgrSingleSelectedGrid()
{
    NodeSelection* selection = GetSelectionSet();
    if (NodeSelGetCount(selection) != 1)
        return nullptr;
    INode* node = NodeSelGetNode(selection, 0);
    return IsGridNode(node, GetTimeAndPlayback().GetTime()) ? node : nullptr;
}

INode* GridMgrNodeByIndex(int index)
{
    // Without this test a negative index would pass the countdown at once and give the first grid.
    if (index < 0)
        return nullptr;
    GridNodeFinder finder(index, GetTimeAndPlayback().GetTime());
    if (Scene* scene = GetScene())
        EnumSceneNodes(scene, &finder, 1, 0);
    return finder.found;
}

INode* GridMgrActiveIfAutoCreated()
{
    INode* node = TheGridManager().GetActive();
    IGridObject* grid = GridObjectOfNode(node, GetTimeAndPlayback().GetTime());
    return grid && grid->IsAutoCreated() ? node : nullptr;
}

void GridMgrClearAutoCreated(INode* node)
{
    if (IGridObject* grid = GridObjectOfNode(node, GetTimeAndPlayback().GetTime()))
        grid->SetAutoCreated(FALSE);
}

void GridMgrNudge(float distance)
{
    INode* node = TheGridManager().GetActive();
    if (!node)
        return;
    const TimeValue t = GetTimeAndPlayback().GetTime();
    theHold.Begin();
    // The node's own matrix supplies the axes, so the distance runs along the grid's z axis, not
    // the world's. Begin and Accept around the move make it one undo step.
    node->Move(t, node->GetNodeTM(t), Point3(0.0f, 0.0f, distance), FALSE, TRUE, 0, FALSE);
    theHold.Accept(kNudgeUndoName);
    RedrawViews(t, kRedrawKindForced);
}

float GridMgrGetNudgeDistance()
{
    LoadNudgeDistance();
    return s_gridModule.nudgeDistance;
}

void GridMgrSetNudgeDistance(float distance)
{
    // Marks the distance as loaded first; otherwise a later read would replace the new value by
    // what the configuration gives.
    LoadNudgeDistance();
    s_gridModule.nudgeDistance = distance;
    ConfigManager* config = getCfgMgr();
    config->setSection(getResMgr()->getString(kNudgeSectionName));
    config->putFloat(getResMgr()->getString(kNudgeKeyName), distance, kConfigWriteType);
}

DWORD GridMgrOptions()
{
    return TheGridManager().options;
}

void GridMgrClearOptions(DWORD bits)
{
    TheGridManager().options &= ~bits;
}

// Flips the bit in memory only and answers the new state.
BOOL GridMgrToggleAutoActivation()
{
    GridManager& m = TheGridManager();
    m.options ^= kGridOptAutoActivation;
    return (m.options & kGridOptAutoActivation) ? TRUE : FALSE;
}

BOOL GridMgrToggleAutoDeletion()
{
    GridManager& m = TheGridManager();
    m.options ^= kGridOptAutoDeletion;
    return (m.options & kGridOptAutoDeletion) ? TRUE : FALSE;
}

BOOL GridMgrToggleObjectSpaceAlign()
{
    GridManager& m = TheGridManager();
    m.options ^= kGridOptObjectSpaceAlign;
    // Writes all three options, so earlier changes to the other two reach the configuration here
    // too.
    GridMgrSaveUserSettings();
    return (m.options & kGridOptObjectSpaceAlign) ? TRUE : FALSE;
}

// With the section present: 1 sets a bit, 0 or a missing key clears it,
// except AutoDeletion, which a missing key leaves alone.
void GridMgrLoadUserSettings()
{
    GridManager& m = TheGridManager();
    ConfigManager* config = getCfgMgr();
    if (!config->sectionExists(kUserGridSection, kConfigWriteType))
        return;
    config->setSection(kUserGridSection);
    const struct {
        const char* key;
        DWORD bit;
        bool missingKeeps;
    } keys[] = {
        {kAutoActivationKey, kGridOptAutoActivation, false},
        {kAutoDeletionKey, kGridOptAutoDeletion, true},
        {kObjectSpaceKey, kGridOptObjectSpaceAlign, false},
    };
    for (const auto& k : keys) {
        // Starts at -1 so that a key which is not found can be told from a stored 0. A stored -1
        // therefore reads as missing.
        int value = kMissingKey;
        config->getInt(k.key, &value, kConfigReadType);
        if (value == 1)
            m.options |= k.bit;
        else if (value != kMissingKey || !k.missingKeeps)
            m.options &= ~k.bit;
    }
}

void GridMgrSaveUserSettings()
{
    const DWORD options = TheGridManager().options;
    ConfigManager* config = UserGridConfig();
    config->putInt(kAutoActivationKey, (options & kGridOptAutoActivation) ? 1 : 0, kConfigWriteType);
    config->putInt(kAutoDeletionKey, (options & kGridOptAutoDeletion) ? 1 : 0, kConfigWriteType);
    config->putInt(kObjectSpaceKey, (options & kGridOptObjectSpaceAlign) ? 1 : 0, kConfigWriteType);
}

// True only when the floating option is on, a floating grid exists and no normal grid lies beneath
// it.
BOOL GridMgrIsFloatingOnly()
{
    GridManager& m = TheGridManager();
    return (m.options & kGridOptFloating) && m.FloatingGrid() && !m.ActiveGrid();
}

int GridMgrGetDisplaySwitch()
{
    return s_gridModule.displaySwitch;
}

// Stores the value without a prompt or redraw, unlike GridMgrSetDisplayToggle.
void GridMgrSetDisplaySwitch(int on)
{
    s_gridModule.displaySwitch = on;
}

void GridMgrSetDisplayToggle(int value)
{
    const int current = s_gridModule.displaySwitch;
    // 0 and 1 set the switch and -1 flips it. Any other value, such as 7, leaves next equal to
    // current, so nothing is shown or redrawn.
    int next = current;
    if (value == 0 || value == 1)
        next = value;
    else if (value == kToggleValue)
        next = current ? 0 : 1;
    if (next == current)
        return;
    s_gridModule.displaySwitch = next;
    StatusDisplayTempPrompt(getResMgr()->getString(next ? kGridDisplayOnPrompt : kGridDisplayOffPrompt),
                            kGridDisplayPromptMs);
    RedrawPerspectiveViewports();
}
