/*
 * Lays out the modifier stack of a node selection as a list of levels and runs parameter editing
 * on one of them. Level 0 holds the nodes, level 1 the tops of their pipelines, and later levels
 * step down towards the base object for as long as the entries agree. BuildStackTable makes the
 * first two levels and must come before ExpandStackTable, which walks the rest.
 * SetCurrentStackLevel then closes the edit on the old level and opens one on the new, working
 * through a host for the panel. The open or closed state of an object's pages is kept per class,
 * stored when an edit ends and restored when the next begins.
 */
#include <cmdpanel/ModStackTable.h>

#include <cmdpanel/TopologyWarning.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CustAttrib.h>
#include <orvane/DllDir.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Notify.h>
#include <orvane/Object.h>
#include <orvane/builtin/ModApp.h>
#include <orvane/controls/Rollup.h>
#include <orvane/services/InstanceQuery.h>

#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// Parts of the edit-notify message to the edited object: its editing
// began, or ended.
constexpr PartID kEditNotifyBeginPart = 6;
constexpr PartID kEditNotifyEndPart = 2;
// Parts of the sub-object level message: the object's level is left, or
// entered.
constexpr PartID kLevelLeftPart = 0;
constexpr PartID kLevelEnteredPart = 1;
// Bits of a class entry's page word; bit numbers wrap.
constexpr int kPageBits = 32;

// The table whose parameter edit is open: one at a time across every
// table, so an object's own notifications during its begin or end neither
// open nor close another.
ModStackTable* s_editOwner = nullptr;

// Resumes hold on every way out of the scope. Copying is forbidden because a second destructor
// would resume once too often.
class HoldSuspended {
  public:
    HoldSuspended() { theHold.Suspend(); }
    ~HoldSuspended() { theHold.Resume(); }
    HoldSuspended(const HoldSuspended&) = delete;
    HoldSuspended& operator=(const HoldSuspended&) = delete;
};

bool IsDerivedObject(Animatable* object)
{
    return object && object->SuperClassID() == GEN_DERIVOB_CLASS_ID;
}

bool IsModifier(Animatable* object)
{
    return object && (object->SuperClassID() == OSM_CLASS_ID || object->SuperClassID() == WSM_CLASS_ID);
}

// True for the position after a derived object's last modifier, where ObjectAtPosition gives the
// derived object itself. With three modifiers, indices 0 to 2 are the modifiers and index 3 is
// this end.
bool AtDerivedEnd(const ModStackEntry& entry)
{
    return entry.derived && entry.object == entry.derived;
}

// The entry for the top of the pipeline that starts at `object`.
ModStackEntry PipelineStart(Object* object, INode* node)
{
    if (IsDerivedObject(object)) {
        DerivedObject* derived = static_cast<DerivedObject*>(object);
        return {derived, 0, ModStackTable::ObjectAtPosition(derived, 0), node, 1};
    }
    return {nullptr, 0, object, node, 1};
}

// Its null object makes IsUniformLevel fail, so a level of these entries ends the walk.
const ModStackEntry kPipelineEnd = {nullptr, 0, nullptr, nullptr, 1};

// The page must not lie before firstPage, or the shift count would be negative. With firstPage 1,
// page 4 gives bit 3, and page 33 wraps round to bit 0, which it shares with page 1.
DWORD PageBit(int page, int firstPage)
{
    return 1u << ((page - firstPage) % kPageBits);
}

// What the application's page adder asks while an object adds its pages:
// the closed pages stored for the object's class.
class ClassPageStates : public RollupStateCallback {
  public:
    // An object without a class entry is treated like a class with nothing stored, so
    // HasPageStates answers FALSE for it.
    explicit ClassPageStates(ClassEntry* entry) : m_closed(entry ? entry->GetPageState() : ModStackTable::kNoPageStates)
    {
    }
    BOOL IsPageClosed(int page) override { return (m_closed & PageBit(page, 0)) != 0 ? TRUE : FALSE; }
    BOOL HasPageStates() override { return m_closed != ModStackTable::kNoPageStates ? TRUE : FALSE; }

  private:
    DWORD m_closed;
};

} // namespace

