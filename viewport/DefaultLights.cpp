/*
 * Builds the one or two lights used when default lighting applies and delivers them in two forms.
 * GetDefaultLights makes the descriptors; GetRendererDefaultLights copies them into renderer
 * records, and ApplyViewportDefaultLights loads them into the viewport's graphics window.
 */
#include <viewport/DefaultLights.h>

#include <scene/LightRefs.h>

#include <services/ModeServices.h>
#include <services/RenderServices.h>

#include <baskel/Assert.h>
#include <orvane/services/DefaultLight.h>

namespace {

// Where the two lights stand: far away on opposite sides of the scene.
const Point3 kKeyLightPos(-900000.0f, -1000000.0f, 1500000.0f);
const Point3 kFillLightPos(900000.0f, 1000000.0f, -1500000.0f);

// Clears all four rows, the three axes and the translation, so the result is not an identity
// matrix.
Matrix3 ZeroMatrix()
{
    Matrix3 m;
    for (int r = 0; r < 4; ++r)
        m.SetRow(r, Point3(0.0f, 0.0f, 0.0f));
    return m;
}

} // namespace

int GetDefaultLights(DefaultLightDesc out[], int count, int useEnvironment, Viewport* vp, int zeroMatrix)
{
    if (!out || count < kMaxDefaultLights) {
        DbgAssert(!"GetDefaultLights needs room for two lights");
        return 0;
    }
    // Without useEnvironment the descriptor's defaults stand: white at intensity 1.
    DefaultLightDesc lit;
    if (useEnvironment) {
        const TimeValue t = CmdGetTime();
        Interval valid = FOREVER;
        lit.color = GetEnvironmentLightTint(t, valid);
        lit.intensity = GetEnvironmentLightLevel(t, valid);
    }
    // A null viewport always gives two lights, so the one-light branch below can read vp.
    const int lights = vp && vp->oneDefaultLight ? 1 : 2;
    for (int i = 0; i < lights; ++i)
        out[i] = lit;
    if (lights == 1) {
        out[0].type = kGWLightDirectional;
        out[0].overshoot = 1;
        out[0].tm = zeroMatrix ? ZeroMatrix() : vp->viewToWorld;
        return 1;
    }
    // Only the translation is set; the type stays at its default, kGWLightOmni.
    out[0].tm.SetTrans(kKeyLightPos);
    out[1].tm.SetTrans(kFillLightPos);
    return 2;
}

int GetRendererDefaultLights(DefaultLight out[], int count, int useEnvironment, Viewport* vp, int zeroMatrix)
{
    if (!out)
        return 0;
    DefaultLightDesc made[kMaxDefaultLights];
    // The count is capped at the size of made: 5 is passed as 2. A count of 1 stays 1, is rejected
    // by GetDefaultLights, and the result is 0.
    const int n =
        GetDefaultLights(made, count < kMaxDefaultLights ? count : kMaxDefaultLights, useEnvironment, vp, zeroMatrix);
    for (int i = 0; i < n; ++i) {
        LightState& state = out[i].ls;
        state.type = made[i].type;
        state.color = Color(made[i].color.x, made[i].color.y, made[i].color.z);
        state.intens = made[i].intensity;
        state.aspect = made[i].aspect;
        state.shape = made[i].shape;
        state.tm = made[i].tm;
        // The transform goes into both the light state and the record around it.
        out[i].tm = made[i].tm;
    }
    return n;
}

void ApplyViewportDefaultLights(Viewport* vp)
{
    if (!vp || !vp->gw)
        return;
    // Scene lights win unless the viewport asks for default lighting; the window's light slots are
    // then left as they are.
    if (GetSceneLightCount() > 0 && !vp->useDefaultLights)
        return;
    DefaultLightDesc desc[kMaxDefaultLights];
    const int lights = GetDefaultLights(desc, kMaxDefaultLights, 1, vp, 0);
    static Light s_light;
    for (int i = 0; i < lights; ++i) {
        s_light.type = desc[i].type;
        s_light.color = desc[i].color;
        s_light.intensity = desc[i].intensity;
        s_light.aspect = desc[i].aspect;
        s_light.overshoot = desc[i].overshoot;
        // The light structure is given no position here, so the transform set just before setLight
        // is what carries it.
        vp->gw->setTransform(desc[i].tm);
        vp->gw->setLight(i, &s_light);
    }
    // With one light the second slot would keep the fill light of an
    // earlier two-light redraw.
    for (int i = lights; i < kMaxDefaultLights; ++i)
        vp->gw->setLight(i, nullptr);
}
