// What other folders call in the renderer, its environment and effects.  Until
// render/ has its own code, every call goes to a replaceable service set: the
// installed one when there is one, else a neutral set that does nothing and
// answers null.  Tests install recording doubles.
#pragma once

#include <services/ServiceSet.h>

#include <windows.h>

class ClassDesc;
class ReferenceTarget;

class RenderServices {
  public:
    static constexpr const char* kServiceSetName = "render services";

    virtual ~RenderServices() = default;

    // ---- render environment ----
    // A new render environment and a new render effects list (null until
    // they exist).
    virtual ReferenceTarget* NewRenderEnvironment()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual ClassDesc* GetRenderEnvironmentClassDesc()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- render effects ----
    virtual ReferenceTarget* NewRenderEffects()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual ClassDesc* GetRenderEffectsClassDesc()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- render elements ----
    virtual ClassDesc* GetRenderElementMgrClassDesc()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
};

inline RenderServices& GetRenderServices()
{
    return ServiceSet<RenderServices>::Get();
}

inline void InstallRenderServices(RenderServices* services)
{
    ServiceSet<RenderServices>::Install(services);
}

// ---- render environment ----
ReferenceTarget* NewRenderEnvironment();
ClassDesc* GetRenderEnvironmentClassDesc();

// ---- render effects ----
ReferenceTarget* NewRenderEffects();
ClassDesc* GetRenderEffectsClassDesc();

// ---- render elements ----
ClassDesc* GetRenderElementMgrClassDesc();