// Gives up the edit claim without ending the edit. Left set, the claim would point at a dead table
// and keep other tables from beginning an edit.
ModStackTable::~ModStackTable()
{
    if (s_editOwner == this)
        s_editOwner = nullptr;
    DestroyLevels(0);
}

ModStackLevel* ModStackTable::Level(int i) const
{
    return i >= 0 && i < NumLevels() ? m_levels[i] : nullptr;
}

// The first entry stands for the whole level, which is exact only where the entries agree. The
// node level, the end of the pipeline and a missing or empty level give null.
BaseObject* ModStackTable::LevelObject(int i) const
{
    ModStackLevel* level = Level(i);
    return level && level->Count() > 0 ? level->Entry(0).object : nullptr;
}

void ModStackTable::DestroyLevels(int from)
{
    for (int i = NumLevels() - 1; i >= from; --i)
        delete m_levels[i];
    if (from < NumLevels())
        m_levels.resize(from);
}

void ModStackTable::Clear()
{
    DestroyLevels(0);
    m_shown = 0;
    m_current = 0;
}

// ---- building ----

int ModStackTable::BuildStackTable(INodeTab& nodes)
{
    // m_shown counts the levels in use, level 0 included, so 2 means that level 1 can be edited.
    // It falls to 1 below when the nodes already differ at the top.
    DestroyLevels(0);
    m_shown = 2;
    m_current = 1;

    ModStackLevel* nodeLevel = new ModStackLevel;
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        if (node && !node->IsGroupHeadNode())
            nodeLevel->Add({nullptr, 0, nullptr, node, 1});
    }
    // A selection of nothing but group heads or null nodes leaves the table cleared and returns 0.
    if (nodeLevel->Count() == 0) {
        delete nodeLevel;
        Clear();
        return 0;
    }
    m_levels.push_back(nodeLevel);

    // Only a single node shows its space-warp bindings as the top levels.
    ModStackLevel* top = new ModStackLevel;
    for (int i = 0; i < nodeLevel->Count(); ++i) {
        INode* node = nodeLevel->Entry(i).node;
        Object* spaceWarps = nodes.Count() == 1 ? node->GetWSMDerivedObject() : nullptr;
        top->Add(PipelineStart(IsDerivedObject(spaceWarps) ? spaceWarps : node->GetObjectRef(), node));
    }
    if (!IsUniformLevel(*top))
        m_shown = 1;
    MarkUniqueEntries(*top);
    m_levels.push_back(top);
    return 1;
}

void ModStackTable::ExpandStackTable()
{
    if (m_shown == 0)
        return;
    // Levels below the current one are thrown away and walked afresh, while the current level and
    // those above it stay. m_shown is set back to match.
    if (m_current + 1 < NumLevels()) {
        DestroyLevels(m_current + 1);
        m_shown = m_current + 1;
    }
    ModStackLevel* current = Level(m_current);
    // Entries that differ have no common way down, so the walk ends here. Under a space-warp level
    // the nodes' own objects are still appended, without being counted in m_shown.
    if (!current || !IsUniformLevel(*current)) {
        if (current && LevelHasSpaceWarp(*current))
            m_levels.push_back(NodeObjectLevel());
        return;
    }

    // For one node whose derived object holds modifiers M0 and M1 over a base without branches,
    // level 1 is M0. The loop adds M1 as level 2, the derived object's end as 3, the base as 4 and
    // the pipeline end as 5. m_shown rises from 2 to 6 and the decrement after the loop makes it
    // 5, so levels 1 to 4 are in use.
    bool continues = true;
    while (continues) {
        ModStackLevel* last = m_levels.back();
        ModStackLevel* next = new ModStackLevel;
        const ModStackEntry first = last->Entry(0);
        if (first.derived) {
            for (int i = 0; i < last->Count(); ++i)
                next->Add(NextPipelinePosition(last->Entry(i)));
            continues = IsUniformLevel(*next);
        } else {
            // Without a derived object, a uniform level holds the same object in each entry, so
            // asking the first is enough. From here the entries stand for branches, not nodes: a
            // single branch lets the walk go on, while two different ones end it.
            const int branches = first.object ? first.object->NumPipeBranches(TRUE) : 0;
            if (branches > 0) {
                for (int i = 0; i < branches; ++i)
                    next->Add(PipelineStart(first.object->GetPipeBranch(i, TRUE), first.node));
                continues = IsUniformLevel(*next);
            } else {
                for (int i = 0; i < last->Count(); ++i)
                    next->Add(kPipelineEnd);
                continues = false;
            }
        }
        MarkUniqueEntries(*next);
        m_levels.push_back(next);
        ++m_shown;
    }
    // The last level appended is where the nodes differ, or the end.
    --m_shown;
    if (LevelHasSpaceWarp(*m_levels.back()))
        m_levels.push_back(NodeObjectLevel());
    PropagateSharedMarks();
}

