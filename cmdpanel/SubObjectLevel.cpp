// The Modify task's sub-object level and what it forwards to the object
// under edit: hit tests, centres and transforms of the sub-object
// selection, sub-object transforms and their notices, the selection
// operations and the named sub-object selection sets.
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/intern/ModifyTaskIds.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>
#include <scene/SceneServices.h>

#include <baskel/CStr.h>
#include <baskel/DebugPrint.h>
#include <drawsy/GraphicsWindow.h>
#include <orvane/BaseObject.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/builtin/ModApp.h>
#include <orvane/interact/ViewExp.h>
#include <quenta/MacroRecorder.h>
#include <tessal/Quat.h>

#include <algorithm>
#include <cstring>

using namespace modify_ids;

namespace {

// The level a change began at, and the level last activated with force.
const Class_ID kPrevSubObjectLevelChunk(0x1cef158c, 0x1da8486f);
const Class_ID kSubObjectLevelChunk(0x5b3b25fc, 0x35af6260);

// The hit test keeps only this bit of the view's render limits, and adds
// back-face culling for nodes that show it.
constexpr DWORD kHitTestKeptLimit = 0x200;
constexpr DWORD kHitTestBackfaceLimit = 0x100;
// The viewport's preparation mode before a sub-object hit test.
constexpr int kHitTestPrepareMode = 2;

// Stores a level as a 32-bit value in the object's app data under the given key. A null object is
// ignored, so callers need not check.
void WriteLevelChunk(Animatable* object, const Class_ID& chunk, int level)
{
    if (!object)
        return;
    const INT32 value = level;
    if (AppDataChunk* existing = object->GetAppDataChunk(chunk, kAppDataSuperClass, kAppDataSubId)) {
        // Only a chunk of exactly four bytes can be overwritten in place. One of another size is
        // removed below and a new one added under the same key.
        if (existing->data.size() == sizeof value) {
            std::memcpy(existing->data.data(), &value, sizeof value);
            return;
        }
        object->RemoveAppDataChunk(chunk, kAppDataSuperClass, kAppDataSubId);
    }
    object->AddAppDataChunk(chunk, kAppDataSuperClass, kAppDataSubId, sizeof value, &value);
}

TimeValue Now()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetTime() : 0;
}

} // namespace

// Reads one of the two level chunks of a stack object; 0 when missing.
int ReadSubObjectLevelChunk(Animatable* object, bool previous)
{
    if (!object)
        return 0;
    AppDataChunk* chunk = object->GetAppDataChunk(previous ? kPrevSubObjectLevelChunk : kSubObjectLevelChunk,
                                                  kAppDataSuperClass, kAppDataSubId);
    INT32 value = 0;
    // A chunk of any other size is read as if it were missing and yields 0, so the copy never runs
    // past the chunk's data.
    if (chunk && chunk->data.size() == sizeof value)
        std::memcpy(&value, chunk->data.data(), sizeof value);
    return value;
}

// Like ReadSubObjectLevelChunk, but leaves a chunk holding 0 on an object that had none. An
// existing chunk is not touched, even if its size is wrong.
int ReadOrCreateSubObjectLevelChunk(Animatable* object, bool previous)
{
    const Class_ID& chunk = previous ? kPrevSubObjectLevelChunk : kSubObjectLevelChunk;
    if (object && !object->GetAppDataChunk(chunk, kAppDataSuperClass, kAppDataSubId))
        WriteLevelChunk(object, chunk, 0);
    return ReadSubObjectLevelChunk(object, previous);
}

void WriteSubObjectLevelChunk(Animatable* object, bool previous, int level)
{
    WriteLevelChunk(object, previous ? kPrevSubObjectLevelChunk : kSubObjectLevelChunk, level);
}

// ---- the level ----

