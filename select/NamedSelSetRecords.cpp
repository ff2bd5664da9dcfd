// The named selection sets' undo records, scene file chunks and class
// descriptors.
#include <select/NamedSelSets.h>

#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

namespace {

// Undo, saving and loading for the list's table of sets and a set's table of nodes. The undo
// records handle only slots and names: they open a null slot or take one out, while the core's own
// reference records set or clear the pointer in it, so the order in which the two kinds are put
// matters. Saving writes the table's count, plus the name for a set. On load, Load takes the count
// first, RemapRefOnLoad then grows the table within it, and a callback refreshes the toolbar list
// afterwards.
constexpr USHORT kCountChunk = 0x0100;
constexpr USHORT kNameChunk = 0x0110;
constexpr int kRefreshPriority = 5;

// Undoing the removal of slot 1 from A, B, C turns A, C into A, null, C; the core's reference
// record, put before the slot's record and so undone after it, then points slot 1 back at B.
template <class T> void InsertNull(Tab<T*>& table, int at)
{
    T* none = nullptr;
    table.Insert(at, 1, &none);
}

template <class T> void DeleteEntry(Tab<T*>& table, int at)
{
    table.Delete(at, 1);
}

IOResult WriteCount(ISave* isave, int count)
{
    const LONG value = count;
    ULONG written = 0;
    isave->BeginChunk(kCountChunk);
    const IOResult result = isave->Write(&value, sizeof value, &written);
    isave->EndChunk();
    // A short write counts as an error; the chunk is closed by now either way, so a failure leaves
    // none open.
    return result == IO_OK && written == sizeof value ? IO_OK : IO_ERROR;
}

// Reads a count chunk into `claimed` and empties the table.  The count alone
// makes no entries: a damaged one would have the load reserve millions of
// them for a file that holds a handful of references.
template <class T> IOResult ReadCount(ILoad* iload, Tab<T*>& table, int& claimed)
{
    LONG value = 0;
    ULONG got = 0;
    if (iload->Read(&value, sizeof value, &got) != IO_OK || got != sizeof value || value < 0)
        return IO_ERROR;
    table.SetCount(0);
    claimed = static_cast<int>(value);
    return IO_OK;
}

// The loader hands over the file's references slot by slot: the table grows
// to hold each one within the claimed count, so what a load makes is bounded
// by the references the file really holds.
template <class T> int MakeRoomOnLoad(Tab<T*>& table, int claimed, int savedIndex)
{
    // With 3 claimed and an empty table, index 2 adds 2 + 1 - 0 = 3 entries, a later index 0 adds
    // none, and index 3 is refused with -1.
    if (savedIndex < 0 || savedIndex >= claimed)
        return -1;
    if (table.Count() <= savedIndex)
        table.Append(savedIndex + 1 - table.Count(), nullptr);
    return savedIndex;
}

// Reads every chunk of an object's data in turn; `take` answers the result
// of one it knows, others are skipped.
template <class Take> IOResult ReadChunks(ILoad* iload, Take take)
{
    while (iload->OpenChunk() == IO_OK) {
        const IOResult result = take(iload->CurrentChunkId());
        iload->CloseChunk();
        if (result != IO_OK)
            return result;
    }
    return IO_OK;
}

// Load leaves the table empty, so the names can be listed only once the references are in. The
// object deletes itself in proc, so it must come from new and run once.
class RefreshAfterLoad final : public PostLoadCallback {
  public:
    explicit RefreshAfterLoad(NamedSelSetList* list) : m_list(list) {}
    void proc(ILoad*) override
    {
        m_list->RefreshNamedSelSetList();
        delete this;
    }
    int Priority() override { return kRefreshPriority; }

  private:
    NamedSelSetList* m_list;
};

class NodeNamedSelSetDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new NodeNamedSelSet; }
    const char* ClassName() override { return "NodeNamedSelSet"; }
    SClass_ID SuperClassID() override { return kNamedSelSetSuperClassID; }
    Class_ID ClassID() override { return kNodeNamedSelSetClassID; }
    const char* Category() override { return ""; }
};

class NamedSelSetListDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new NamedSelSetList; }
    const char* ClassName() override { return "NamedSelSetList"; }
    SClass_ID SuperClassID() override { return kNamedSelSetSuperClassID; }
    Class_ID ClassID() override { return kNamedSelSetListClassID; }
    const char* Category() override { return ""; }
};