// Steps from one modifier to the next, then to the derived object's own end, and from there into
// the object it references. That object may be derived too, in which case its position 0 comes
// next.
ModStackEntry ModStackTable::NextPipelinePosition(const ModStackEntry& entry) const
{
    DerivedObject* derived = entry.derived;
    if (!derived)
        return kPipelineEnd;
    if (entry.index >= derived->NumModifiers())
        return PipelineStart(derived->GetObjRef(), entry.node);
    return {derived, entry.index + 1, ObjectAtPosition(derived, entry.index + 1), entry.node, 1};
}

// A derived object without modifiers gives itself at index 0, so it still takes up a level.
BaseObject* ModStackTable::ObjectAtPosition(DerivedObject* derived, int index)
{
    if (!derived)
        return nullptr;
    if (index == derived->NumModifiers())
        return derived;
    return derived->GetModifier(index);
}

// An entry is unique when no other entry of the level shares its derived
// object (or, without one, its object).  Counted in one pass: a level holds
// one entry per selected node, and the nodes may be many.
void ModStackTable::MarkUniqueEntries(ModStackLevel& level)
{
    std::unordered_map<const void*, int> derivedUses;
    std::unordered_map<const void*, int> objectUses;
    for (int i = 0; i < level.Count(); ++i) {
        const ModStackEntry& entry = level.Entry(i);
        if (entry.derived)
            ++derivedUses[entry.derived];
        if (entry.object)
            ++objectUses[entry.object];
    }
    // With nodes A and B sharing derived object D and node C on E, the marks are 0, 0 and 1. An
    // entry with neither a derived object nor an object counts as unique.
    for (int i = 0; i < level.Count(); ++i) {
        ModStackEntry& entry = level.Entry(i);
        if (entry.derived)
            entry.unique = derivedUses[entry.derived] == 1 ? 1 : 0;
        else
            entry.unique = !entry.object || objectUses[entry.object] == 1 ? 1 : 0;
    }
}

// Entries match when they hold the same object or when both stand at the end of a derived object,
// even of different ones. That second case lets nodes with separate derived objects go on to a
// base they share. One null object fails the level, while an empty level passes.
bool ModStackTable::IsUniformLevel(const ModStackLevel& level)
{
    for (int i = 0; i < level.Count(); ++i) {
        const ModStackEntry& entry = level.Entry(i);
        if (!entry.object)
            return false;
        if (i == 0)
            continue;
        const ModStackEntry& previous = level.Entry(i - 1);
        if (entry.object != previous.object && !(AtDerivedEnd(entry) && AtDerivedEnd(previous)))
            return false;
    }
    return true;
}

bool ModStackTable::LevelHasSpaceWarp(const ModStackLevel& level)
{
    for (int i = 0; i < level.Count(); ++i) {
        DerivedObject* derived = level.Entry(i).derived;
        if (derived && derived->ClassID() == WSMDerivObjClassID)
            return true;
    }
    return false;
}

// The caller takes ownership of the new level. It restarts at each node's object reference, below
// any space-warp bindings.
ModStackLevel* ModStackTable::NodeObjectLevel() const
{
    ModStackLevel* level = new ModStackLevel;
    if (ModStackLevel* nodes = Level(0))
        for (int i = 0; i < nodes->Count(); ++i) {
            INode* node = nodes->Entry(i).node;
            level->Add(PipelineStart(node ? node->GetObjectRef() : nullptr, node));
        }
    return level;
}

