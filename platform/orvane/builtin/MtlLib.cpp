#include <orvane/builtin/MtlLib.h>

#include <orvane/Hold.h>
#include <orvane/RefKind.h>

#include "../intern/CoreAssert.h"
#include "intern/Bytes.h"
#include "intern/ChunkLoop.h"

#include <algorithm>
#include <cstring>

namespace {

MtlBaseLib* g_loadingBaseLib = nullptr;
MtlLib* g_loadingLib = nullptr;

// Chunk of a library's entry count: u32.  The references themselves are
// written by the scene writer, slot by slot.
const USHORT kLibCountChunk = 0x5300;
// A larger count in a file is damage, not a library.
const DWORD kMaxLibEntries = 1u << 20;

} // namespace

class MtlBaseLib::EntriesRestore : public RestoreObj {
  public:
    EntriesRestore(MtlBaseLib* lib, std::vector<MtlBase*> before, std::vector<MtlBase*> after)
        : m_lib(lib), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void Restore(int) override { m_lib->m_entries = m_before; }
    void Redo() override { m_lib->m_entries = m_after; }

  private:
    MtlBaseLib* m_lib;
    std::vector<MtlBase*> m_before, m_after;
};

MtlBaseLib::~MtlBaseLib() = default;

RefTargetHandle MtlBaseLib::GetReference(int i)
{
    return i >= 0 && i < Count() ? m_entries[i] : nullptr;
}

void MtlBaseLib::SetReference(int i, RefTargetHandle target)
{
    if (i >= 0 && i < Count())
        StoreRefOfKind(m_entries[i], target);
}

// A material deleted elsewhere leaves an empty entry (the core clears the
// slot); the table keeps its shape so that undo finds every slot again.
RefResult MtlBaseLib::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage)
{
    return REF_SUCCEED;
}

// Slot changes go through the core, which records them while holding; the
// table's own growing and shrinking is recorded here.  Slots are emptied
// before the table shrinks and the table grows before a slot is filled, so
// undo (records in reverse) and redo (in order) always meet the shape each
// slot record expects.
void MtlBaseLib::SetEntries(std::vector<MtlBase*> entries)
{
    if (theHold.Holding())
        theHold.Put(new EntriesRestore(this, m_entries, entries));
    m_entries = std::move(entries);
}

int MtlBaseLib::Add(MtlBase* m)
{
    if (!Accepts(m))
        return -1;
    std::vector<MtlBase*> grown = m_entries;
    grown.push_back(nullptr);
    SetEntries(grown);
    if (!MakeRefByID(FOREVER, Count() - 1, m)) {
        grown.pop_back();
        SetEntries(grown);
        return -1;
    }
    return Count() - 1;
}

void MtlBaseLib::Remove(MtlBase* m)
{
    for (int i = Count() - 1; i >= 0; --i) {
        if (m_entries[i] == m)
            RemoveAt(i);
    }
}

void MtlBaseLib::RemoveAt(int i)
{
    DeleteReference(i);
    std::vector<MtlBase*> shrunk = m_entries;
    shrunk.erase(shrunk.begin() + i);
    SetEntries(shrunk);
}

int MtlBaseLib::FindMtl(MtlBase* m) const
{
    auto it = std::find(m_entries.begin(), m_entries.end(), m);
    return it == m_entries.end() ? -1 : static_cast<int>(it - m_entries.begin());
}

int MtlBaseLib::FindMtlByName(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < Count(); ++i) {
        if (m_entries[i] && std::strcmp(m_entries[i]->GetName().data(), name) == 0)
            return i;
    }
    return -1;
}

void MtlBaseLib::RemoveDuplicates()
{
    for (int i = Count() - 1; i > 0; --i) {
        if (FindMtl(m_entries[i]) < i)
            RemoveAt(i);
    }
}

void MtlBaseLib::DeleteAll()
{
    while (Count() > 0)
        RemoveAt(Count() - 1);
}

void MtlBaseLib::Sort()
{
    Sort([](const char* a, const char* b) { return std::strcmp(a, b); });
}

void MtlBaseLib::Sort(int (*compare)(const char*, const char*))
{
    std::vector<MtlBase*> sorted = m_entries;
    std::stable_sort(sorted.begin(), sorted.end(), [compare](MtlBase* a, MtlBase* b) {
        const char* na = a ? a->GetName().data() : "";
        const char* nb = b ? b->GetName().data() : "";
        return compare(na, nb) < 0;
    });
    SetEntries(sorted);
}

int MtlBaseLib::Save(ISave* isave)
{
    orvane::ByteWriter w;
    w.U32(static_cast<DWORD>(Count()));
    return WriteBytesChunk(isave, kLibCountChunk, w);
}

// Sizes the table; the loader then sets each slot.
int MtlBaseLib::Load(ILoad* iload)
{
    return orvane::ReadEachChunk(iload, [this](USHORT id, const std::vector<BYTE>& body) {
        if (id != kLibCountChunk)
            return true;
        orvane::ByteReader r(body);
        DWORD n = r.U32();
        if (!r.ok() || n > kMaxLibEntries)
            return false;
        DeleteAll();
        m_entries.assign(n, nullptr);
        return true;
    });
}

RefTargetHandle MtlBaseLib::Clone(RemapDir& remap)
{
    auto* lib = static_cast<MtlBaseLib*>(ClassID() == Class_ID(MTLLIB_CLASS_A, 0) ? new MtlLib : new MtlBaseLib);
    for (MtlBase* m : m_entries) {
        if (m)
            lib->Add(static_cast<MtlBase*>(remap.CloneRef(m)));
    }
    return lib;
}

// ---- MtlBaseList ----

int MtlBaseList::AddMtl(MtlBase* m)
{
    int i = FindMtl(m);
    if (i >= 0)
        return i;
    m_list.push_back(m);
    return Count() - 1;
}

int MtlBaseList::FindMtl(MtlBase* m) const
{
    auto it = std::find(m_list.begin(), m_list.end(), m);
    return it == m_list.end() ? -1 : static_cast<int>(it - m_list.begin());
}

int MtlBaseList::FindMtlByName(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < Count(); ++i) {
        if (m_list[i] && std::strcmp(m_list[i]->GetName().data(), name) == 0)
            return i;
    }
    return -1;
}

void MtlBaseList::Set(int i, MtlBase* m)
{
    if (ORV_CHECK(i >= 0 && i < Count()))
        m_list[i] = m;
}

void MtlBaseList::Delete(int i)
{
    if (ORV_CHECK(i >= 0 && i < Count()))
        m_list.erase(m_list.begin() + i);
}

// ---- loading libraries ----

void SetLoadingMtlBaseLib(MtlBaseLib* lib)
{
    g_loadingBaseLib = lib;
}

void SetLoadingMtlLib(MtlLib* lib)
{
    g_loadingLib = lib;
}

MtlBaseLib* GetLoadingMtlBaseLib()
{
    return g_loadingBaseLib;
}

MtlLib* GetLoadingMtlLib()
{
    return g_loadingLib;
}
