// What other folders call in the renderer, its environment and effects.
// Until this folder has its own code, every call goes to a replaceable
// service set: the installed one when there is one, else a neutral set that
// does nothing and answers null.  Tests install recording doubles.
#pragma once

#include <services/ServiceSet.h>

#include <windows.h>

class ClassDesc;
class ReferenceTarget;

class RenderServices {
  public:
    static constexpr const char* kServiceSetName = "render services";

    virtual ~RenderServices() = default;

    // ---- the scene object's references and built-in classes ----
    // A new render environment and a new render effects list (null until
    // they exist).
    virtual ReferenceTarget* NewRenderEnvironment()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual ReferenceTarget* NewRenderEffects()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual ClassDesc* GetRenderEnvironmentClassDesc()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual ClassDesc* GetRenderEffectsClassDesc()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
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

// ---- the scene object's references and built-in classes ----
ReferenceTarget* NewRenderEnvironment();
ReferenceTarget* NewRenderEffects();
ClassDesc* GetRenderEnvironmentClassDesc();
ClassDesc* GetRenderEffectsClassDesc();
ClassDesc* GetRenderElementMgrClassDesc();