// Appends to the caller's table without emptying it first.
void ModStackTable::CollectLevelNodes(int level, INodeTab& nodes) const
{
    if (ModStackLevel* entries = Level(level))
        for (int i = 0; i < entries->Count(); ++i) {
            INode* node = entries->Entry(i).node;
            nodes.Append(1, &node);
        }
}

// Tries the stack's own name for the object, then the object's name, then the class description's.
// The result is empty when there is no object or when none of them supplies a name.
CStr ModStackTable::LevelDisplayName(int level) const
{
    BaseObject* object = LevelObject(level);
    if (!object)
        return CStr();
    CStr name = StackObjectOwnName(object);
    if (name.Length() == 0)
        name = object->GetObjectName();
    if (name.Length() == 0) {
        // A class that gives no name of its own: its class directory's.
        ClassEntry* entry = FindObjectClassEntry(object);
        ClassDesc* cd = entry ? entry->CD() : nullptr;
        if (cd && cd->ClassName())
            name = cd->ClassName();
    }
    return name;
}

// ---- kinds of levels ----

bool ModStackTable::IsModifierLevel(int level) const
{
    return level >= 1 && IsModifier(LevelObject(level));
}

bool ModStackTable::IsDerivedObjectLevel(int level) const
{
    BaseObject* object = LevelObject(level);
    return level >= 1 && IsDerivedObject(object) && object->ClassID() == derivObjClassID;
}

bool ModStackTable::IsSpaceWarpDerivedLevel(int level) const
{
    BaseObject* object = LevelObject(level);
    return level >= 1 && IsDerivedObject(object) && object->ClassID() == WSMDerivObjClassID;
}

// Tells a boundary worth showing from a plain one: the object beneath the derived object is itself
// instanced. VisibleIndexToLevel lists such a level, and SetCurrentStackLevel may stop on it.
bool ModStackTable::IsRefObjLevel(int level) const
{
    if (!IsDerivedObjectLevel(level))
        return false;
    DerivedObject* derived = static_cast<DerivedObject*>(LevelObject(level));
    return GetInstanceQuery()->IsInstanced(derived->GetObjRef()) != FALSE;
}

bool ModStackTable::IsObjectLevel(int level) const
{
    if (level < 1 || !LevelObject(level))
        return false;
    // A non-null LevelObject already proves that the level exists and has an entry 0. The end of a
    // derived object counts as an object level as well as a base object does.
    const ModStackEntry& entry = Level(level)->Entry(0);
    return !entry.derived || AtDerivedEnd(entry);
}

int ModStackTable::ModifierLevelState(int level) const
{
    if (!IsModifierLevel(level))
        return kModifierOn;
    // The flags are tested from the widest to the narrowest, so a modifier disabled both in views
    // and in the renderer reports kModifierOffInViewport.
    BaseObject* modifier = LevelObject(level);
    if (modifier->TestAFlag(A_MOD_DISABLED))
        return kModifierOff;
    if (modifier->TestAFlag(A_MOD_DISABLED_IN_VIEWS))
        return kModifierOffInViewport;
    if (modifier->TestAFlag(A_MOD_DISABLED_IN_RENDER))
        return kModifierOffInRenderer;
    return kModifierOn;
}

namespace {

// An application's level: 1 while it still holds its modifier.
int ModAppLevelValue(ModApp* app)
{
    return app->GetModifier() ? 1 : 0;
}

// An application takes part in what the views show: enabled, and its
// modifier neither off nor off in the views.
bool ModAppShowsInViews(ModApp* app)
{
    Modifier* modifier = app->GetModifier();
    return app->IsEnabled() && modifier && !modifier->TestAFlag(A_MOD_DISABLED) &&
           !modifier->TestAFlag(A_MOD_DISABLED_IN_VIEWS);
}

} // namespace

// Each entry overwrites the value, so the last one decides for a modifier level. An application
// that is missing or has lost its modifier gives 0, and a level that is missing or empty gives -1.
int ModStackTable::LevelValue(int level) const
{
    if (IsObjectLevel(level))
        return 1;
    ModStackLevel* stackLevel = Level(level);
    int value = -1;
    for (int i = 0; stackLevel && i < stackLevel->Count(); ++i) {
        const ModStackEntry& entry = stackLevel->Entry(i);
        const bool application = entry.derived && entry.object != entry.derived;
        ModApp* app = application ? EntryModApp(entry) : nullptr;
        if (app)
            value = ModAppLevelValue(app);
        else
            value = application ? 0 : 1;
    }
    return value;
}

