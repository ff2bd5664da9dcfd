/*
 * Keeps the table of light nodes and decides which of them the next build must convert. Adding a
 * light goes through the reference system, which calls back into SetReference to append the entry;
 * node messages arrive in NotifyRefChanged and either empty one interval or remove the entry. No
 * light is converted here: an empty interval is the request, and BuildViewportLights answers it
 * later. An entry's index is also its light slot in the graphics windows, so removing one affects
 * those after it.
 */
#include <scene/LightRefs.h>

#include <scene/Scene.h>
#include <scene/SceneWalks.h>
#include <services/ModeServices.h>

#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Object.h>

namespace {

// Entries are added three at a time.
constexpr int kLightEntryGrowth = 3;
// The reference index that makes a new entry.
constexpr int kAppendReference = -1;

// The list's own reference changes stay out of the undo stack (an undo
// lists the scene's lights again), and the list never deletes a node.
class HoldPause {
  public:
    HoldPause() { theHold.Suspend(); }
    ~HoldPause() { theHold.Resume(); }
    // A copy would resume the hold twice for one suspend.
    HoldPause(const HoldPause&) = delete;
    HoldPause& operator=(const HoldPause&) = delete;
};

// Appends without the duplicate check of AddLightReference, so the list must be emptied before the
// walk. The caller's HoldPause keeps these additions out of the undo stack.
class LightNodeCollector : public ITreeEnumProc {
  public:
    LightNodeCollector(LightRefs& list, TimeValue t) : m_list(list), m_time(t) {}
    int callback(INode* node) override
    {
        if (IsLightNode(node, m_time))
            m_list.MakeRefByID(FOREVER, kAppendReference, dynamic_cast<ReferenceTarget*>(node));
        return TREE_CONTINUE;
    }

  private:
    LightRefs& m_list;
    TimeValue m_time;
};

} // namespace

// Judges the object the node evaluates to at t, so the answer can change with time.
bool IsLightNode(INode* node, TimeValue t)
{
    if (!node)
        return false;
    const ObjectState& state = node->EvalWorldState(t, TRUE);
    return state.obj && state.obj->SuperClassID() == LIGHT_CLASS_ID;
}

LightRefs::~LightRefs()
{
    DropReferences();
}

void LightRefs::GetClassName(CStr& name)
{
    name = "LightRefs";
}

RefTargetHandle LightRefs::GetReference(int i)
{
    if (i < 0 || i >= m_entries.Count())
        return nullptr;
    return dynamic_cast<ReferenceTarget*>(m_entries[i].node);
}

// A target that is not a node counts as null: it empties an existing entry but is refused as a new
// one.
void LightRefs::SetReference(int i, RefTargetHandle target)
{
    INode* node = dynamic_cast<INode*>(target);
    if (i >= 0 && i < m_entries.Count()) {
        m_entries[i].node = node;
        m_entries[i].valid.SetEmpty();
        // A deleted node leaves an empty entry until the next build; the
        // last light gone, the lit viewports draw again without it.
        if (!node && !m_dropping && LiveCount() == 0)
            RedrawSceneLitViewports();
        return;
    }
    if (i != m_entries.Count() || !node)
        return;
    // NEVER contains no time, so the first build converts the new light.
    const Entry entry = {node, NEVER};
    m_entries.Append(1, &entry, kLightEntryGrowth);
}

RefResult LightRefs::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    INode* node = dynamic_cast<INode*>(target);
    if (message == REFMSG_TARGET_DELETED)
        RemoveLightEntry(node);
    else if (message == REFMSG_CHANGE)
        InvalidateLightEntry(node);
    return REF_SUCCEED;
}

void LightRefs::AddLightReference(INode* node)
{
    if (IsLightNode(node, CmdGetTime()) && FindLightEntry(node) < 0) {
        HoldPause pause;
        MakeRefByID(FOREVER, kAppendReference, dynamic_cast<ReferenceTarget*>(node));
    }
    ResetLightEntryValidity();
}

// Entries A, null, B give 2, while Count gives 3.
int LightRefs::LiveCount() const
{
    int lights = 0;
    for (int i = 0; i < m_entries.Count(); ++i)
        lights += m_entries[i].node ? 1 : 0;
    return lights;
}