void ModifyTask::ModifySetSubObjectLevel(int level, BOOL force, BOOL redraw)
{
    BaseObject* object = CurrentLevelObject();
    // Written before the early return below, so the previous-level chunk is brought up to date
    // even by a call that changes nothing else.
    WriteLevelChunk(object, kPrevSubObjectLevelChunk, m_subObjectLevel);
    if (level == m_subObjectLevel && !force && !redraw)
        return;

    ModeServices& modes = GetModeServices();
    // The mode state is saved while m_subObjectLevel still holds the old level and restored once
    // it holds the new one. Keep the assignment between the two calls.
    modes.XformSaveModeState(0);
    m_subObjectLevel = level;
    modes.XformRestoreModeState(0, 1);
    if (macroRecorder)
        macroRecorder->Assign(kSubObjectLevelGlobal, mr_int, level);
    // If a view mode is on top of the mode stack it is popped before the new level is activated.
    if (ModeStackGetTop() && ModeStackGetTopID() == kViewModeId)
        ModeStackPop();

    if (level > 0) {
        // Without force the level member and the mode state change, but the object is not
        // activated and its level chunk keeps the level of the last forced call.
        if (SubObjectEditingAllowed() && force && object) {
            WriteLevelChunk(object, kSubObjectLevelChunk, level);
            // ActivateSubobjSel gets the record first, so that the object can fill it in before it
            // is installed as the transform mode overrides.
            TransformModeRecord record;
            object->ActivateSubobjSel(level, record);
            modes.SetTransformModeOverrides(&record);
            BaseObject* edited = TaskGetEditedObject();
            MainToolbarEnableNamedSelSetField(edited && edited->SupportsNamedSubSels());
        }
    } else {
        // Back at object level the overrides are cleared with or without force. The record that
        // the object receives below is only an argument for the call and is not installed.
        modes.SetTransformModeOverrides(nullptr);
        if (force && object) {
            WriteLevelChunk(object, kSubObjectLevelChunk, 0);
            TransformModeRecord record;
            object->ActivateSubobjSel(0, record);
        }
        // The field may have been disabled for an object without named sub-object sets, so it is
        // enabled again here and its list refreshed for the object level.
        MainToolbarEnableNamedSelSetField(TRUE);
        RefreshNamedSelSetList();
    }

    if (redraw)
        GetAppShellServices().RedrawAllViewports();
    modes.UpdateTransformTypeIn();
    RebuildStackList(TRUE, FALSE);
}

// Changes the level and keeps the stack list's selection in step with it. It does nothing while
// the level is locked, or when the level is unchanged and force is off; otherwise the change
// itself is left to ModifySetSubObjectLevel, with force on.
void ModifyTask::TaskSetSubObjectLevel(int level, BOOL force)
{
    if (m_levelLocked || (level == m_subObjectLevel && !force))
        return;
    // The level's own row in the stack list, or the row of the sub-object
    // type under an open level, becomes the only selected row.
    StackObjectItem* current = nullptr;
    // The loop does not stop at a match, so if several items share the current level the last one
    // is used.
    for (auto& item : m_listItems)
        if (item->level == m_table.CurrentLevel())
            current = item.get();
    if (!current)
        return;
    HWND list = StackListWindow();
    // An index of -1 with LB_SETSEL applies to all rows of a multiple-selection list, so this
    // clears the whole selection before one row is selected.
    if (list)
        SendMessageA(list, LB_SETSEL, FALSE, -1);
    if (level > 0 && !SubObjectEditingAllowed())
        return;
    StackListItem* chosen = current;
    // Levels count from 1 and rows from 0. With three rows, level 2 picks row index 1, and level 5
    // is limited to 3 and picks index 2. A closed item has its own row selected instead.
    if (level > 0 && current->IsOpen() && !current->subObjectRows.empty())
        chosen = current->subObjectRows[std::min(level, static_cast<int>(current->subObjectRows.size())) - 1].get();
    const int row = list ? chosen->ListRow(list) : -1;
    if (row >= 0)
        SendMessageA(list, LB_SETSEL, TRUE, row);
    // Force is passed as TRUE whatever the caller gave, because only a forced call activates the
    // level on the object.
    ModifySetSubObjectLevel(level, TRUE, FALSE);
}

// The count excludes the object level: a result of 3 means that levels 1 to 3 are sub-object
// levels and 0 is the object itself.
int ModifyTask::TaskGetNumSubObjectLevels()
{
    BaseObject* object = CurrentLevelObject();
    return object ? object->NumSubObjTypes() : 0;
}

