#include "TestCamera.h"

#include "TestClasses.h"

Class_ID TestCamera::ClassID()
{
    return TEST_CAMERA_CLASS;
}

RefTargetHandle TestCamera::Clone(RemapDir& remap)
{
    TestCamera* copy = static_cast<TestCamera*>(CopyForPipeline());
    BaseClone(this, copy, remap);
    return copy;
}

Object* TestCamera::CopyForPipeline()
{
    TestCamera* copy = new TestCamera;
    copy->state = state;
    copy->validity = validity;
    return copy;
}

RefResult TestCamera::EvalCameraState(TimeValue, Interval& valid, CameraState* cs)
{
    ++evaluations;
    valid &= validity;
    if (cs)
        *cs = state;
    return REF_SUCCEED;
}
