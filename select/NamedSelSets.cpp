#include <select/NamedSelSets.h>

#include <select/NodeSelection.h>

#include <scene/Scene.h>

#include <services/StatusServices.h>

#include <baskel/Assert.h>

#include <cstring>
#include <unordered_set>

namespace {

ReferenceTarget* AsTarget(INode* node)
{
    return dynamic_cast<ReferenceTarget*>(node);
}

// Runs a change of a set's or the list's own tables without the core
// recording the references it makes: a new set's references need no undo
// (the list's record keeps the set alive while it is out of the list).
class HoldSuspended {
  public:
    HoldSuspended() { theHold.Suspend(); }
    ~HoldSuspended() { theHold.Resume(); }
    HoldSuspended(const HoldSuspended&) = delete;
    HoldSuspended& operator=(const HoldSuspended&) = delete;
};

} // namespace

// ---- NodeNamedSelSet ----

NodeNamedSelSet::NodeNamedSelSet(const char* name) : m_name(name ? name : "")
{
    AppendNodeRefs(Selection::GetSelectionSet()->m_nodes);
}

NodeNamedSelSet::NodeNamedSelSet(const Tab<INode*>& nodes, const char* name) : m_name(name ? name : "")
{
    AppendNodeRefs(nodes);
}

NodeNamedSelSet::~NodeNamedSelSet()
{
    // The core's part of the destructor takes the set out of its nodes'
    // dependents; nothing is offered for deletion and nothing recorded.
    m_nodes.SetCount(0);
}

void NodeNamedSelSet::AppendNodeRefs(const Tab<INode*>& nodes)
{
    HoldSuspended quiet;
    m_nodes.Resize(nodes.Count());
    for (int i = 0; i < nodes.Count(); ++i) {
        ReferenceTarget* node = AsTarget(nodes[i]);
        if (!node)
            continue;
        INode* none = nullptr;
        const int at = m_nodes.Append(1, &none);
        MakeRefByID(FOREVER, at, node);
        if (!m_nodes[at])
            m_nodes.Delete(at, 1);
    }
}

// The core asks past the end while it drops a node's references outside
// the hold (each drop shortens the table), so that is no fault here.
RefTargetHandle NodeNamedSelSet::GetReference(int i)
{
    return i >= 0 && i < m_nodes.Count() ? AsTarget(m_nodes[i]) : nullptr;
}

void NodeNamedSelSet::SetReference(int i, RefTargetHandle target)
{
    if (i < 0 || i >= m_nodes.Count()) {
        assert1(__LINE__, __FILE__);
        return;
    }
    INode* node = dynamic_cast<INode*>(target);
    if (target && !node)
        return;
    const bool dropped = !node && m_nodes[i];
    m_nodes[i] = node;
    if (dropped && !m_dropping)
        ForgetNode(i);
}

// A node going away.  Under the hold (or while a step is undone or redone)
// the entry stays null: the core's reference record, put next, points it
// back on undo.  Outside the hold the entry goes for good.
void NodeNamedSelSet::ForgetNode(int i)
{
    if (theHold.Restoring() || theHold.Redoing())
        return;
    if (!theHold.Holding()) {
        m_nodes.Delete(i, 1);
        return;
    }
    if (NamedSelSetList* list = Selection::GetNamedSelSetList())
        list->RemoveEmptySets();
}

RefResult NodeNamedSelSet::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    if (message != REFMSG_TARGET_DELETED)
        return REF_SUCCEED;
    for (int i = 0; i < m_nodes.Count(); ++i) {
        if (m_nodes[i] && AsTarget(m_nodes[i]) == target) {
            DeleteReference(i);
            break;
        }
    }
    return REF_SUCCEED;
}

bool NodeNamedSelSet::HasName(const char* name) const
{
    return name && std::strcmp(m_name.data(), name) == 0;
}

int NodeNamedSelSet::CountNodes() const
{
    int count = 0;
    for (int i = 0; i < m_nodes.Count(); ++i)
        count += m_nodes[i] ? 1 : 0;
    return count;
}

bool NodeNamedSelSet::HasAnyNode() const
{
    for (int i = 0; i < m_nodes.Count(); ++i) {
        if (m_nodes[i])
            return true;
    }
    return false;
}