// An unpinned stack can be edited at once. A pinned one can outlast the selection it was made
// from, so all the nodes in level 0 must be selected; one null or unselected node is enough to
// refuse.
BOOL ModifyTask::CanEditSubObjects()
{
    if (!IsPinStackChecked())
        return TRUE;
    if (m_table.ShownLevels() == 0 || m_table.NumLevels() == 0)
        return FALSE;
    ModStackLevel* nodes = m_table.Level(0);
    for (int i = 0; i < nodes->Count(); ++i) {
        INode* node = nodes->Entry(i).node;
        if (!node || !node->Selected())
            return FALSE;
    }
    return TRUE;
}

// Returns a copy of the context matrix of the current level's first entry, which stands for the
// whole level when several objects are edited. Level 0, an empty level, a missing ModApp or a
// context without a matrix gives a default Matrix3.
Matrix3 ModifyTask::GetCurrentModContextTM()
{
    const int current = m_table.CurrentLevel();
    if (current < 1 || current >= m_table.ShownLevels() || m_table.Level(current)->Count() == 0)
        return Matrix3();
    if (ModApp* app = ModStackTable::EntryModApp(m_table.Level(current)->Entry(0))) {
        ModContext* context = app->GetModContext();
        if (context && context->tm)
            return *context->tm;
    }
    return Matrix3();
}

// ---- the edited object and its node ----

INode* ModifyTask::GetBranchNode(INode* node, int index)
{
    const int current = m_table.CurrentLevel();
    if (current < 1 || current >= m_table.NumLevels())
        return node;
    const int entries = m_table.Level(current)->Count();
    for (int level = 1; level < current && entries > 0; ++level) {
        ModStackLevel* above = m_table.Level(level);
        if (above->Count() == 0)
            continue;
        const ModStackEntry& first = above->Entry(0);
        // Entries of a derived object are modifiers and do not split the pipeline here; only plain
        // objects are asked for branches.
        if (first.derived || !first.object)
            continue;
        const int branches = first.object->NumPipeBranches(TRUE);
        if (branches == 0)
            continue;
        // Spreads the level's entries evenly over the branches. With 4 entries and 2 branches,
        // indices 0 and 1 go to branch 0, and 2 and 3 to branch 1. The loop condition keeps
        // entries above zero for this division.
        node = first.object->GetBranchINode(Now(), node, index * branches / entries, TRUE);
    }
    return node;
}

// Appends to both tables without clearing them, so what the caller already had in them stays in
// front.
void ModifyTask::TaskGetModContexts(Tab<ModContext*>& contexts, Tab<INode*>& nodes)
{
    const int current = m_table.CurrentLevel();
    if (current < 1 || current >= m_table.ShownLevels())
        return;
    ModStackLevel* level = m_table.Level(current);
    for (int i = 0; i < level->Count(); ++i) {
        const ModStackEntry& entry = level->Entry(i);
        INode* node = GetBranchNode(entry.node, i);
        // A modifier entry adds a context and a node, or neither if it has no ModApp, which keeps
        // the two tables in step. A null context is appended too for the same reason. Base object
        // entries add only a node, so at such a level the contexts table gains nothing.
        if (entry.derived) {
            ModApp* app = ModStackTable::EntryModApp(entry);
            if (!app)
                continue;
            ModContext* context = app->GetModContext();
            contexts.Append(1, &context);
        }
        nodes.Append(1, &node);
    }
}

// Looks for a node that shows the object. Without a hint, the nodes gathered from its dependents
// are searched for one whose base object it is, and only then is a single node asked for. A given
// hint is returned without being checked against the object.
INode* ModifyTask::FindNodeOfObject(ReferenceTarget* object, INode* hint)
{
    if (!object)
        return nullptr;
    if (!hint) {
        INodeTab found;
        // The table's address travels in the PartID argument and the dependents fill the table
        // through it, so the receiver of kMsgGetNodeTab must expect exactly an INodeTab pointer.
        object->NotifyDependents(FOREVER, reinterpret_cast<PartID>(&found), kMsgGetNodeTab);
        for (int i = 0; i < found.Count(); ++i) {
            Object* reference = found[i] ? found[i]->GetObjectRef() : nullptr;
            if (reference && static_cast<ReferenceTarget*>(reference->FindBaseObject()) == object)
                return found[i];
        }
    }
    INode* produced = nullptr;
    object->NotifyDependents(FOREVER, reinterpret_cast<PartID>(&produced), kMsgFindNode);
    return hint ? hint : produced;
}

