/*
 * Copies a test light and reports its state. Clone builds on CopyForPipeline, which leaves out the
 * evaluation count, so a copy starts at zero.
 */
#include "TestLight.h"

#include "TestClasses.h"

Class_ID TestLight::ClassID()
{
    return classId;
}

RefTargetHandle TestLight::Clone(RemapDir& remap)
{
    TestLight* copy = static_cast<TestLight*>(CopyForPipeline());
    BaseClone(this, copy, remap);
    return copy;
}

Object* TestLight::CopyForPipeline()
{
    TestLight* copy = new TestLight;
    copy->state = state;
    copy->classId = classId;
    copy->validity = validity;
    return copy;
}

RefResult TestLight::EvalLightState(TimeValue, Interval& valid, LightState* ls)
{
    ++evaluations;
    // Intersects with the caller's interval, so it can shrink but not grow.
    valid &= validity;
    if (ls)
        *ls = state;
    return REF_SUCCEED;
}
