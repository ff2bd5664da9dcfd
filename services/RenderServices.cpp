#include <services/RenderServices.h>

// ---- render environment ----

ReferenceTarget* NewRenderEnvironment()
{
    return GetRenderServices().NewRenderEnvironment();
}

ClassDesc* GetRenderEnvironmentClassDesc()
{
    return GetRenderServices().GetRenderEnvironmentClassDesc();
}

// ---- render effects ----

ReferenceTarget* NewRenderEffects()
{
    return GetRenderServices().NewRenderEffects();
}

ClassDesc* GetRenderEffectsClassDesc()
{
    return GetRenderServices().GetRenderEffectsClassDesc();
}

// ---- render elements ----

ClassDesc* GetRenderElementMgrClassDesc()
{
    return GetRenderServices().GetRenderElementMgrClassDesc();
}
