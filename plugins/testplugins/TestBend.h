// The test plug-ins' modifier "Test Bend": it leaves the geometry as it is
// and shows one page and one sub-object type ("Gizmo") while edited.  Its
// answers to the two topology questions are set by tests.
#pragma once

#include "TestEditPages.h"

#include <orvane/Object.h>

#include <vector>

class TestBend : public Modifier {
  public:
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override { name = "Test Bend"; }
    RefTargetHandle Clone(RemapDir& remap) override;
    Class_ID InputType() override;
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}

    void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(Interface* ip, ULONG flags, Animatable* next) override;
    int NumSubObjTypes() override { return 1; }
    SubObjType* GetSubObjType(int i) override;
    void ActivateSubobjSel(int level, TransformModeRecord& modes) override;
    BOOL DependsOnTopology() override { return dependsOnTopology; }
    BOOL CopesWithTopologyChange(CStr& dependentName) override;
    void ShowEndResultChanged(BOOL showEndResult) override { endResultNotices.push_back(showEndResult); }

    TestEditRecord record;
    BOOL dependsOnTopology = FALSE;
    BOOL copesWithTopologyChange = TRUE;
    std::vector<BOOL> endResultNotices;
};
