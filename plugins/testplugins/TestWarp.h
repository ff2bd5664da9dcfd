// The test plug-ins' space warp: drawn, sized and hit-tested as a test box,
// it answers the space-warp super class, so the bind mode takes it as the
// warp to bind objects to.
#pragma once

#include "TestBox.h"

#include <orvane/ids.h>

class TestSpaceWarp : public TestBox {
  public:
    SClass_ID SuperClassID() override { return WSM_OBJECT_CLASS_ID; }
    Class_ID ClassID() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    Object* CopyForPipeline() override { return new TestSpaceWarp; }
    // A space warp is no mesh.
    int CanConvertToType(Class_ID cid) override { return Object::CanConvertToType(cid); }
    Object* ConvertToType(TimeValue t, Class_ID cid) override { return Object::ConvertToType(t, cid); }
};