// Unlike LevelValue, a single application that shows in the views is enough, whichever entry it
// belongs to.
bool ModStackTable::LevelFlag(int level) const
{
    if (IsObjectLevel(level))
        return true;
    ModStackLevel* stackLevel = Level(level);
    for (int i = 0; stackLevel && i < stackLevel->Count(); ++i) {
        const ModStackEntry& entry = stackLevel->Entry(i);
        ModApp* app = entry.derived && entry.object != entry.derived ? EntryModApp(entry) : nullptr;
        if (app && ModAppShowsInViews(app))
            return true;
    }
    return false;
}

// Here n counts from 0 over the listed levels, with plain boundaries skipped. If levels 1 and 2
// are modifiers, 3 is a plain boundary and 4 is the base, n = 2 gives level 4 and n = 3 gives -1.
int ModStackTable::VisibleIndexToLevel(int n) const
{
    int listed = 0;
    for (int level = 1; level < m_shown && level < NumLevels(); ++level) {
        if ((IsDerivedObjectLevel(level) && !IsRefObjLevel(level)) || IsSpaceWarpDerivedLevel(level))
            continue;
        if (listed == n)
            return level;
        ++listed;
    }
    return -1;
}

ModStackLevel* ModStackTable::FirstNonSpaceWarpLevel(int& index) const
{
    for (int level = 1; level < NumLevels(); ++level)
        if (!LevelHasSpaceWarp(*m_levels[level])) {
            index = level;
            return m_levels[level];
        }
    // Callers clamp the index they get; it must hold a value even here.
    index = 0;
    return Level(0);
}

// Relies on the marks that PropagateSharedMarks sets at the end of a full ExpandStackTable.
int ModStackTable::FirstSharedDerivedLevel() const
{
    for (int level = 1; level < NumLevels(); ++level)
        if (m_levels[level]->shared && (IsDerivedObjectLevel(level) || IsSpaceWarpDerivedLevel(level)))
            return level;
    return -1;
}

void ModStackTable::PropagateSharedMarks()
{
    InstanceQuery* query = GetInstanceQuery();
    // Declared outside the loop and not reset, so sharing carries downwards: if level 3 is the
    // first instanced one, level 3 and those after it are marked. A modifier level asks about the
    // derived object holding the modifier, other levels about the object itself.
    bool shared = false;
    for (int level = 1; level < NumLevels(); ++level) {
        ModStackLevel* entries = m_levels[level];
        const bool modifiers = IsModifierLevel(level);
        for (int i = 0; i < entries->Count() && !shared; ++i) {
            const ModStackEntry& entry = entries->Entry(i);
            shared = query->IsInstanced(modifiers ? static_cast<ReferenceTarget*>(entry.derived)
                                                  : static_cast<ReferenceTarget*>(entry.object)) != FALSE;
        }
        entries->shared = shared ? 1 : 0;
    }
}

// At a derived object's end the index is one past its last application, so callers rule that
// position out before they ask.
ModApp* ModStackTable::EntryModApp(const ModStackEntry& entry)
{
    return entry.derived ? entry.derived->GetModApp(entry.index) : nullptr;
}

// ---- the current level and its editing ----

