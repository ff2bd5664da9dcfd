// The application interface's render environment positions: the
// environment map, the background, ambient and light colours with their
// controllers, and the atmospherics, all of the scene's render environment.
// Without one the getters answer nothing and the setters 0.
#include <app/ApplicationInterface.h>

#include <render/RenderEnvironment.h>
#include <services/RenderServices.h>

#include <tessal/Color.h>

namespace {

// A colour the environment has not got: black, valid forever.
Point3 NoColour()
{
    // Three zero channels, the same value a truly black setting gives, so a caller cannot tell a
    // missing environment from black by the colour alone.
    return Point3(0.0f, 0.0f, 0.0f);
}

} // namespace

// ---- 403-406: the environment map ----

Texmap* ApplicationInterface::GetEnvironmentMap()
{
    // The environment is asked for afresh on every call and no pointer to it is kept in this
    // class, so these methods follow whatever SceneRenderEnvironment answers at that moment.
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetEnvironmentMap() : nullptr;
}

// A map given also switches its use on.
int ApplicationInterface::SetEnvironmentMap(Texmap* map)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment)
        return 0;
    environment->SetEnvironmentMap(map);
    // Passing null still replaces the map but leaves the use flag as it was; a caller who wants
    // the map's use off as well must call SetUseEnvironmentMap(FALSE).
    if (map)
        environment->SetUseEnvironmentMap(TRUE);
    // The 1 says only that an environment was there to take the call; the environment's setter
    // hands no result back through here.
    return 1;
}

// FALSE has two causes, a map that is switched off and a scene without an environment;
// SetUseEnvironmentMap answering 0 identifies the second.
BOOL ApplicationInterface::GetUseEnvironmentMap()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetUseEnvironmentMap() : FALSE;
}

int ApplicationInterface::SetUseEnvironmentMap(BOOL on)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment)
        return 0;
    // The flag is set whether or not a map is present, so it can be on while GetEnvironmentMap
    // answers null.
    environment->SetUseEnvironmentMap(on);
    return 1;
}

// ---- 407-418, 431-434: colours, the light level and their controllers ----

Point3 ApplicationInterface::GetBackGround(TimeValue t, Interval& valid)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    // Only the environment's getter receives `valid`. On the NoColour path the interval keeps what
    // the caller put in it, so it must be initialised before the call.
    return environment ? Point3(environment->GetBackground(t, valid)) : NoColour();
}

int ApplicationInterface::SetBackGround(TimeValue t, const Point3& colour)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment)
        return 0;
    // The interface speaks Point3 and the environment Color, so setters convert on the way in and
    // getters on the way out, with the three channels neither scaled nor clamped here.
    environment->SetBackground(t, Color(colour));
    return 1;
}

Control* ApplicationInterface::GetBackGroundController()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetBackgroundController() : nullptr;
}

int ApplicationInterface::SetBackGroundController(Control* controller)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment)
        return 0;
    // The controller is handed on unchecked, null included, and unlike SetBackGround there is no
    // time argument, since a controller stands for the value over all times.
    environment->SetBackgroundController(controller);
    return 1;
}

Point3 ApplicationInterface::GetAmbient(TimeValue t, Interval& valid)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    // As with the background, `valid` is written only through the environment's own getter.
    return environment ? Point3(environment->GetAmbient(t, valid)) : NoColour();
}

int ApplicationInterface::SetAmbient(TimeValue t, const Point3& colour)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment)
        return 0;
    environment->SetAmbient(t, Color(colour));
    return 1;
}

Control* ApplicationInterface::GetAmbientController()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetAmbientController() : nullptr;
}

int ApplicationInterface::SetAmbientController(Control* controller)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment)
        return 0;
    environment->SetAmbientController(controller);
    return 1;
}

float ApplicationInterface::GetLightLevel(TimeValue t, Interval& valid)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    // The light level of this interface is the environment's tint level. The fallback 0.0f is also
    // a possible real level, so it does not prove that the environment is missing.
    return environment ? environment->GetTintLevel(t, valid) : 0.0f;
}

int ApplicationInterface::SetLightLevel(TimeValue t, float level)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment)
        return 0;
    environment->SetTintLevel(t, level);
    return 1;
}

