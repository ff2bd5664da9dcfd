// One entry of the class filters that the selection filter list offers:
// a class by superclass and id, with the display name the list shows.
#pragma once

#include <orvane/BaseTypes.h>

constexpr int kClassFilterNameSize = 200;

class ClassFilterEntry : public ThreeSlotBase {
  public:
    // Fills the display name with the class's name as the class directory
    // knows it, or "Error" when no such class is loaded; answers the name.
    virtual const char* ClassFilterEntryName();
    virtual BOOL ClassFilterEntryMatches(SClass_ID superClassId, ULONG classA, ULONG classB);

    SClass_ID m_superClassId = 0;
    ULONG m_classA = 0;
    ULONG m_classB = 0;
    char m_displayName[kClassFilterNameSize] = {};
};

void InitClassFilterEntry(ClassFilterEntry* entry, SClass_ID superClassId, ULONG classA, ULONG classB);