INode* NodeNamedSelSet::NodeAt(int j) const
{
    for (int i = 0; i < m_nodes.Count(); ++i) {
        if (m_nodes[i] && j-- == 0)
            return m_nodes[i];
    }
    return nullptr;
}

void NodeNamedSelSet::LiveNodes(Tab<INode*>& out) const
{
    out.SetCount(0);
    out.Resize(m_nodes.Count());
    for (int i = 0; i < m_nodes.Count(); ++i) {
        if (m_nodes[i])
            out.Append(1, &m_nodes[i]);
    }
}

int NodeNamedSelSet::FindNode(INode* node) const
{
    for (int i = 0; node && i < m_nodes.Count(); ++i) {
        if (m_nodes[i] == node)
            return i;
    }
    return -1;
}

void NodeNamedSelSet::AppendNode(INode* node)
{
    ReferenceTarget* target = AsTarget(node);
    if (!target)
        return;
    INode* none = nullptr;
    const int at = m_nodes.Append(1, &none);
    if (theHold.Holding())
        theHold.Put(new AddNamedSelItem(this, at));
    MakeRefByID(FOREVER, at, target);
}

// The entry goes at once, the reference first (the core's record points
// it back on undo, after the item record has made room for it).
void NodeNamedSelSet::RemoveEntry(int i)
{
    if (i < 0 || i >= m_nodes.Count())
        return;
    m_dropping = true;
    DeleteReference(i);
    m_dropping = false;
    m_nodes.Delete(i, 1);
    if (theHold.Holding())
        theHold.Put(new DeleteNamedSelItem(this, i));
}

void NodeNamedSelSet::Rename(const char* name)
{
    if (theHold.Holding())
        theHold.Put(new ChangeSelSetName(this, m_name.data(), name ? name : ""));
    m_name = name ? name : "";
}

bool NodeNamedSelSet::EqualsNodeTable(const Tab<INode*>& nodes) const
{
    if (nodes.Count() != CountNodes())
        return false;
    std::unordered_set<INode*> mine;
    mine.reserve(static_cast<size_t>(m_nodes.Count()));
    for (int i = 0; i < m_nodes.Count(); ++i)
        mine.insert(m_nodes[i]);
    for (int i = 0; i < nodes.Count(); ++i) {
        if (nodes[i] && !mine.count(nodes[i]))
            return false;
    }
    return true;
}

// ---- NamedSelSetList ----

// The sets go with the list (nothing else refers to them).
NamedSelSetList::~NamedSelSetList()
{
    HoldSuspended quiet;
    DeleteAllRefsFromMe();
    m_sets.SetCount(0);
}

RefTargetHandle NamedSelSetList::GetReference(int i)
{
    if (i < 0 || i >= m_sets.Count()) {
        assert1(__LINE__, __FILE__);
        return nullptr;
    }
    return m_sets[i];
}

void NamedSelSetList::SetReference(int i, RefTargetHandle target)
{
    if (i < 0 || i >= m_sets.Count()) {
        assert1(__LINE__, __FILE__);
        return;
    }
    auto* set = dynamic_cast<NodeNamedSelSet*>(target);
    if (target && !set)
        return;
    m_sets[i] = set;
}

void NamedSelSetList::AppendSet(NodeNamedSelSet* set)
{
    NodeNamedSelSet* none = nullptr;
    const int at = m_sets.Append(1, &none);
    if (theHold.Holding())
        theHold.Put(new AddNamedSelSet(this, at));
    MakeRefByID(FOREVER, at, set);
}

void NamedSelSetList::AddSetFromTable(const char* name, const Tab<INode*>& nodes)
{
    AppendSet(new NodeNamedSelSet(nodes, name));
    RefreshNamedSelSetList();
}

void NamedSelSetList::AddSetFromSelection(const char* name)
{
    AppendSet(new NodeNamedSelSet(name));
}

NodeNamedSelSet* NamedSelSetList::FindSet(const char* name)
{
    for (int i = 0; i < m_sets.Count(); ++i) {
        if (m_sets[i] && m_sets[i]->HasName(name))
            return m_sets[i];
    }
    return nullptr;
}

