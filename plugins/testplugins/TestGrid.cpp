/*
 * Copies a test grid and answers interface queries. Clone adds a BaseClone step that
 * CopyForPipeline leaves out.
 */
#include "TestGrid.h"

#include "TestClasses.h"

Class_ID TestGrid::ClassID()
{
    return TEST_GRID_CLASS;
}

RefTargetHandle TestGrid::Clone(RemapDir& remap)
{
    TestGrid* copy = new TestGrid;
    copy->m_size = m_size;
    copy->m_autoCreated = m_autoCreated;
    BaseClone(this, copy, remap);
    return copy;
}

Object* TestGrid::CopyForPipeline()
{
    TestGrid* copy = new TestGrid;
    copy->m_size = m_size;
    copy->m_autoCreated = m_autoCreated;
    return copy;
}

void* TestGrid::GetInterface(ULONG id)
{
    // IGridObject is a second base, so the pointer must be adjusted before it becomes void*.
    if (id == I_GRID_OBJECT)
        return static_cast<IGridObject*>(this);
    return HelperObject::GetInterface(id);
}
