/*
 * Gives a modifier's edit session and sub-object answers: begin and end go to the shared edit
 * record, whose sub-object level, set on activation, later decides which type is current.
 */
#include "TestBend.h"

#include "TestClasses.h"

namespace {

TestSubObjType s_gizmo("Gizmo");

} // namespace

Class_ID TestBend::ClassID()
{
    return TEST_BEND_CLASS;
}

Class_ID TestBend::InputType()
{
    return TEST_BOX_CLASS;
}

RefTargetHandle TestBend::Clone(RemapDir& remap)
{
    TestBend* copy = new TestBend;
    BaseClone(this, copy, remap);
    return copy;
}

void TestBend::BeginEditParams(Interface* ip, ULONG flags, Animatable*)
{
    record.Begin(ip, flags, kTestBendPage, "Test Bend");
}

void TestBend::EndEditParams(Interface* ip, ULONG flags, Animatable*)
{
    record.End(ip, flags);
}

SubObjType* TestBend::GetSubObjType(int i)
{
    // Levels count from one and indices from zero, so -1, the current type, finds index 0 only
    // while the level is 1.
    return i == 0 || (i == -1 && record.subObjectLevel == 1) ? &s_gizmo : nullptr;
}

void TestBend::ActivateSubobjSel(int level, TransformModeRecord&)
{
    record.subObjectLevel = level;
}

BOOL TestBend::CopesWithTopologyChange(CStr& dependentName)
{
    if (!copesWithTopologyChange)
        dependentName = "Test Bend";
    return copesWithTopologyChange;
}
