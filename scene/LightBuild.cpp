// The scene light list's side of a redraw: the graphics windows' light
// slots, the environment's lighting values and the lit viewports.
#include <scene/LightRefs.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/builtin/CameraLight.h>

namespace {

Point3 TimesComponents(const Color& a, const Point3& b)
{
    return Point3(a.r * b.x, a.g * b.y, a.b * b.z);
}

// The shown viewports of the layout that draw with a graphics window.
template <typename Visit> void ForEachLayoutViewport(Visit visit)
{
    const int count = GetNumViewports();
    for (int i = 0; i < count; ++i) {
        Viewport* vp = GetLayoutViewport(i);
        if (vp && vp->gw)
            visit(*vp);
    }
}

} // namespace

// Our graphics window takes the whole cone angles (it halves them itself).
Light MakeGraphicsLight(const LightState& state, const Point3& tint, float level)
{
    Light light;
    light.type = state.type;
    light.color = TimesComponents(state.color, tint);
    light.intensity = state.intens * level;
    light.hotSpotAngle = state.hotsize;
    light.fallOffAngle = state.fallsize;
    light.aspect = state.aspect;
    return light;
}

void LightRefs::RedrawSceneLitViewports()
{
    ForEachLayoutViewport([](Viewport& vp) {
        if (IsDisplayLevelLit(&vp))
            InvalidateViewport(&vp, 0);
    });
}

void LightRefs::SetViewportsAmbient(const Point3& colour)
{
    for (int i = 0; i < kViewportSlotCount; ++i) {
        if (Viewport* vp = GetLayoutViewport(i))
            ResetViewportLights(vp, colour);
    }
}

// Slots beyond the list go dark; a viewport with its default lights is
// left alone unless a light left the scene.
void LightRefs::SwitchOffSurplusSlots()
{
    if (!m_lightsChanged && m_entries.Count() == 0)
        return;
    const int listed = m_entries.Count();
    const bool changed = m_lightsChanged != 0;
    ForEachLayoutViewport([listed, changed](Viewport& vp) {
        if (vp.useDefaultLights && !changed)
            return;
        const int start = vp.useDefaultLights ? 0 : listed;
        const int slots = vp.gw->getMaxLights();
        for (int slot = start; slot < slots; ++slot)
            vp.gw->setLight(slot, nullptr);
    });
    m_lightsChanged = 0;
}

// Brings the environment's values up to date; false when every light must
// be converted again (the tint, level or exposure lapsed).
bool LightRefs::RefreshEnvironment(TimeValue t)
{
    if (!m_ambientValid.InInterval(t)) {
        m_ambientValid = FOREVER;
        SetViewportsAmbient(GetEnvironmentAmbient(t, m_ambientValid));
    }
    bool tintOK = m_tintValid.InInterval(t);
    m_tintValid = FOREVER;
    const TimeValue now = CmdGetTime();
    m_tint = GetEnvironmentLightTint(now, m_tintValid);
    m_level = GetEnvironmentLightLevel(now, m_tintValid);
    if (!m_levelValid.InInterval(t)) {
        tintOK = false;
        if (!GetEnvironmentExposureValidity(t, m_levelValid))
            m_levelValid = FOREVER;
    }
    return tintOK;
}

bool LightRefs::ConvertEntry(int j, TimeValue t)
{
    INode* node = m_entries[j].node;
    const TimeValue now = CmdGetTime();
    const ObjectState& state = node->EvalWorldState(now, TRUE);
    if (!state.obj || state.obj->SuperClassID() != LIGHT_CLASS_ID)
        return false;
    Interval valid = FOREVER;
    const Matrix3 tm = node->GetObjectTransform(now, &valid);
    LightState lightState;
    static_cast<LightObject*>(state.obj)->EvalLightState(t, valid, &lightState);
    const Light light = MakeGraphicsLight(lightState, m_tint, m_level);
    ForEachLayoutViewport([j, &tm, &light](Viewport& vp) {
        if (vp.useDefaultLights || vp.gw->getMaxLights() <= j)
            return;
        vp.gw->setTransform(tm);
        vp.gw->setLight(j, &light);
    });
    m_entries[j].valid = valid;
    return true;
}

void LightRefs::BuildViewportLights(TimeValue t)
{
    if (IsAppBatchMode())
        return;
    DropEmptyEntries();
    SwitchOffSurplusSlots();
    const bool ambientLapsed = !m_ambientValid.InInterval(t);
    const bool environmentLapsed = !m_tintValid.InInterval(t) || !m_levelValid.InInterval(t);
    const bool tintOK = RefreshEnvironment(t);
    bool changed = ambientLapsed || environmentLapsed;
    for (int j = 0; j < m_entries.Count(); ++j) {
        if (tintOK && m_entries[j].valid.InInterval(t))
            continue;
        changed = ConvertEntry(j, t) || changed;
    }
    if (changed)
        RedrawSceneLitViewports();
}
