// The scene model as the rest of the program reaches it.  Every call goes
// to a replaceable service set: the installed one when there is one, else
// the scene model's own (which works on the scene GetScene answers).  The
// methods of the SceneServices base class itself are neutral (they do
// nothing and answer 0, false or null), so a test double overrides only
// what it records.
#pragma once

#include <windows.h>

#include <scene/Scene.h>

#include <services/ServiceSet.h>

class ClassDesc;
class INode;
class Osnap;

// The built-in-class callback of the program's initialisation.
using SceneAddClassCallback = void (*)(ClassDesc*);

// Answers 0 to go into the node's children, 1 to skip them, 2 to stop.
class SceneNodeCallback {
  public:
    virtual int Proc(INode* node) = 0;

  protected:
    ~SceneNodeCallback() = default;
};

class SceneServices {
  public:
    virtual ~SceneServices() = default;

    virtual void ConstructScene(Scene*) {}
    virtual void DestroyScene(Scene*) {}
    // Hands the scene's built-in class descriptors to the callback.
    virtual void RegisterBuiltInClasses(SceneAddClassCallback) {}
    // The default shadow type and the particle view's track node.
    virtual void InitSceneShadowType(Scene*) {}
    virtual void DestroySceneOsnapManager(Scene*) {}
    // Hands an initialised object snap to the scene's snap manager, which
    // owns it from then on.
    virtual void RegisterObjectSnap(Scene*, Osnap*) {}
    // Walks the nodes below the scene root (skipRoot, includeXRefRoots);
    // answers nonzero when the callback stopped the walk.
    virtual BOOL EnumSceneNodes(SceneNodeCallback*, int, int) { return FALSE; }
    // Evaluates every node, then saves the scene to `path`; `corrupted`
    // reports nodes whose evaluation failed.  Answers whether the file was
    // written.
    virtual BOOL EvaluateAndSaveScene(INode*, const char*, BOOL* corrupted)
    {
        if (corrupted)
            *corrupted = FALSE;
        return FALSE;
    }
    virtual void RedrawViews(int, int) {}
    // The tracker that shape views follow, made at initialisation.
    virtual void* CreateShapeViewTracker() { return nullptr; }
    virtual void DeleteShapeViewTracker(void*) {}
};

// The scene model's own set is the default (defined in SceneServices.cpp).
template <> SceneServices& ServiceSet<SceneServices>::Default();

inline SceneServices& GetSceneServices()
{
    return ServiceSet<SceneServices>::Get();
}

inline void InstallSceneServices(SceneServices* services)
{
    ServiceSet<SceneServices>::Install(services);
}

void ConstructScene(Scene* scene);
void DestroyScene(Scene* scene);
void RegisterBuiltInClasses(SceneAddClassCallback addClass);
void InitSceneShadowType(Scene* scene);
void DestroySceneOsnapManager(Scene* scene);
void RegisterObjectSnap(Scene* scene, Osnap* snap);
BOOL EnumSceneNodes(SceneNodeCallback* callback, int flags, int includeXrefs);
BOOL EvaluateAndSaveScene(INode* root, const char* path, BOOL* corrupted);
void RedrawViews(int time, int type);
void* CreateShapeViewTracker();
void DeleteShapeViewTracker(void* tracker);
