// Clone remapping: the directory of one clone operation, the directory that
// remembers nothing, and the core's part of every clone.
#include <orvane/CustAttrib.h>
#include <orvane/NoteTrack.h>
#include <orvane/Reference.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// Maps each original to its copy, so that an object reached through several references is cloned
// once. Pointers and procs that need the finished map wait in queues until Backpatch.
class DefaultRemapDir final : public RemapDir {
  public:
    explicit DefaultRemapDir(bool useWorkMark) : m_useWorkMark(useWorkMark) {}
    ~DefaultRemapDir() { Clear(); }

    RefTargetHandle FindMapping(RefTargetHandle from) override
    {
        auto it = m_map.find(from);
        return it == m_map.end() ? nullptr : it->second;
    }
    void AddEntry(RefTargetHandle from, RefTargetHandle to) override
    {
        if (!from)
            return;
        m_map[from] = to;
        if (m_useWorkMark) {
            from->SetAFlag(A_WORK2);
            m_marked.push_back(from);
        }
    }
    RefTargetHandle CloneRef(RefTargetHandle target) override
    {
        if (!target)
            return nullptr;
        // A second request for the same target gets the first copy, which keeps shared objects
        // shared among the clones.
        if (RefTargetHandle known = FindMapping(target))
            return known;
        RefTargetHandle copy = target->Clone(*this);
        // A failed clone leaves no entry, so the next request tries again and Backpatch falls back
        // to the original.
        if (copy)
            AddEntry(target, copy);
        return copy;
    }
    void PatchPointer(RefTargetHandle* patchThis, RefTargetHandle org) override
    {
        if (!patchThis)
            return;
        if (RefTargetHandle known = FindMapping(org)) {
            *patchThis = known;
            return;
        }
        // The copy may still be to come, so the address is kept; it must stay valid until
        // Backpatch writes through it.
        m_patches.emplace_back(patchThis, org);
    }
    void AddPostPatchProc(PostPatchProc* proc, bool toDelete) override
    {
        if (proc)
            m_procs.emplace_back(proc, toDelete);
    }
    void Backpatch() override
    {
        std::vector<std::pair<RefTargetHandle*, RefTargetHandle>> patches;
        patches.swap(m_patches);
        for (auto& p : patches) {
            // An original that was never cloned is pointed to directly, so the clone shares it.
            RefTargetHandle known = FindMapping(p.second);
            *p.first = known ? known : p.second;
        }
        std::vector<std::pair<PostPatchProc*, bool>> procs;
        // Swapping the queue out lets a proc add further procs without disturbing this loop; those
        // wait for the next Backpatch. Pointers were patched above, so procs see their final
        // values.
        procs.swap(m_procs);
        for (auto& p : procs) {
            p.first->Proc(*this);
            if (p.second)
                delete p.first;
        }
    }
    void Clear() override
    {
        m_map.clear();
        m_patches.clear();
        // Procs still queued here are deleted without being run, and only those handed over with
        // toDelete.
        for (auto& p : m_procs) {
            if (p.second)
                delete p.first;
        }
        m_procs.clear();
        // The originals of a clone operation outlive its directory.
        for (RefTargetHandle t : m_marked)
            t->ClearAFlag(A_WORK2);
        m_marked.clear();
    }
    void DeleteThis() override { delete this; }

  private:
    bool m_useWorkMark;
    std::map<RefTargetHandle, RefTargetHandle> m_map;
    std::vector<std::pair<RefTargetHandle*, RefTargetHandle>> m_patches;
    std::vector<std::pair<PostPatchProc*, bool>> m_procs;
    std::vector<RefTargetHandle> m_marked;
};

// Keeps no map: a target requested twice is cloned twice. Nothing waits for Backpatch either, so
// pointers get the original and procs run at once.
class NoRemapDir final : public RemapDir {
  public:
    RefTargetHandle FindMapping(RefTargetHandle) override { return nullptr; }
    void AddEntry(RefTargetHandle, RefTargetHandle) override {}
    RefTargetHandle CloneRef(RefTargetHandle target) override { return target ? target->Clone(*this) : nullptr; }
    void PatchPointer(RefTargetHandle* patchThis, RefTargetHandle org) override
    {
        if (patchThis)
            *patchThis = org;
    }
    void AddPostPatchProc(PostPatchProc* proc, bool toDelete) override
    {
        if (!proc)
            return;
        proc->Proc(*this);
        if (toDelete)
            delete proc;
    }
    void Backpatch() override {}
    void Clear() override {}
    // The one instance is the static in NoRemap, so it must not be deleted.
    void DeleteThis() override {}
};

} // namespace

RemapDir* NewRemapDir(BOOL useWorkMark)
{
    return new DefaultRemapDir(useWorkMark != FALSE);
}

RemapDir& NoRemap()
{
    static NoRemapDir dir;
    return dir;
}

RefTargetHandle CloneRefHierarchy(RefTargetHandle target)
{
    if (!target)
        return nullptr;
    RemapDir* remap = NewRemapDir();
    RefTargetHandle copy = remap->CloneRef(target);
    // Must precede DeleteThis, whose Clear drops pending patches and procs.
    remap->Backpatch();
    remap->DeleteThis();
    return copy;
}

RefTargetHandle ReferenceTarget::Clone(RemapDir&)
{
    // A class that does not override this yields no copy: CloneRef returns null for it.
    return nullptr;
}

void ReferenceTarget::BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap)
{
    // Copying an object onto itself would append to its lists while they are being walked.
    if (!from || !to || from == to)
        return;
    if (AnimAppData* data = from->GetAppData()) {
        for (int i = 0; i < data->Count(); ++i) {
            const AppDataChunk* c = data->At(i);
            to->AddAppDataChunk(c->classID, c->superClassID, c->subID, c->Length(), c->Data());
        }
    }
    for (int i = 0; i < from->NumNoteTracks(); ++i) {
        RefTargetHandle copy = remap.CloneRef(from->GetNoteTrack(i));
        if (copy && copy->SuperClassID() == NOTETRACK_CLASS_ID)
            to->AddNoteTrack(static_cast<NoteTrack*>(copy));
    }
    CustAttribContainer* cc = from->GetCustAttribContainer();
    for (int i = 0; cc && i < cc->GetNumCustAttribs(); ++i) {
        RefTargetHandle copy = remap.CloneRef(cc->GetCustAttrib(i));
        // The target's container is requested only once there is an attribute to append.
        if (copy && copy->SuperClassID() == CUST_ATTRIB_CLASS_ID)
            to->AllocCustAttribContainer()->AppendCustAttrib(static_cast<CustAttrib*>(copy));
    }
}
