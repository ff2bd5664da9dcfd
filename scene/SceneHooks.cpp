#include <scene/SceneHooks.h>

// ---- node scripting ----

BaseInterface* GetNodeScriptInterface(BaseNode* node)
{
    return GetSceneModelHooks().GetNodeScriptInterface(node);
}

// ---- scene materials ----

void AddSceneMaterial(Mtl* mtl)
{
    GetSceneModelHooks().AddSceneMaterial(mtl);
}