bool ModStackTable::SetCurrentStackLevel(int level, bool confirm, bool downward)
{
    // The lower bound is applied last and wins. With m_shown at 1 the level becomes 0 and then 1,
    // which is not below m_shown, so the old edit ends and no new one begins.
    if (level > m_shown - 1)
        level = m_shown - 1;
    if (level < 1)
        level = 1;

    // A derived object that is only a boundary is never current: step on
    // to the next real level in the direction of travel.
    auto boundary = [this](int l) { return IsDerivedObject(LevelObject(l)) && !IsRefObjLevel(l); };
    if (boundary(level)) {
        // With a boundary at level 3 between modifier 2 and base 4, travelling down lands on 4 and
        // travelling up lands on 2.
        int l = level;
        if (downward) {
            do
                ++l;
            while (l < m_shown && boundary(l));
        } else if (level > 1) {
            do
                --l;
            while (l >= 1 && boundary(l));
        }
        // With no real level that way, the top of the stack.
        if (l != level)
            level = l >= 1 && l < m_shown ? l : 1;
    }

    // Choosing the level already being edited does nothing. When no edit is active the same level
    // goes through, which is how its edit is opened again.
    if (level == m_current && m_editingActive)
        return false;
    // The question comes before anything is torn down, so a refusal leaves the present edit as it
    // was.
    if (confirm && !ConfirmTopologyChange(level))
        return false;

    // The old edit must end while m_current still names its level, because EndEditCurrentLevel
    // clears the being-edited flags through it.
    EndStackEditing();
    if (m_current != 0)
        NotifyLevelObject(m_current, kLevelLeftPart);
    if (level < m_shown) {
        m_current = level;
        // The level becomes current even when the host's task is not, but parameter editing opens
        // only for the task on display.
        if (m_host && m_host->StackTaskIsCurrent()) {
            m_editingActive = true;
            BeginEditCurrentLevel();
        }
        NotifyLevelObject(m_current, kLevelEnteredPart);
    }
    if (m_host)
        m_host->StackLevelChanged();
    return true;
}

void ModStackTable::NotifyLevelObject(int level, int part)
{
    if (BaseObject* object = LevelObject(level))
        object->NotifyDependents(FOREVER, static_cast<PartID>(part), REFMSG_SUBOBJECT_LEVEL);
}

// True means go ahead. The user is asked only when the object depends on topology, cannot cope
// with the change and the warning preference is on. The object fills in the name of the dependent
// that the warning shows.
bool ModStackTable::ConfirmTopologyChange(int level)
{
    BaseObject* object = level < m_shown ? LevelObject(level) : nullptr;
    if (!object || !object->DependsOnTopology())
        return true;
    CStr dependent;
    if (object->CopesWithTopologyChange(dependent) || !GetTopoMessagePref())
        return true;
    return ShowTopologyWarning(dependent.data()) != FALSE;
}

void ModStackTable::BeginEditCurrentLevel()
{
    // An open edit blocks this one, whichever table owns it, and that includes a nested call on
    // the same table.
    if (s_editOwner)
        return;
    s_editOwner = this;

    BaseObject* object = nullptr;
    if (m_current >= 1 && m_current < m_shown)
        object = LevelObject(m_current);
    if (object) {
        BroadcastNotification(NOTIFY_PRE_EDIT_OBJ_CHANGE);
        {
            // The host's reference to the edited object is panel bookkeeping, so hold is suspended
            // to keep it out of undo.
            HoldSuspended suspended;
            if (m_host)
                m_host->StackReferenceEditedObject(object);
        }
        m_edited = object;
        if (m_host)
            m_host->StackSetRedrawObject(object);

        // The callback is a local object, so it has to be withdrawn before this block ends. It
        // stays installed across the custom attributes too, so their pages are asked about in the
        // same way.
        ClassPageStates states(FindObjectClassEntry(object));
        Interface* ip = m_host ? m_host->StackEditInterface() : nullptr;
        SetRollupStateCallback(&states, kFirstObjectPage);
        object->BeginEditParams(ip, 0, nullptr);
        if (CustAttribContainer* attribs = object->GetCustAttribContainer())
            for (int i = 0; i < attribs->GetNumCustAttribs(); ++i)
                if (CustAttrib* attrib = attribs->GetCustAttrib(i))
                    attrib->BeginEditParams(ip, 0, nullptr);
        SetRollupStateCallback(nullptr, 0);

        MarkLevelBeingEdited(true);
        if (m_host && m_host->StackEditNotify()) {
            const TimeValue t = CmdGetTime();
            object->NotifyDependents(Interval(t, t), kEditNotifyBeginPart, REFMSG_FLAGDEPENDENTS);
        }
    }
    if (m_host) {
        // Runs after the object and its attributes have added their pages, since only pages that
        // exist can be opened or closed. Without an edited object no class entry is found and
        // nothing is restored.
        RestoreClassRollupState(m_edited, m_host->StackRollups(), kFirstObjectPage);
        m_host->StackUpdateTaskWindow();
    }
    BroadcastNotification(NOTIFY_POST_EDIT_OBJ_CHANGE);
}

