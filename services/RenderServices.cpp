#include <services/RenderServices.h>

namespace {

RenderServices s_neutral;
RenderServices* s_installed = nullptr;

} // namespace

RenderServices& GetRenderServices()
{
    return s_installed ? *s_installed : s_neutral;
}

void InstallRenderServices(RenderServices* services)
{
    s_installed = services;
}

// ---- the scene object's references and built-in classes ----

ReferenceTarget* NewRenderEnvironment()
{
    return GetRenderServices().NewRenderEnvironment();
}

ReferenceTarget* NewRenderEffects()
{
    return GetRenderServices().NewRenderEffects();
}

ClassDesc* GetRenderEnvironmentClassDesc()
{
    return GetRenderServices().GetRenderEnvironmentClassDesc();
}

ClassDesc* GetRenderEffectsClassDesc()
{
    return GetRenderServices().GetRenderEffectsClassDesc();
}

ClassDesc* GetRenderElementMgrClassDesc()
{
    return GetRenderServices().GetRenderElementMgrClassDesc();
}
