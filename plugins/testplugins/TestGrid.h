// The test plug-ins' grid helper: a construction grid of a length, width
// and spacing, with the auto-created mark the program sets on grids it
// makes by itself.  It draws nothing and hit-tests nothing.
#pragma once

#include <orvane/ExtInterfaces.h>
#include <orvane/Object.h>

#include <tessal/Point3.h>

class TestGrid : public HelperObject, public IGridObject {
  public:
    Class_ID ClassID() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    Object* CopyForPipeline() override;
    void* GetInterface(ULONG id) override;
    using HelperObject::GetInterface;

    BOOL IsGrid() override { return TRUE; }
    void SetGridSize(TimeValue, const Point3& size) override { m_size = size; }
    BOOL IsAutoCreated() override { return m_autoCreated; }
    void SetAutoCreated(BOOL on) override { m_autoCreated = on; }

    const Point3& GetGridSize() const { return m_size; }

  private:
    Point3 m_size{100.0f, 100.0f, 10.0f};
    BOOL m_autoCreated = FALSE;
};