// Brings the object's node and stack level into the panel. It acts only while Modify is the
// current task and the stack is not pinned, since it may change the node selection.
void ModifyTask::TaskSetCurEditObject(BaseObject* object, INode* hintNode)
{
    if (!object || GetCurrentTaskId() != kTaskId || IsPinStackChecked())
        return;
    INode* node = FindNodeOfObject(object, hintNode);
    if (!node)
        return;
    NodeSelection* selection = GetSelectionSet();
    // If the node is already the whole selection, rebuilding the stack is enough and no undo entry
    // is made.
    if (selection && NodeSelGetCount(selection) == 1 && NodeSelGetNode(selection, 0) == node) {
        RebuildStack(FALSE);
    } else {
        // Clearing and selecting share one hold, so a single undo brings back the former
        // selection.
        theHold.Begin();
        ClearSelection(0, 0, 1);
        SelectNode(node, 0, 0, 1);
        theHold.Accept(kSelectUndoLabel);
    }
    // The first level that holds the object wins. If none does, the selection made above stays and
    // no level is set.
    int found = -1;
    for (int level = 0; level < m_table.NumLevels(); ++level) {
        if (m_table.LevelObject(level) == object) {
            found = level;
            break;
        }
    }
    if (found < 0)
        return;
    const int old = m_table.CurrentLevel();
    m_table.SetCurrentStackLevel(found, true, true);
    if (!m_table.GetShowEndResult()) {
        // With the end result hidden, what is enabled depends on the current level, so the levels
        // between the old and new one are updated. The lower goes first: moving from 5 to 2 passes
        // 2 and 5.
        const int now = m_table.CurrentLevel();
        m_table.UpdateModifierEnables(old < now ? old : now, old < now ? now : old, false);
    }
    UpdateModifierButtons();
    if (m_table.EditingActive())
        SetPinStack(IsPinStackChecked(), TRUE);
    RefreshNameAndColor();
    ::RedrawViews(Now(), kRedrawViewsNormal);
}

// ---- hit testing, centres and transforms ----

int ModifyTask::TaskHitTestSubObjects(TimeValue t, int type, int crossing, int flags, IPoint2* point, ViewExp* view)
{
    if (!view)
        return 0;
    // The viewport is prepared before the level is checked, so this happens even when there is
    // nothing to test.
    PrepareViewportRedraw(ViewportOfViewExp(view), kHitTestPrepareMode);
    const int current = m_table.CurrentLevel();
    if (current < 1 || current >= m_table.ShownLevels())
        return 0;
    GraphicsWindow* gw = view->getGW();
    ModStackLevel* level = m_table.Level(current);
    for (int i = 0; i < level->Count(); ++i) {
        const ModStackEntry& entry = level->Entry(i);
        INode* node = GetBranchNode(entry.node, i);
        const DWORD old = gw ? gw->getRndLimits() : 0;
        // For example, limits of 0x304 become 0x300 for a node with back-face culling and 0x200
        // for one without.
        if (gw)
            gw->setRndLimits((old & kHitTestKeptLimit) | (node && node->GetBackfaceCull() ? kHitTestBackfaceLimit : 0));
        // A modifier is tested through its ModApp, which carries the context; a base object is
        // tested directly.
        if (entry.derived) {
            if (ModApp* app = ModStackTable::EntryModApp(entry))
                app->HitTest(t, node, type, crossing, flags, point, view);
        } else if (Object* object = dynamic_cast<Object*>(entry.object)) {
            object->HitTest(t, node, type, crossing, flags, point, view);
        }
        // Put back after each entry, so that the next one starts from the view's own limits and
        // the view is left as it was found.
        if (gw)
            gw->setRndLimits(old);
    }
    return 0;
}

