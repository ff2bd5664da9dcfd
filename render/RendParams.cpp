/*
 * Gathers the values a renderer is opened with into one record, read from the render settings, the
 * render globals and the optional render environment at the moment of the call. Plug-in objects
 * are passed on as plain pointers, and a null pointer tells the renderer that the part is absent
 * or switched off.
 */
#include <render/RendParams.h>

#include <render/RenderElementMgr.h>
#include <render/RenderGlobals.h>
#include <render/RenderSettings.h>

#include <scene/Scene.h>
#include <services/CmdPanelServices.h>

#include <orvane/TimeUnits.h>

Effect* GetSceneRenderEffects()
{
    Scene* scene = GetScene();
    // The cast also gives null when the reference is empty or holds something that is not an
    // Effect.
    return scene ? dynamic_cast<Effect*>(scene->GetReference(SCENE_REF_RENDER_EFFECTS)) : nullptr;
}

void SetupRendParams(RendParams& record, Viewport* /*view*/, int renderType, const RenderSettings& settings,
                     BOOL preview, RenderEnvironmentAccess* environment)
{
    const RenderGlobals& globals = GetRenderGlobals();
    RenderElementMgr* elements = settings.GetElementManager();
    // An element manager that is switched off is handed over as null, the same as having none.
    record.elementMgr = elements && elements->GetElementsActive() ? elements : nullptr;
    record.rendType = renderType;
    record.alwaysZero = 0;
    record.fieldRender = settings.m_renderToFields;
    record.fieldOrder = globals.fieldOrder;
    record.frameDur = GetTicksPerFrame();
    record.optionA = settings.m_optionA;
    record.globalWord2 = globals.word2;
    record.colorCheck = globals.videoColorStandard;
    record.optionB = settings.m_optionB;
    record.globalWord5 = globals.word5;
    record.optionC = settings.m_optionC;
    record.optionD = settings.m_optionD;
    record.globalWord0 = globals.word0;
    record.globalWord7 = globals.word7;
    record.globalWord8 = globals.word8;
    record.optionE = settings.m_optionE;
    record.optionF = settings.m_optionF;
    record.optionG = settings.m_optionG;
    record.envMap = environment ? environment->GetUsedEnvironmentMap() : nullptr;
    // The environment test comes first because the count is asked of it.
    record.atmos = environment && settings.m_atmospherics && environment->NumAtmospherics() > 0
                       ? environment->GetAtmosphere()
                       : nullptr;
    record.effect = settings.m_effects && !preview ? GetSceneRenderEffects() : nullptr;
    record.pRadiosity = environment ? environment->GetRadiosity() : nullptr;
    record.pToneOp = environment ? environment->GetExposureControl() : nullptr;
    record.globalWord12 = globals.word12;
    record.extraFlags = static_cast<DWORD>(RenderGlobalsFlagWord(globals, GetHideFrozenObjects() ? 1 : 0));
    // Size comes from the settings, not from a parameter, so a caller wanting another size must
    // change the settings around this call.
    record.width = settings.m_width;
    record.height = settings.m_height;
    record.globalWord14 = globals.word14;
    record.globalWord16 = globals.word16;
}
