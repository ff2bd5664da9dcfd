/*
 * Looks up a class's display name by its superclass and two-part id, and tests whether a given
 * class is the entry's own.
 */
#include <status/ClassFilterEntry.h>

#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>

#include <cstdio>

const char* ClassFilterEntry::ClassFilterEntryName()
{
    Interface* core = GetCOREInterface();
    DllDir* plugins = core ? core->GetDllDir() : nullptr;
    // Each step tolerates null, so a missing core, directory or class ends in "Error".
    ClassDesc* cd = plugins ? plugins->ClassDir().FindClass(m_superClassId, Class_ID(m_classA, m_classB)) : nullptr;
    const char* name = cd ? cd->ClassName() : nullptr;
    // Longer names are cut to fit the buffer, which the next call overwrites.
    std::snprintf(m_displayName, sizeof m_displayName, "%s", name ? name : "Error");
    return m_displayName;
}

BOOL ClassFilterEntry::ClassFilterEntryMatches(SClass_ID superClassId, ULONG classA, ULONG classB)
{
    return superClassId == m_superClassId && classA == m_classA && classB == m_classB;
}

void InitClassFilterEntry(ClassFilterEntry* entry, SClass_ID superClassId, ULONG classA, ULONG classB)
{
    if (!entry)
        return;
    entry->m_superClassId = superClassId;
    entry->m_classA = classA;
    entry->m_classB = classB;
}