void ModStackTable::EndEditCurrentLevel()
{
    // Only the table that opened the edit can close it, so ending twice or from another table has
    // no effect.
    if (s_editOwner != this)
        return;
    s_editOwner = nullptr;
    if (m_host) {
        m_host->StackSetRedrawObject(nullptr);
        // The page states must be read before EndEditParams is called with END_EDIT_REMOVEUI,
        // which takes the pages away.
        StoreClassRollupState(m_edited, m_host->StackRollups(), kFirstObjectPage);
        m_host->StackLeaveSubObjectLevel();
    }
    if (m_current < 1 || m_current >= m_shown || !m_edited) {
        m_edited = nullptr;
        return;
    }

    // The object that began editing ends it, even should the table have
    // changed under it meanwhile.
    BaseObject* object = m_edited;
    BroadcastNotification(NOTIFY_PRE_EDIT_OBJ_CHANGE);
    Interface* ip = m_host ? m_host->StackEditInterface() : nullptr;
    object->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    if (CustAttribContainer* attribs = object->GetCustAttribContainer())
        for (int i = 0; i < attribs->GetNumCustAttribs(); ++i)
            if (CustAttrib* attrib = attribs->GetCustAttrib(i))
                attrib->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    // Matches the marking made when the edit began, and needs m_current to be unchanged since
    // then.
    MarkLevelBeingEdited(false);
    if (m_host && m_host->StackEditNotify()) {
        const TimeValue t = CmdGetTime();
        object->NotifyDependents(Interval(t, t), kEditNotifyEndPart, REFMSG_FLAGDEPENDENTS);
    }
    {
        HoldSuspended suspended;
        if (m_host)
            m_host->StackReferenceEditedObject(nullptr);
    }
    BroadcastNotification(NOTIFY_POST_EDIT_OBJ_CHANGE);
    m_edited = nullptr;
}

// The host holds rollup redrawing while the pages are removed. The active flag is cleared last,
// and a call without an active edit returns at once.
void ModStackTable::EndStackEditing()
{
    if (!m_editingActive)
        return;
    if (m_host)
        m_host->StackHoldRollupRedraw(true);
    EndEditCurrentLevel();
    if (m_host)
        m_host->StackHoldRollupRedraw(false);
    m_editingActive = false;
}

// Drops the edit claim and the object pointer without calling the object, storing page states or
// sending notifications, in contrast to EndStackEditing.
void ModStackTable::ForgetEditing()
{
    if (s_editOwner == this)
        s_editOwner = nullptr;
    m_edited = nullptr;
    m_editingActive = false;
}

void ModStackTable::MarkLevelBeingEdited(bool on)
{
    ModStackLevel* level = Level(m_current);
    if (!level)
        return;
    for (int i = 0; i < level->Count(); ++i) {
        const ModStackEntry& entry = level->Entry(i);
        // Base objects and derived-object ends have no modifier application to flag.
        if (!entry.derived || entry.object == entry.derived)
            continue;
        if (ModApp* app = EntryModApp(entry))
            app->SetFlag(MODAPP_BEING_EDITED, on ? TRUE : FALSE);
    }
}

void ModStackTable::UpdateModifierEnables(int first, int last, bool all)
{
    if (all) {
        first = 1;
        last = m_shown - 1;
    }
    for (int level = first < 1 ? 1 : first; level <= last && level < NumLevels(); ++level) {
        if (!IsModifierLevel(level))
            continue;
        // Levels above the current one have smaller numbers. With m_current at 3 and the end
        // result off, levels 1 and 2 are disabled while 3 and later stay enabled. Passing all as
        // true enables the modifiers in every shown level regardless.
        const bool enable = all || m_showEndResult || level >= m_current;
        ModStackLevel* entries = m_levels[level];
        for (int i = 0; i < entries->Count(); ++i)
            if (ModApp* app = EntryModApp(entries->Entry(i))) {
                if (enable)
                    app->Enable();
                else
                    app->Disable();
            }
    }
}