int LightRefs::FindLightEntry(INode* node)
{
    // Emptied entries hold null too, so a null search would otherwise match one of them.
    if (!node)
        return -1;
    for (int i = 0; i < m_entries.Count(); ++i) {
        if (m_entries[i].node == node)
            return i;
    }
    return -1;
}

void LightRefs::RemoveLightEntry(INode* node)
{
    const int i = FindLightEntry(node);
    if (i >= 0) {
        // The reference goes while i still names this entry; the deletion then moves later ones
        // down. With A, B, C in slots 0, 1, 2, removing B puts C at 1, where B's light is still
        // set, hence the reset of all intervals below.
        DropReference(i);
        m_entries.Delete(i, 1);
        if (m_entries.Count() == 0)
            RedrawSceneLitViewports();
    }
    ResetLightEntryValidity();
}

void LightRefs::InvalidateLightEntry(INode* node)
{
    const int i = FindLightEntry(node);
    if (i >= 0)
        m_entries[i].valid.SetEmpty();
}

void LightRefs::ResetLightEntryValidity()
{
    for (int i = 0; i < m_entries.Count(); ++i)
        m_entries[i].valid.SetEmpty();
}

void LightRefs::DropReference(int i)
{
    HoldPause pause;
    // SetReference receives the null during this call; the flag stops it from redrawing, as
    // callers that need a redraw ask for it themselves.
    m_dropping = true;
    ReplaceReference(i, nullptr, FALSE);
    m_dropping = false;
}

void LightRefs::DropReferences()
{
    // Dropping only nulls the node, so count and indexes hold until the entries go together after
    // the loop.
    for (int i = 0; i < m_entries.Count(); ++i) {
        if (m_entries[i].node)
            DropReference(i);
    }
    m_entries.ZeroCount();
}

// A node deleted while the list referred to it leaves an empty entry.
void LightRefs::DropEmptyEntries()
{
    // Backwards, so that a deletion shifts only entries already checked.
    for (int i = m_entries.Count() - 1; i >= 0; --i) {
        if (!m_entries[i].node)
            m_entries.Delete(i, 1);
    }
}

void LightRefs::ResetSceneLightList()
{
    DropReferences();
    if (Scene* scene = GetScene()) {
        HoldPause pause;
        LightNodeCollector collector(*this, CmdGetTime());
        EnumSceneNodes(scene, &collector, 1, 1);
    }
    RedrawSceneLitViewports();
}

// ---- the current scene's list ----

LightRefs* GetSceneLightRefs()
{
    Scene* scene = GetScene();
    return scene ? &scene->lightRefs : nullptr;
}

void AddLightReference(INode* node)
{
    if (LightRefs* list = GetSceneLightRefs())
        list->AddLightReference(node);
}

// Without the flag, a build with an empty list returns before clearing any slot, and the last
// light would stay set in the graphics windows.
void SetLightListChanged()
{
    if (LightRefs* list = GetSceneLightRefs())
        list->SetLightsChanged();
}

void BuildViewportLights(TimeValue t)
{
    if (LightRefs* list = GetSceneLightRefs())
        list->BuildViewportLights(t);
}

void ResetSceneLightList()
{
    if (LightRefs* list = GetSceneLightRefs())
        list->ResetSceneLightList();
}

void ResetLightEntryValidity()
{
    if (LightRefs* list = GetSceneLightRefs())
        list->ResetLightEntryValidity();
}

int GetSceneLightCount()
{
    LightRefs* list = GetSceneLightRefs();
    return list ? list->LiveCount() : 0;
}

// A lapsed ambient colour is handed to the viewports again and the lit ones redraw, but it makes
// no light convert.
void InvalidateAmbientLightCache()
{
    if (LightRefs* list = GetSceneLightRefs())
        list->InvalidateAmbientCache();
}

// Tint and level are multiplied into each light, so emptying either interval makes the next build
// convert the whole list, even entries still valid themselves.
void InvalidateLightTintCache()
{
    if (LightRefs* list = GetSceneLightRefs())
        list->InvalidateTintCache();
}

void InvalidateLightLevelCache()
{
    if (LightRefs* list = GetSceneLightRefs())
        list->InvalidateLevelCache();
}
