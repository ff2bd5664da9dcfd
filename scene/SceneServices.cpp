/*
 * Connects the program's free scene functions to the scene model in two steps. A free function
 * asks GetSceneServices for the current set and calls the method of the same name; unless another
 * set is installed, that is SceneModelServices, which passes the call to the Scene object, the
 * node walks, the redraw or the shape tracker. Null scenes and callbacks are stopped in that set,
 * not in the free functions, so an installed double sees them as they came.
 */
#include <scene/Layers.h>
#include <scene/SceneServices.h>

#include <scene/NodeDescriptors.h>
#include <scene/Redraw.h>
#include <scene/SceneWalks.h>
#include <scene/ShapeTracker.h>

#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/RenderServices.h>

#include <orvane/AppServices.h>
#include <orvane/ClassDesc.h>
#include <orvane/interact/OsnapManager.h>

namespace {

// Hands a SceneNodeCallback's answers to the node walk.
class SceneNodeWalk : public ITreeEnumProc {
  public:
    explicit SceneNodeWalk(SceneNodeCallback* callback) : m_callback(callback) {}
    int callback(INode* node) override { return m_callback->Proc(node); }

  private:
    SceneNodeCallback* m_callback;
};

// Lets a descriptor getter answer null: that class is left out and the callback never receives a
// null descriptor.
void AddIfPresent(SceneAddClassCallback addClass, ClassDesc* cd)
{
    if (cd)
        addClass(cd);
}

// The particle-view library's descriptor, when the library and its export
// are there; nothing is reported otherwise.
void AddParticleViewClass(SceneAddClassCallback addClass)
{
    // The handle is not released, so the module stays loaded after the return and a descriptor
    // living in it stays usable by the callback's owner.
    HMODULE library = LoadLibraryA(GetParticleViewLibraryName());
    if (!library)
        return;
    using GetDescriptor = ClassDesc*(__cdecl*)();
    FARPROC entry = GetProcAddress(library, "GetWranglerCD");
    if (entry)
        AddIfPresent(addClass, reinterpret_cast<GetDescriptor>(reinterpret_cast<void*>(entry))());
}

class SceneModelServices : public SceneServices {
  public:
    void ConstructScene(Scene* scene) override
    {
        if (scene)
            scene->Construct();
    }
    void DestroyScene(Scene* scene) override
    {
        if (scene)
            scene->Destroy();
    }
    void RegisterBuiltInClasses(SceneAddClassCallback addClass) override
    {
        if (!addClass)
            return;
        // The getters run anew on each call, and the classes reach the callback in this order,
        // with the particle-view class last.
        ClassDesc* const builtIns[] = {
            GetSceneClassDesc(),          GetMtlEditorClassDesc(),     GetMtlLibCD(),
            GetNodeClassDesc(),           GetRootNodeClassDesc(),      GetRenderEnvironmentClassDesc(),
            GetGridReferenceValueClass(), GetRenderEffectsClassDesc(), GetRenderElementMgrClassDesc(),
            GetLayerClassDesc(0),         GetLayerClassDesc(1),
        };
        for (ClassDesc* cd : builtIns)
            AddIfPresent(addClass, cd);
        AddParticleViewClass(addClass);
    }
    void InitSceneShadowType(Scene* scene) override
    {
        if (scene)
            scene->InitShadowType();
    }
    void DestroySceneOsnapManager(Scene* scene) override
    {
        if (scene)
            scene->DestroyOsnapManager();
    }
    void RegisterObjectSnap(Scene* scene, Osnap* snap) override
    {
        if (scene && scene->osnapManager && snap)
            scene->osnapManager->RegisterSnap(snap);
    }
    BOOL EnumSceneNodes(SceneNodeCallback* callback, int skipRoot, int includeXRefRoots) override
    {
        if (!callback)
            return FALSE;
        // The adapter can live on the stack because it is needed only until the walk below
        // returns. Its answers pass through unchanged, as both callback kinds use 0, 1 and 2
        // alike.
        SceneNodeWalk walk(callback);
        // The leading :: is needed: inside the class the plain name finds only this method, which
        // hides the global walk that takes a scene.
        return ::EnumSceneNodes(GetScene(), &walk, skipRoot, includeXRefRoots) ? TRUE : FALSE;
    }
    BOOL EvaluateAndSaveScene(INode* root, const char* path, BOOL* badNode) override
    {
        return SceneEvaluateAndSave(root, path, badNode);
    }
    void RedrawViews(int time, int type) override { RedrawSceneViews(time, type); }
    void* CreateShapeViewTracker() override
    {
        auto* tracker = new SceneShapeViewTracker;
        SetShapeViewTracker(tracker);
        return tracker;
    }
    // The shape views are told and let go before the tracker goes.
    void DeleteShapeViewTracker(void* made) override
    {
        // The cast from void* checks nothing, so the pointer must be one that
        // CreateShapeViewTracker of this set answered.
        auto* tracker = static_cast<SceneShapeViewTracker*>(made);
        if (!tracker)
            return;
        // Only the tracker being deleted is taken out; if a later one has been set meanwhile, it
        // stays in place.
        if (GetShapeViewTracker() == tracker)
            SetShapeViewTracker(nullptr);
        tracker->DeleteMe();
    }
};

} // namespace

// The scene model's own set answers while no other is installed.
template <> SceneServices& ServiceSet<SceneServices>::Default()
{
    // Made on the first call and shared by all later ones.
    static SceneModelServices s_own;
    return s_own;
}

// This and the functions below fetch the set on each call, so installing another one takes effect
// from the next call.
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

// `flags` arrives at the set as skipRoot: any nonzero value leaves out the root, and it is not a
// mask of walk flags.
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