namespace {

// The shared check for centres and transforms. It sets entry only when it returns true, and the
// pointer leads into the table, so it must be used before the stack is rebuilt.
bool CentresEntry(ModStackTable& table, int index, const ModStackEntry*& entry)
{
    const int current = table.CurrentLevel();
    if (current < 1 || current >= table.ShownLevels())
        return false;
    ModStackLevel* level = table.Level(current);
    if (level->Count() == 0 || index < 0 || index >= level->Count())
        return false;
    const ModStackEntry& first = level->Entry(0);
    // The first entry decides for the whole level: if its object is the derived object itself,
    // there is no modifier or base object to ask.
    if (first.derived && static_cast<BaseObject*>(first.derived) == first.object)
        return false;
    entry = &level->Entry(index);
    return true;
}

} // namespace

// The object reports through the callback. A modifier is given its context, while a base object
// gets null; the node is the branch node, which may differ from the one stored in the entry.
void ModifyTask::TaskGetSubObjectCenters(SubObjectAxisCallback* callback, int index)
{
    const ModStackEntry* entry = nullptr;
    if (!CentresEntry(m_table, index, entry) || !entry->object)
        return;
    ModApp* app = entry->derived ? ModStackTable::EntryModApp(*entry) : nullptr;
    INode* node = GetBranchNode(entry->node, index);
    entry->object->GetSubObjectCenters(callback, Now(), node, app ? app->GetModContext() : nullptr);
}

// Takes the same path as TaskGetSubObjectCenters, so the two accept the same indices and pass the
// same node and context.
void ModifyTask::TaskGetSubObjectTMs(SubObjectAxisCallback* callback, int index)
{
    const ModStackEntry* entry = nullptr;
    if (!CentresEntry(m_table, index, entry) || !entry->object)
        return;
    ModApp* app = entry->derived ? ModStackTable::EntryModApp(*entry) : nullptr;
    INode* node = GetBranchNode(entry->node, index);
    entry->object->GetSubObjectTMs(callback, Now(), node, app ? app->GetModContext() : nullptr);
}

namespace {

// P = (inverse of the level's context transform) x the first selected
// node's object transform at t.
Matrix3 PartialTransform(const Matrix3& contextTM, TimeValue t)
{
    // If the context is a shift of 10 in x and the node stands at x = 50, the result is a shift of
    // 40. With nothing selected it is the inverse alone.
    Matrix3 partial = Inverse(contextTM);
    NodeSelection* selection = GetSelectionSet();
    if (selection && NodeSelGetCount(selection) > 0) {
        if (INode* node = NodeSelGetNode(selection, 0))
            partial = partial * node->GetObjectTM(t);
    }
    return partial;
}

} // namespace

// The caller's first matrix is ignored and the partial transform worked out afresh from the
// current context. The last flag is ignored too, and FALSE is passed on to the object.
void ModifyTask::TaskMoveSubObjects(TimeValue t, Matrix3&, Matrix3& tmAxis, Point3& offset, BOOL)
{
    BaseObject* edited = TaskGetEditedObject();
    if (!edited)
        return;
    Matrix3 partial = PartialTransform(GetCurrentModContextTM(), t);
    edited->Move(t, partial, tmAxis, offset, FALSE);
}

void ModifyTask::TaskRotateSubObjects(TimeValue t, Matrix3&, Matrix3& tmAxis, Quat&, AngAxis& angAxis, BOOL)
{
    BaseObject* edited = TaskGetEditedObject();
    if (!edited)
        return;
    Matrix3 partial = PartialTransform(GetCurrentModContextTM(), t);
    // The rotation is made from the angle and axis; the quaternion the caller passes is not used.
    Quat rotation(angAxis);
    edited->Rotate(t, partial, tmAxis, rotation, FALSE);
}

// Follows TaskMoveSubObjects, with the scale factors passed on unchanged.
void ModifyTask::TaskScaleSubObjects(TimeValue t, Matrix3&, Matrix3& tmAxis, Point3& scale, BOOL)
{
    BaseObject* edited = TaskGetEditedObject();
    if (!edited)
        return;
    Matrix3 partial = PartialTransform(GetCurrentModContextTM(), t);
    edited->Scale(t, partial, tmAxis, scale, FALSE);
}

// Starts the outer pair of notices, which TaskTransformEnded closes. TaskTransformHeld and
// TaskTransformEnd form the inner pair around the holding phase.
void ModifyTask::TaskTransformBegin(TimeValue t)
{
    if (BaseObject* edited = TaskGetEditedObject())
        edited->TransformStart(t);
}

