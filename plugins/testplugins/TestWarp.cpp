/*
 * Supplies a space warp and the modifier that binds a node to it. The warp's GetInterface hands
 * out the maker interface, whose CreateWSMMod returns a fresh binding; the binding's ModifyObject
 * then shifts the object's points. The binding holds no link to the warp, so moving the warp does
 * not change the lift.
 */
#include "TestWarp.h"

#include "TestClasses.h"

#include <orvane/ClassDesc.h>
#include <orvane/TriObject.h>

Class_ID TestSpaceWarp::ClassID()
{
    return TEST_WARP_CLASS;
}

RefTargetHandle TestSpaceWarp::Clone(RemapDir& remap)
{
    TestSpaceWarp* copy = new TestSpaceWarp;
    BaseClone(this, copy, remap);
    return copy;
}

void* TestSpaceWarp::GetInterface(ULONG id)
{
    if (id == I_SPACEWARP_MODIFIER)
        return static_cast<ISpaceWarpModifierMaker*>(this);
    return TestBox::GetInterface(id);
}

Modifier* TestSpaceWarp::CreateWSMMod(INode*)
{
    return new TestWarpBinding;
}

Class_ID TestWarpBinding::ClassID()
{
    return TEST_WARP_BINDING_CLASS;
}

RefTargetHandle TestWarpBinding::Clone(RemapDir& remap)
{
    auto* copy = new TestWarpBinding;
    BaseClone(this, copy, remap);
    return copy;
}

// The core hands a bound node's mesh over in world space.
void TestWarpBinding::ModifyObject(TimeValue, ModContext&, ObjectState* os, INode*)
{
    Matrix3 lift;
    // A pure translation: a point at (1, 2, 3) goes to (1, 2, 13).
    lift.SetTrans(Point3(0.0f, 0.0f, kTestWarpLift));
    TransformObjectPoints(os ? os->obj : nullptr, lift);
}

namespace {

class TestWarpBindingDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    // Cast to ReferenceTarget before becoming a void pointer, so that a caller can cast back to
    // that same type.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new TestWarpBinding); }
    const char* ClassName() override { return "Test Warp Binding"; }
    SClass_ID SuperClassID() override { return WSM_CLASS_ID; }
    Class_ID ClassID() override { return TEST_WARP_BINDING_CLASS; }
    const char* Category() override { return "Test Space Warps"; }
};

// The one descriptor handed out; it is static, so callers must not delete it.
TestWarpBindingDesc s_bindingDesc;

} // namespace

ClassDesc* GetTestWarpBindingDesc()
{
    return &s_bindingDesc;
}