void NamedSelSetList::SelectSetByName(const char* name)
{
    if (NodeNamedSelSet* set = FindSet(name))
        set->SelectNamedSet();
}

void NamedSelSetList::DeleteSetByName(const char* name)
{
    for (int i = 0; i < m_sets.Count(); ++i) {
        if (m_sets[i] && m_sets[i]->HasName(name)) {
            DeleteSetAt(i);
            RefreshNamedSelSetList();
            return;
        }
    }
}

void NamedSelSetList::DeleteSetAt(int i)
{
    DeleteReference(i);
    m_sets.Delete(i, 1);
    if (theHold.Holding())
        theHold.Put(new DeleteNamedSelSet(this, i));
}

void NamedSelSetList::DeleteAllSets()
{
    HoldSuspended quiet;
    for (int i = m_sets.Count() - 1; i >= 0; --i) {
        DeleteReference(i);
        m_sets.Delete(i, 1);
    }
}

bool NamedSelSetList::FindSetEqualTo(const Tab<INode*>& nodes, CStr& name)
{
    for (int i = 0; i < m_sets.Count(); ++i) {
        if (m_sets[i] && m_sets[i]->EqualsNodeTable(nodes)) {
            name = m_sets[i]->m_name;
            return true;
        }
    }
    return false;
}

int NamedSelSetList::GetSetCount()
{
    return m_sets.Count();
}

bool NamedSelSetList::GetSetName(int i, CStr& name)
{
    if (i < 0 || i >= m_sets.Count()) {
        assert1(__LINE__, __FILE__);
        return false;
    }
    if (!m_sets[i])
        return false;
    name = m_sets[i]->m_name;
    return true;
}

INode* NamedSelSetList::GetSetNode(int i, int j)
{
    if (i < 0 || i >= m_sets.Count()) {
        assert1(__LINE__, __FILE__);
        return nullptr;
    }
    return m_sets[i] ? m_sets[i]->NodeAt(j) : nullptr;
}

int NamedSelSetList::GetSetNodeCount(int i)
{
    if (i < 0 || i >= m_sets.Count()) {
        assert1(__LINE__, __FILE__);
        return 0;
    }
    return m_sets[i] ? m_sets[i]->CountNodes() : 0;
}

bool NamedSelSetList::GetSetNodesByName(const char* name, Tab<INode*>& nodes)
{
    NodeNamedSelSet* set = FindSet(name);
    if (!set)
        return false;
    set->LiveNodes(nodes);
    return true;
}

void NamedSelSetList::RefreshNamedSelSetList()
{
    MainToolbarResetNamedSelSetList();
    for (int i = 0; i < m_sets.Count(); ++i) {
        if (m_sets[i])
            MainToolbarAddNamedSelSetName(m_sets[i]->m_name.data());
    }
    Selection::UpdateNamedSelSetField();
}

// Each empty set goes by its own entry (a set of the same name earlier in
// the list keeps its nodes).
bool NamedSelSetList::RemoveEmptySets()
{
    bool removed = false;
    for (int i = m_sets.Count() - 1; i >= 0; --i) {
        if (m_sets[i] && !m_sets[i]->HasAnyNode()) {
            DeleteSetAt(i);
            removed = true;
        }
    }
    if (removed)
        RefreshNamedSelSetList();
    return removed;
}

namespace Selection {

NamedSelSetList* GetNamedSelSetList()
{
    Scene* scene = GetScene();
    return scene ? dynamic_cast<NamedSelSetList*>(scene->SceneGetNamedSelSetList()) : nullptr;
}

ReferenceTarget* NewNamedSelSetList()
{
    return new NamedSelSetList;
}

int GetNamedSelSetCount()
{
    NamedSelSetList* list = GetNamedSelSetList();
    return list ? list->GetSetCount() : 0;
}

bool GetNamedSelSetName(int i, CStr& name)
{
    NamedSelSetList* list = GetNamedSelSetList();
    return list && i >= 0 && i < list->GetSetCount() && list->GetSetName(i, name);
}

bool GetNamedSelSetNodesByName(const char* name, Tab<INode*>& nodes)
{
    NamedSelSetList* list = GetNamedSelSetList();
    return list && list->GetSetNodesByName(name, nodes);
}

} // namespace Selection
