#include "SceneServices.h"

namespace {

SceneServices s_neutral;
SceneServices* s_installed = nullptr;

} // namespace

SceneServices& GetSceneServices()
{
    return s_installed ? *s_installed : s_neutral;
}

void InstallSceneServices(SceneServices* services)
{
    s_installed = services;
}

void ConstructScene(Scene* scene)
{
    GetSceneServices().ConstructScene(scene);
}

void DestroyScene(Scene* scene)
{
    GetSceneServices().DestroyScene(scene);
}

void RegisterBuiltInClasses(SceneAddClassCallback addClass)
{
    GetSceneServices().RegisterBuiltInClasses(addClass);
}

void InitSceneShadowType(Scene* scene)
{
    GetSceneServices().InitSceneShadowType(scene);
}

void DestroySceneOsnapManager(Scene* scene)
{
    GetSceneServices().DestroySceneOsnapManager(scene);
}

void RegisterObjectSnap(Scene* scene, Osnap* snap)
{
    GetSceneServices().RegisterObjectSnap(scene, snap);
}

BOOL EnumSceneNodes(SceneNodeCallback* callback, int flags, int includeXrefs)
{
    return GetSceneServices().EnumSceneNodes(callback, flags, includeXrefs);
}

BOOL EvaluateAndSaveScene(INode* root, const char* path, BOOL* corrupted)
{
    return GetSceneServices().EvaluateAndSaveScene(root, path, corrupted);
}

void RedrawViews(int time, int type)
{
    GetSceneServices().RedrawViews(time, type);
}

void* CreateShapeViewTracker()
{
    return GetSceneServices().CreateShapeViewTracker();
}

void DeleteShapeViewTracker(void* tracker)
{
    GetSceneServices().DeleteShapeViewTracker(tracker);
}
