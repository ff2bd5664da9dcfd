#include "TestWarp.h"

#include "TestClasses.h"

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
