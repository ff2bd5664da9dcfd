// Material libraries.  MtlBaseLib keeps references to materials and maps
// (the scene's material list, the material editor's libraries); MtlLib is
// the same for materials only; MtlBaseList is a plain list without
// references.
#pragma once

#include <orvane/builtin/Mtl.h>

class ORVANE_API MtlBaseLib : public ReferenceTarget {
  public:
    ~MtlBaseLib() override;
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(MTLBASELIB_CLASS_A, 0); }
    void GetClassName(CStr& name) override { name = "MtlBaseLib"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override;

    int NumRefs() override { return Count(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    // Appends `m` (duplicates are allowed until RemoveDuplicates); answers
    // its index, or -1 when the library refuses it.
    virtual int Add(MtlBase* m);
    // Drops every entry for `m`.
    virtual void Remove(MtlBase* m);
    int Count() const { return static_cast<int>(m_entries.size()); }
    // Null for an entry whose material was deleted elsewhere.
    MtlBase* operator[](int i) const { return i >= 0 && i < Count() ? m_entries[i] : nullptr; }
    int FindMtl(MtlBase* m) const;
    int FindMtlByName(const char* name) const;
    void RemoveDuplicates();
    // Drops every reference; materials nothing else uses are deleted.
    void DeleteAll();
    void Empty() { DeleteAll(); }
    // Orders the entries by name (byte order, or the given comparison).
    void Sort();
    void Sort(int (*compare)(const char*, const char*));

  protected:
    virtual BOOL Accepts(MtlBase* m) { return m != nullptr; }

  private:
    class EntriesRestore;
    void SetEntries(std::vector<MtlBase*> entries);
    void RemoveAt(int i);

    std::vector<MtlBase*> m_entries;
};

class ORVANE_API MtlLib : public MtlBaseLib {
  public:
    Class_ID ClassID() override { return Class_ID(MTLLIB_CLASS_A, 0); }
    void GetClassName(CStr& name) override { name = "MtlLib"; }
    Mtl* GetMtl(int i) const { return static_cast<Mtl*>((*this)[i]); }

  protected:
    BOOL Accepts(MtlBase* m) override { return m && m->SuperClassID() == MATERIAL_CLASS_ID; }
};

class ORVANE_API MtlBaseList {
  public:
    // Appends unless already listed; answers the index.
    int AddMtl(MtlBase* m);
    int FindMtl(MtlBase* m) const;
    int FindMtlByName(const char* name) const;
    int Count() const { return static_cast<int>(m_list.size()); }
    MtlBase* operator[](int i) const { return i >= 0 && i < Count() ? m_list[i] : nullptr; }
    void Set(int i, MtlBase* m);
    void Delete(int i);
    void Clear() { m_list.clear(); }

  private:
    std::vector<MtlBase*> m_list;
};

// While set, every material or map that loads goes into `lib` (MtlLib:
// materials only).  Null ends it.  The libraries are not owned.
ORVANE_API void SetLoadingMtlBaseLib(MtlBaseLib* lib);
ORVANE_API void SetLoadingMtlLib(MtlLib* lib);
ORVANE_API MtlBaseLib* GetLoadingMtlBaseLib();
ORVANE_API MtlLib* GetLoadingMtlLib();
