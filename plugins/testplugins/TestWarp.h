// The test plug-ins' space warp: drawn, sized and hit-tested as a test box,
// it answers the space-warp super class, so the bind mode takes it as the
// warp to bind objects to.  Each node bound to it gets a "Test Warp
// Binding", a world-space modifier that lifts the points of the node's
// mesh by kTestWarpLift along the world's z axis.
#pragma once

#include "TestBox.h"

#include <orvane/ExtInterfaces.h>
#include <orvane/Object.h>
#include <orvane/ids.h>

class ClassDesc;

constexpr float kTestWarpLift = 10.0f;

class TestSpaceWarp : public TestBox, public ISpaceWarpModifierMaker {
  public:
    SClass_ID SuperClassID() override { return WSM_OBJECT_CLASS_ID; }
    Class_ID ClassID() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    Object* CopyForPipeline() override { return new TestSpaceWarp; }
    // A space warp is no mesh.
    int CanConvertToType(Class_ID cid) override { return Object::CanConvertToType(cid); }
    Object* ConvertToType(TimeValue t, Class_ID cid) override { return Object::ConvertToType(t, cid); }
    void* GetInterface(ULONG id) override;
    Modifier* CreateWSMMod(INode* warpNode) override;
};

// The world-space modifier a node bound to the test space warp gets.
class TestWarpBinding : public Modifier {
  public:
    SClass_ID SuperClassID() override { return WSM_CLASS_ID; }
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override { name = "Test Warp Binding"; }
    CStr GetObjectName() override { return "Test Warp Binding"; }
    RefTargetHandle Clone(RemapDir& remap) override;
    void ModifyObject(TimeValue t, ModContext& mc, ObjectState* os, INode* node) override;
};

// The binding's class, kept out of the lists the user picks classes from.
ClassDesc* GetTestWarpBindingDesc();