NodeNamedSelSetDesc s_nodeNamedSelSetDesc;
NamedSelSetListDesc s_namedSelSetListDesc;

} // namespace

// ---- undo records ----

void AddNamedSelSet::Restore(int)
{
    // Undo runs backwards: the core's record, put after this one, has already cleared the
    // reference, so the slot taken out here is null.
    DeleteEntry(m_list->m_sets, m_index);
    Selection::RequestNamedSelListRefresh();
}

void AddNamedSelSet::Redo()
{
    InsertNull(m_list->m_sets, m_index);
    Selection::RequestNamedSelListRefresh();
}

void DeleteNamedSelSet::Restore(int)
{
    InsertNull(m_list->m_sets, m_index);
    Selection::RequestNamedSelListRefresh();
}

void DeleteNamedSelSet::Redo()
{
    // On redo the core's record comes first and drops the reference, then the slot goes.
    DeleteEntry(m_list->m_sets, m_index);
    Selection::RequestNamedSelListRefresh();
}

void AddNamedSelItem::Restore(int)
{
    DeleteEntry(m_set->m_nodes, m_index);
}

void AddNamedSelItem::Redo()
{
    InsertNull(m_set->m_nodes, m_index);
}

void DeleteNamedSelItem::Restore(int)
{
    InsertNull(m_set->m_nodes, m_index);
}

void DeleteNamedSelItem::Redo()
{
    DeleteEntry(m_set->m_nodes, m_index);
}

ChangeSelSetName::ChangeSelSetName(NodeNamedSelSet* set, const char* oldName, const char* newName)
    : m_set(set), m_oldName(oldName), m_newName(newName)
{
}

void ChangeSelSetName::Restore(int)
{
    // Keeps the name as it stands at undo for a later redo: after A became B, undo stores B and
    // sets A, and redo sets B again.
    m_newName = m_set->m_name;
    m_set->m_name = m_oldName;
    Selection::RequestNamedSelListRefresh();
}

void ChangeSelSetName::Redo()
{
    m_set->m_name = m_newName;
    Selection::RequestNamedSelListRefresh();
}

// ---- scene file chunks ----

int NodeNamedSelSet::Save(ISave* isave)
{
    // The count takes in null entries too, because references are numbered by table slot and not
    // by live node.
    if (WriteCount(isave, m_nodes.Count()) != IO_OK)
        return IO_ERROR;
    isave->BeginChunk(kNameChunk);
    const IOResult result = isave->WriteWideFromNarrow(m_name.data());
    isave->EndChunk();
    return result;
}

int NodeNamedSelSet::Load(ILoad* iload)
{
    return ReadChunks(iload, [this, iload](USHORT id) {
        if (id == kCountChunk)
            return ReadCount(iload, m_nodes, m_loadCount);
        if (id != kNameChunk)
            return IO_OK;
        char* name = nullptr;
        const IOResult result = iload->ReadWideAsNarrow(&name);
        if (result == IO_OK)
            m_name = name ? name : "";
        return result;
    });
}

int NamedSelSetList::Save(ISave* isave)
{
    return WriteCount(isave, m_sets.Count());
}

int NamedSelSetList::Load(ILoad* iload)
{
    const IOResult result = ReadChunks(
        iload, [this, iload](USHORT id) { return id == kCountChunk ? ReadCount(iload, m_sets, m_loadCount) : IO_OK; });
    if (result == IO_OK)
        iload->AddPostLoadCallback(new RefreshAfterLoad(this));
    return result;
}

int NodeNamedSelSet::RemapRefOnLoad(int savedIndex)
{
    return MakeRoomOnLoad(m_nodes, m_loadCount, savedIndex);
}

int NamedSelSetList::RemapRefOnLoad(int savedIndex)
{
    return MakeRoomOnLoad(m_sets, m_loadCount, savedIndex);
}

namespace Selection {

void RegisterNamedSelSetClasses(void (*addClass)(ClassDesc*))
{
    if (!addClass)
        return;
    addClass(&s_nodeNamedSelSetDesc);
    addClass(&s_namedSelSetListDesc);
}

// Posted, not sent: in the middle of an undo step a reopened slot is still null and its name would
// be missed, so the rebuild waits in the message queue. Without a main window nothing happens.
void RequestNamedSelListRefresh()
{
    Interface* ip = GetCOREInterface();
    if (HWND window = ip ? ip->GetMainWindow() : nullptr)
        PostMessageA(window, kNamedSelListRefreshMessage, 0, 0);
}

} // namespace Selection
