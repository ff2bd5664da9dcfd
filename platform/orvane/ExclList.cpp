// The include/exclude list: reference slots over a table of nodes.
#include <orvane/ExclList.h>

#include <orvane/Hold.h>
#include <orvane/INode.h>

namespace {

// The list's own changes stay off the hold (see the header).
class HoldSuspended {
  public:
    // Tying Suspend and Resume to a scope keeps them paired on early returns as well.
    HoldSuspended() { theHold.Suspend(); }
    ~HoldSuspended() { theHold.Resume(); }
    HoldSuspended(const HoldSuspended&) = delete;
    HoldSuspended& operator=(const HoldSuspended&) = delete;
};

} // namespace

ExclList::ExclList(const ExclList& other) : ReferenceMaker()
{
    *this = other;
}

ExclList& ExclList::operator=(const ExclList& other)
{
    if (this == &other)
        return *this;
    Clear();
    HoldSuspended suspended;
    for (int i = 0; i < other.m_nodes.Count(); ++i) {
        INode* node = other.m_nodes[i];
        INode* empty = nullptr;
        // A null entry is copied as a null slot, so indices match those of the other list. The
        // slot must exist before MakeRefByID, because SetReference ignores an index outside the
        // table.
        m_nodes.Append(1, &empty);
        if (node)
            MakeRefByID(FOREVER, i, node);
    }
    m_flags = other.m_flags;
    return *this;
}

ExclList::~ExclList()
{
    Clear();
}

void ExclList::Clear()
{
    HoldSuspended suspended;
    for (int i = 0; i < m_nodes.Count(); ++i) {
        // References are released while their slots still exist; only then is the table emptied.
        if (m_nodes[i])
            ReplaceReference(i, nullptr, FALSE);
    }
    m_nodes.SetCount(0);
}

INode* ExclList::operator[](int i) const
{
    return i >= 0 && i < m_nodes.Count() ? m_nodes[i] : nullptr;
}

int ExclList::FindNode(INode* node) const
{
    if (!node)
        return -1;
    for (int i = 0; i < m_nodes.Count(); ++i) {
        if (m_nodes[i] == node)
            return i;
    }
    return -1;
}

int ExclList::AddNode(INode* node)
{
    if (!node || FindNode(node) >= 0)
        return -1;
    HoldSuspended suspended;
    const int index = m_nodes.Count();
    INode* empty = nullptr;
    m_nodes.Append(1, &empty);
    if (!MakeRefByID(FOREVER, index, node)) {
        // When the reference is refused, the slot appended for it is taken back and the list is as
        // before.
        m_nodes.Delete(index, 1);
        return -1;
    }
    return index;
}

void ExclList::RemoveNode(int i)
{
    if (i < 0 || i >= m_nodes.Count())
        return;
    HoldSuspended suspended;
    if (m_nodes[i])
        ReplaceReference(i, nullptr, FALSE);
    m_nodes.Delete(i, 1);
}

void ExclList::SetSize(int count)
{
    if (count < 0)
        count = 0;
    // Shrinking goes through RemoveNode so that each dropped node's reference is released first.
    while (m_nodes.Count() > count)
        RemoveNode(m_nodes.Count() - 1);
    INode* empty = nullptr;
    while (m_nodes.Count() < count)
        m_nodes.Append(1, &empty);
}

void ExclList::RemoveNullEntries()
{
    // Going backwards, a deletion moves only entries already checked. From {A, null, null, B} both
    // nulls go; a forward loop would step over the second. Null entries hold no reference to
    // release.
    for (int i = m_nodes.Count() - 1; i >= 0; --i) {
        if (!m_nodes[i])
            m_nodes.Delete(i, 1);
    }
}

void ExclList::SetFlag(ULONG flag, BOOL on)
{
    // With flags 0x6, switching 0x2 off leaves 0x4; other bits keep their state.
    m_flags = on ? (m_flags | flag) : (m_flags & ~flag);
}

RefTargetHandle ExclList::GetReference(int i)
{
    return i >= 0 && i < m_nodes.Count() ? m_nodes[i] : nullptr;
}

void ExclList::SetReference(int i, RefTargetHandle target)
{
    if (i < 0 || i >= m_nodes.Count())
        return;
    // Null passes, since it clears the slot; a target that is no INode leaves the entry as it was.
    if (target && !dynamic_cast<INode*>(target))
        return;
    m_nodes[i] = static_cast<INode*>(target);
}