void ModifyTask::TaskTransformHeld(TimeValue t)
{
    if (BaseObject* edited = TaskGetEditedObject())
        edited->TransformHoldingStart(t);
}

// Ends only the holding phase. Despite the similar name, TaskTransformEnded sends a different
// notice, so the two are not interchangeable.
void ModifyTask::TaskTransformEnd(TimeValue t)
{
    if (BaseObject* edited = TaskGetEditedObject())
        edited->TransformHoldingFinish(t);
}

void ModifyTask::TaskTransformEnded(TimeValue t)
{
    if (BaseObject* edited = TaskGetEditedObject())
        edited->TransformFinish(t);
}

// Passes on the cancel alone; no finish notice is sent from here.
void ModifyTask::TaskTransformCancel(TimeValue t)
{
    if (BaseObject* edited = TaskGetEditedObject())
        edited->TransformCancel(t);
}

// ---- selection operations: A is Select All, B None, C Invert ----

void ModifyTask::TaskSelectionOpA()
{
    if (BaseObject* edited = TaskGetEditedObject()) {
        // The object gets the current sub-object level and decides itself what that covers. The
        // views are redrawn only if there was an object to change.
        edited->SelectAll(m_subObjectLevel);
        RedrawViews();
    }
}

void ModifyTask::TaskSelectionOpB()
{
    if (BaseObject* edited = TaskGetEditedObject()) {
        // This clears the selection inside the edited object; the call of the same name in
        // TaskSetCurEditObject clears the node selection.
        edited->ClearSelection(m_subObjectLevel);
        RedrawViews();
    }
}

void ModifyTask::TaskSelectionOpC()
{
    if (BaseObject* edited = TaskGetEditedObject()) {
        edited->InvertSelection(m_subObjectLevel);
        RedrawViews();
    }
}

// ---- named sub-object selection sets ----

BOOL ModifyTask::TaskSupportsNamedSubSels()
{
    BaseObject* edited = TaskGetEditedObject();
    return edited ? edited->SupportsNamedSubSels() : FALSE;
}

// The set is looked up by name in the object. Unlike the selection operations above, no redraw is
// asked for here.
void ModifyTask::TaskActivateNamedSubSel(const char* name)
{
    if (BaseObject* edited = TaskGetEditedObject())
        edited->ActivateSubSelSet(name);
}

void ModifyTask::TaskNewNamedSubSel(const char* name)
{
    if (BaseObject* edited = TaskGetEditedObject())
        edited->NewSetFromCurSel(name);
}

void ModifyTask::TaskRemoveNamedSubSel(const char* name)
{
    if (BaseObject* edited = TaskGetEditedObject())
        edited->RemoveSubSelSet(name);
}

// Has the object fill the drop-down again, so the names shown come from the object and not from a
// copy kept by the task.
void ModifyTask::TaskSubObjectNamedSetsChanged()
{
    if (BaseObject* edited = TaskGetEditedObject())
        edited->SetupNamedSelDropDown();
}

int ModifyTask::TaskGetNumSubObjectNamedSets()
{
    BaseObject* edited = TaskGetEditedObject();
    return edited ? edited->NumNamedSelSets() : 0;
}

// The index is passed on unchecked, so keep it below TaskGetNumSubObjectNamedSets. Without an
// edited object the name is empty.
CStr ModifyTask::TaskGetSubObjectNamedSetName(int index)
{
    BaseObject* edited = TaskGetEditedObject();
    return edited ? edited->GetNamedSelSetName(index) : CStr();
}

void ModifyTask::TaskRenameSubObjectNamedSet(int index, const char* newName)
{
    if (BaseObject* edited = TaskGetEditedObject())
        edited->SetNamedSelSetName(index, newName);
}

// The sets array must hold at least count indices of named sets; the array and the operation code
// go to the object unchanged.
void ModifyTask::TaskCombineSubObjectNamedSets(const char* newName, const int* sets, int count, int operation)
{
    if (BaseObject* edited = TaskGetEditedObject())
        edited->NewSetByOperator(newName, sets, count, operation);
}
