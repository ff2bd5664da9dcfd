#include <services/RenderServices.h>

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
