/*
 * Keeps class descriptors in one list per superclass and finds them by id or name. AddClass
 * creates the superclass's list when needed and refuses an id already in it; a deferred class
 * takes the same way and is then marked, so that FullCD knows to load it. Entries are stored by
 * value in a vector, so adding or removing a class can leave earlier entry pointers and indexes
 * stale.
 */
#include <orvane/ClassDirectory.h>

#include "intern/CoreAssert.h"
#include "intern/DeferredClassDesc.h"

#include <cstring>

const char* ClassDesc::GetRsrcString(INT_PTR)
{
    return "";
}

void ClassDesc::ResetClassParams(BOOL) {}

// ---- ClassEntry ----

ClassEntry::ClassEntry(ClassDesc* cd, int dllIndex, int classIndex, bool shown)
{
    Set(cd, dllIndex, classIndex, shown);
}

void ClassEntry::Set(ClassDesc* cd, int dllIndex, int classIndex, bool shown)
{
    m_cd = cd;
    m_dllIndex = dllIndex;
    m_classIndex = classIndex;
    m_shown = shown;
    m_deferred = false;
    m_public = cd ? cd->IsPublic() : 0;
}

void ClassEntry::SetDeferred(DeferredClassDesc* deferred, int dllIndex, int classIndex)
{
    // Set clears the deferred mark, so the mark must follow it. A null descriptor stays unmarked,
    // which keeps FullCD from calling Load on null.
    Set(deferred, dllIndex, classIndex, true);
    m_deferred = deferred != nullptr;
}

ClassDesc* ClassEntry::FullCD() const
{
    return m_deferred ? static_cast<DeferredClassDesc*>(m_cd)->Load() : m_cd;
}

const char* ClassEntry::ClassName() const
{
    return m_cd ? m_cd->ClassName() : "";
}

// ---- SubClassList ----

bool SubClassList::Matches(int i, int accessMask) const
{
    // A private entry gives 2: ACC_ALL (3) & 2 is 2, a match, while ACC_PUBLIC (1) & 2 is 0.
    int access = m_entries[i].IsPublic() ? ACC_PUBLIC : ACC_PRIVATE;
    return (access & accessMask) != 0;
}

int SubClassList::Count(int accessMask) const
{
    int n = 0;
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
        n += Matches(i, accessMask) ? 1 : 0;
    return n;
}

int SubClassList::GetFirst(int accessMask)
{
    // Each list has a single cursor, so a second iteration started inside a loop over the same
    // list disturbs the first.
    m_cursor = -1;
    return GetNext(accessMask);
}

int SubClassList::GetNext(int accessMask)
{
    for (++m_cursor; m_cursor < static_cast<int>(m_entries.size()); ++m_cursor) {
        if (Matches(m_cursor, accessMask))
            return m_cursor;
    }
    // Parking the cursor at the size keeps repeated calls after the end from counting it further
    // up.
    m_cursor = static_cast<int>(m_entries.size());
    return -1;
}

ClassEntry& SubClassList::operator[](int i)
{
    if (!ORV_CHECK(i >= 0 && i < static_cast<int>(m_entries.size()))) {
        // Reset each time, so that nothing written through an earlier bad index shows up here.
        m_none = ClassEntry();
        return m_none;
    }
    return m_entries[i];
}

int SubClassList::FindClass(Class_ID cid) const
{
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
        ClassDesc* cd = m_entries[i].CD();
        if (cd && cd->ClassID() == cid)
            return i;
    }
    return -1;
}

int SubClassList::FindClass(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
        if (std::strcmp(m_entries[i].ClassName(), name) == 0)
            return i;
    }
    return -1;
}

void SubClassList::Remove(int i)
{
    if (ORV_CHECK(i >= 0 && i < static_cast<int>(m_entries.size())))
        m_entries.erase(m_entries.begin() + i);
}

// ---- ClassDirectory ----

ClassDirectory::~ClassDirectory()
{
    for (SubClassList* list : m_lists)
        delete list;
}

void ClassDirectory::AddSuperClass(SClass_ID superClassId)
{
    if (!GetClassList(superClassId))
        m_lists.push_back(new SubClassList(superClassId));
}

int ClassDirectory::AddClass(ClassDesc* cd, int dllIndex, int classIndex, bool shown)
{
    if (!ORV_CHECK(cd != nullptr))
        return 0;
    SClass_ID sclass = cd->SuperClassID();
    AddSuperClass(sclass);
    SubClassList* list = GetClassList(sclass);
    if (list->FindClass(cd->ClassID()) >= 0)
        return 0;
    list->Add(ClassEntry(cd, dllIndex, classIndex, shown));
    return 1;
}

int ClassDirectory::AddDeferredClass(DeferredClassDesc* deferred, int dllIndex, int classIndex)
{
    ClassDesc* cd = deferred;
    if (!AddClass(cd, dllIndex, classIndex))
        return 0;
    // AddClass stored a plain entry; it is found again by the same ids and marked deferred.
    FindClassEntry(cd->SuperClassID(), cd->ClassID())->SetDeferred(deferred, dllIndex, classIndex);
    return 1;
}

int ClassDirectory::DeleteClass(ClassDesc* cd)
{
    if (!cd)
        return 0;
    SubClassList* list = GetClassList(cd->SuperClassID());
    if (!list)
        return 0;
    int i = list->FindClass(cd->ClassID());
    // Another descriptor may hold the same id; only the very one listed may remove the entry.
    if (i < 0 || (*list)[i].CD() != cd)
        return 0;
    list->Remove(i);
    return 1;
}

ClassDesc* ClassDirectory::FindClass(SClass_ID superClassId, Class_ID cid)
{
    ClassEntry* entry = FindClassEntry(superClassId, cid);
    return entry ? entry->CD() : nullptr;
}

ClassEntry* ClassDirectory::FindClassEntry(SClass_ID superClassId, Class_ID cid)
{
    SubClassList* list = GetClassList(superClassId);
    if (!list)
        return nullptr;
    int i = list->FindClass(cid);
    return i >= 0 ? &(*list)[i] : nullptr;
}

SubClassList* ClassDirectory::GetClassList(SClass_ID superClassId)
{
    for (SubClassList* list : m_lists) {
        if (list->SuperID() == superClassId)
            return list;
    }
    return nullptr;
}
