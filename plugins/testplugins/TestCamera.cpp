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
    if (multiPass) {
        copy->multiPass = std::make_unique<TestMultiPassEffect>();
        copy->multiPass->passes = multiPass->passes;
        copy->multiPass->views = multiPass->views;
        copy->multiPass->times = multiPass->times;
    }
    copy->multiPassEnabled = multiPassEnabled;
    copy->perPassEffects = perPassEffects;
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

Class_ID TestMultiPassEffect::ClassID()
{
    return TEST_MULTIPASS_EFFECT_CLASS;
}

ViewParams* TestMultiPassEffect::Apply(INode*, CameraObject*, int pass, TimeValue& t)
{
    applied.push_back(pass);
    const size_t index = static_cast<size_t>(pass);
    if (pass >= 0 && index < times.size())
        t = times[index];
    if (pass < 0 || index >= views.size())
        return nullptr;
    m_view = views[index];
    return &m_view;
}