Control* ApplicationInterface::GetLightLevelController()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetTintLevelController() : nullptr;
}

int ApplicationInterface::SetLightLevelController(Control* controller)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment)
        return 0;
    // Level and tint have separate controllers; this one replaces the level's and makes no call
    // that touches the tint's.
    environment->SetTintLevelController(controller);
    return 1;
}

Point3 ApplicationInterface::GetLightTint(TimeValue t, Interval& valid)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? Point3(environment->GetTint(t, valid)) : NoColour();
}

int ApplicationInterface::SetLightTint(TimeValue t, const Point3& colour)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment)
        return 0;
    // Sets the colour half of the light tint only; the level set through SetLightLevel is a
    // separate value.
    environment->SetTint(t, Color(colour));
    return 1;
}

Control* ApplicationInterface::GetLightTintController()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetTintController() : nullptr;
}

int ApplicationInterface::SetLightTintController(Control* controller)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment)
        return 0;
    environment->SetTintController(controller);
    return 1;
}

// ---- 419-424: atmospherics ----

int ApplicationInterface::NumAtmospheric()
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    // This count is the upper bound that SetAtmospheric and DeleteAtmosphere test their index
    // against.
    return environment ? environment->NumAtmospherics() : 0;
}

Atmospheric* ApplicationInterface::GetAtmospheric(int index)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    return environment ? environment->GetAtmospheric(index) : nullptr;
}

int ApplicationInterface::SetAtmospheric(int index, Atmospheric* atmospheric)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    // The null test must come first because the bound is read from the environment. With 3
    // entries, indices 0 to 2 pass while -1 and 3 answer 0; with none, every index is refused, so
    // this method cannot append.
    if (!environment || index < 0 || index >= environment->NumAtmospherics())
        return 0;
    environment->SetAtmospheric(index, atmospheric);
    return 1;
}

int ApplicationInterface::AddAtmosphere(Atmospheric* atmospheric)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    // A null entry is refused here, whereas SetAtmospheric passes a null on to the environment.
    if (!environment || !atmospheric)
        return 0;
    environment->AddAtmospheric(atmospheric);
    return 1;
}

int ApplicationInterface::DeleteAtmosphere(int index)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    // The count is read anew for each call, so a caller deleting several entries must allow for it
    // changing between calls.
    if (!environment || index < 0 || index >= environment->NumAtmospherics())
        return 0;
    environment->DeleteAtmospheric(index);
    return 1;
}

// The argument is the gizmo node the environment dialog shows the entry with.
int ApplicationInterface::EditAtmosphere(Atmospheric* atmospheric, INT_PTR gizmo)
{
    RenderEnvironment* environment = SceneRenderEnvironment();
    if (!environment || !atmospheric)
        return 0;
    // INT_PTR is as wide as a pointer, so the node's address survives the round trip on 32-bit and
    // 64-bit builds. The cast checks nothing: the caller must pass an INode pointer or 0, which
    // becomes a null node.
    environment->EditAtmosphericGizmo(atmospheric, reinterpret_cast<INode*>(gizmo));
    return 1;
}

// ---- 425-430: the scene's render effects, kept by the render effects list ----

int ApplicationInterface::NumEffects()
{
    // Effects are reached through the render services and not the environment, so the methods from
    // here on make no environment test and their results are the services' own answers.
    return GetRenderServices().RenderEffectsCount();
}

Effect* ApplicationInterface::GetEffect(int index)
{
    return GetRenderServices().RenderEffectsGet(index);
}

int ApplicationInterface::SetEffect(int index, Effect* effect)
{
    // Index and effect go on as given, so which values are refused, and what is answered then, is
    // decided by the render effects list.
    return GetRenderServices().RenderEffectsSet(index, effect);
}

int ApplicationInterface::AddEffect(Effect* effect)
{
    return GetRenderServices().RenderEffectsAppend(effect);
}

int ApplicationInterface::DeleteEffect(int index)
{
    return GetRenderServices().RenderEffectsDelete(index);
}

int ApplicationInterface::EditEffect(Effect* effect, INT_PTR argument)
{
    // The argument stays a plain INT_PTR here, unlike in EditAtmosphere, so its meaning is left to
    // the render effects list.
    return GetRenderServices().RenderEffectsEdit(effect, argument);
}