// ---- Show End Result ----

void ModStackTable::SetShowEndResult(BOOL on)
{
    // Reduced to TRUE or FALSE first, because a BOOL may hold another nonzero value and would then
    // fail the comparison with the stored setting.
    on = on ? TRUE : FALSE;
    if (on == m_showEndResult || !m_showEndResultAvailable)
        return;
    m_showEndResult = on;
    if (m_host)
        m_host->StackShowEndResultButton(on, FALSE);
    // Only levels above the current one depend on this setting, so the range stops at m_current -
    // 1.
    UpdateModifierEnables(1, m_current - 1, false);
    if (m_current != 0)
        if (BaseObject* object = LevelObject(m_current))
            object->ShowEndResultChanged(on);
    if (m_host)
        m_host->StackRedrawViews();
}

// Going unavailable saves the setting and turns it off, and coming back restores it: TRUE is
// saved, FALSE applies meanwhile, and TRUE returns. SetShowEndResult is ignored in between, so the
// saved value cannot change.
void ModStackTable::EnableShowEndResult(BOOL available)
{
    available = available ? TRUE : FALSE;
    if (available == m_showEndResultAvailable)
        return;
    const BOOL before = m_showEndResult;
    m_showEndResultAvailable = available;
    if (available) {
        m_showEndResult = m_savedShowEndResult;
        if (m_host)
            m_host->StackShowEndResultButton(m_showEndResult, FALSE);
    } else {
        // Only a held push button shows the end result now.
        m_savedShowEndResult = m_showEndResult;
        m_showEndResult = FALSE;
        if (m_host)
            m_host->StackShowEndResultButton(FALSE, TRUE);
    }
    // If the setting was already off, neither direction changes it and the modifiers need no
    // update. Unlike SetShowEndResult, this does not ask the host to redraw the views.
    if (m_showEndResult == before)
        return;
    UpdateModifierEnables(1, m_current - 1, false);
    if (m_current != 0)
        if (BaseObject* object = LevelObject(m_current))
            object->ShowEndResultChanged(m_showEndResult);
}

// ---- rollup state kept per class ----

ClassEntry* FindObjectClassEntry(Animatable* object)
{
    // Null results from a null object or a missing class directory, and callers test for it.
    DllDir* dir = object ? GetCoreDllDir() : nullptr;
    return dir ? dir->ClassDir().FindClassEntry(object->SuperClassID(), object->ClassID()) : nullptr;
}

// A class with nothing stored keeps its pages as they are. A stored word of 5 has bits 0 and 2
// set, so with firstPage 1 it closes pages 1 and 3 and opens the others. The scroll position is
// set last, once the panels have their final state.
void RestoreClassRollupState(Animatable* object, IRollupWindow* rollups, int firstPage)
{
    ClassEntry* entry = FindObjectClassEntry(object);
    if (!entry || !rollups || entry->GetPageState() == ModStackTable::kNoPageStates)
        return;
    const DWORD closed = entry->GetPageState();
    for (int page = firstPage; page < rollups->GetNumPanels(); ++page)
        rollups->SetPanelOpen(page, (closed & PageBit(page, firstPage)) == 0 ? TRUE : FALSE);
    rollups->SetScrollPos(entry->GetScrollPos());
}

void StoreClassRollupState(Animatable* object, IRollupWindow* rollups, int firstPage)
{
    ClassEntry* entry = FindObjectClassEntry(object);
    if (!entry || !rollups)
        return;
    // Starts from the stored word so that pages absent this time keep their bits. From 5, with
    // firstPage 1, page 1 open and page 2 closed as the only pages, bit 0 is cleared and bit 1
    // set, giving 6 with bit 2 kept.
    DWORD closed = entry->GetPageState();
    for (int page = firstPage; page < rollups->GetNumPanels(); ++page) {
        if (rollups->IsPanelOpen(page))
            closed &= ~PageBit(page, firstPage);
        else
            closed |= PageBit(page, firstPage);
    }
    entry->SetPageState(closed);
    entry->SetScrollPos(rollups->GetScrollPos());
}
