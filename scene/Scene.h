// The scene object: the root node and the scene-wide objects, held by
// reference so that saving the scene walks to all of them, plus the
// scene-wide flags, the node handle counter and the tables of display
// filters and display callbacks.  One scene is embedded in the application
// object; the scene model reaches it through GetScene.
//
// A Scene made by its constructor is an empty record (tests use it so);
// Construct() builds the root node and the scene-wide objects.
#pragma once

#include <scene/LightRefs.h>

#include <orvane/NodeDisplay.h>
#include <orvane/Reference.h>

#include <baskel/Tab.h>

#include <windows.h>

#include <vector>

class BaseNode;
class ClassDisplayFilter;
class INode;
class ITrackViewNode;
class OsnapManager;
class SceneDisplayCallback;
class SceneRedrawHandler;
class ShadowType;
class SoundObj;

const Class_ID sceneClassID(0x2222, 0);
constexpr SClass_ID SCENE_SUPER_CLASS_ID = 0x100;

// The scene's references, by index.
enum SceneRef {
    SCENE_REF_MTL_EDITOR = 0,
    SCENE_REF_SCENE_MATERIALS = 1,
    SCENE_REF_SOUND = 2,
    SCENE_REF_ROOT = 3,
    SCENE_REF_RENDER_ENVIRONMENT = 4,
    SCENE_REF_NAMED_SEL_SETS = 5,
    SCENE_REF_PARTICLE_VIEW = 6,
    SCENE_REF_GRID_MANAGER = 7,
    SCENE_REF_RENDER_EFFECTS = 8,
    SCENE_REF_SHADOW_TYPE = 9,
    SCENE_REF_LAYER_MANAGER = 10,
    SCENE_NUM_REFS = 11,
};
// Saving for the previous format leaves out the shadow type and layers.
constexpr int kSceneRefsPreviousVersion = 9;
constexpr int kSceneNumSubs = 10;

// Scene file chunks of the scene object.
constexpr USHORT SCENE_DISPLAY_WORD_CHUNK = 0x8500;
constexpr USHORT SCENE_TICKS_CHUNK = 0x8510;
constexpr USHORT SCENE_UNITS_CHUNK = 0x8520;
constexpr USHORT SCENE_PARTICLE_VERSION_CHUNK = 0x8530;
constexpr USHORT SCENE_NODE_HANDLE_CHUNK = 0x9000;
constexpr USHORT SCENE_CLASS_FILTER_CHUNK = 0x9500;
constexpr USHORT SCENE_RENDER_TYPE_CHUNK = 0x9600;
constexpr int kSceneParticleViewVersion = 2;
constexpr int kSceneSavedTicksPerSecond = 4800;
constexpr int kSceneDefaultFileTicks = 1200;

class Scene : public ReferenceTarget, public NodeDisplayControl {
  public:
    Scene() = default;
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // ---- identity (the one scene is embedded, never deleted) ----
    Class_ID ClassID() override { return sceneClassID; }
    SClass_ID SuperClassID() override { return SCENE_SUPER_CLASS_ID; }
    void GetClassName(CStr& name) override;
    void DeleteThis() override {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    // ---- references and sub-animatables ----
    int NumRefs() override;
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    int NumSubs() override { return kSceneNumSubs; }
    Animatable* SubAnim(int i) override;
    CStr SubAnimName(int i) override;
    int SubNumToRefNum(int subNum) override;

    // ---- scene file ----
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;

    // ---- render passes ----
    int RenderBegin(TimeValue t, ULONG flags) override;
    int RenderEnd(TimeValue t) override;

    // ---- construction and teardown ----
    // Builds the snap manager, the root node and the scene-wide objects
    // and the built-in class display filters.
    void Construct();
    // After plug-ins are loaded: completes the particle view track node and
    // makes the default shadow type.
    void InitShadowType();
    // Drops the scene-wide objects, the root node and the filter tables.
    void Destroy();
    void DestroyOsnapManager();

    // ---- reset ----
    // Deletes every node below the root; new nodes take handles from 1.
    void DeleteAllSceneNodes();
    // Drops and deletes the root node (only when the main window goes).
    void DeleteRootNode();
    void ResetParticleViewWrangler();
    void SetSceneSoundObject(SoundObj* sound);
    void SetSceneShadowType(ShadowType* shadowType);

    // ---- accessors ----
    ReferenceTarget* SceneGetNamedSelSetList() { return refs[SCENE_REF_NAMED_SEL_SETS]; }
    void SetHideByCategoryFlags(int bits) { hideByCategory = bits; }
    void SetSceneDisplayFlags(int bits, BOOL on);
    // Answers the next node handle and advances the counter.
    int TakeNextCount() { return nextNodeHandle++; }
    BaseNode* GetRootNode();
    int GetHideByCategoryFlags() const { return hideByCategory; }
    ITrackViewNode* GetParticleViewTrackNode();

    // ---- node display callbacks ----
    void RegisterNodeDisplayCallback(NodeDisplayCallback* cb) override;
    void UnRegisterNodeDisplayCallback(NodeDisplayCallback* cb) override;
    bool SetNodeDisplayCallback(NodeDisplayCallback* cb) override;
    NodeDisplayCallback* GetNodeDisplayCallback() override { return currentNodeCallback; }
    void InvalidateNodeDisplay() override;

    // ---- fields ----
    // While set, a complete redraw shows the wait cursor.
    int waitCursorOnRedraw = 1;
    // Views redraw, the tree evaluates and hit tests run only while this is
    // set; initialisation and loading lower it.
    int sceneActive = 1;
    int particleViewVersion = 0;
    ReferenceTarget* refs[SCENE_NUM_REFS] = {};
    // Reference 3 as a node (kept in step with it; tests may set it alone).
    INode* rootNode = nullptr;
    OsnapManager* osnapManager = nullptr;
    BYTE redrawFlags = 0;
    int hideByCategory = 0;
    int displayWord = 2;
    int fileTicksPerSecond = kSceneSavedTicksPerSecond;
    int fileUnitType = -1;
    float fileUnitScale = 1.0f;
    int nextNodeHandle = 1;
    BYTE pvResetPending = 0;
    std::vector<DisplayFilterCallback*> displayFilters;
    std::vector<ClassDisplayFilter*> classDisplayFilters;
    NodeDisplayCallback* currentNodeCallback = nullptr;
    std::vector<NodeDisplayCallback*> nodeCallbacks;
    // The lights the shaded viewports draw with.
    LightRefs lightRefs;

    // ---- redraw ----
    // The command mode's redraw handler, and the one the last complete
    // redraw split the scene for (a differing pair forces a complete redraw).
    SceneRedrawHandler* redrawHandler = nullptr;
    SceneRedrawHandler* lastRedrawHandler = nullptr;
    // Display callbacks run before and after the node tree.
    Tab<SceneDisplayCallback*> preSceneCallbacks;
    Tab<SceneDisplayCallback*> postSceneCallbacks;

  private:
    void ClearClassDisplayFilters();
    void AddBuiltInClassDisplayFilters();
};

// The scene's class descriptor: not public; its create answers the current
// scene (never a new one).
ClassDesc* GetSceneClassDesc();

// The scene the program works on; null before the application made it.
Scene* GetScene();
// Makes `scene` the one GetScene answers (the application's, or a test's).
void SetCurrentScene(Scene* scene);

// The particle-view library, loaded by file name ("Flockr.dll"); tests
// point it at another name (null restores the default).
void SetParticleViewLibraryName(const char* name);
const char* GetParticleViewLibraryName();
