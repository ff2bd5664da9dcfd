// The scene model's calls into its own parts that are not built yet.  Every
// call goes to a replaceable hook set: the installed one when there is one,
// else the neutral set below, whose answers are the defaults (false, null,
// or nothing done) and which says once on the debug output that it stood
// in.  Tests install recording doubles.
//
// One block per feature still to come, headed by a line naming it; the
// block goes when its feature lands in the scene model.  What another part
// of the program owns belongs in that part's service set (services/), not
// here.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

#include <windows.h>

class BaseNode;
class Mtl;

class SceneModelHooks {
  public:
    static constexpr const char* kServiceSetName = "scene model hooks";

    virtual ~SceneModelHooks() = default;
};

inline SceneModelHooks& GetSceneModelHooks()
{
    return ServiceSet<SceneModelHooks>::Get();
}

inline void InstallSceneModelHooks(SceneModelHooks* hooks)
{
    ServiceSet<SceneModelHooks>::Install(hooks);
}
