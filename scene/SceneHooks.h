// The scene model's calls into parts of the node and scene that are not
// built yet, and its preference getters.  Every call goes to a replaceable
// hook set: the installed one when there is one, else a neutral set whose
// answers are the defaults (a preference's default value, false, null, or
// nothing done).  Tests install recording doubles.
//
// Each developer adds the hooks their code needs in a commented block of
// their own, with a neutral body here and a forwarding free function in
// SceneHooks.cpp.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

#include <windows.h>

class BaseNode;
class ClassDesc;
class LayerManagerInterface;
class Matrix3;
class Mtl;

class Box3;
class IPoint2;
class ViewExp;

class SceneModelHooks {
  public:
    virtual ~SceneModelHooks() = default;

    // ---- preferences ----
    // "BackcullOnCreate": new nodes take their backface-cull flag from it.
    virtual int GetBackcullOnCreatePref() { return 1; }

    // ---- bone data of a node (none until bones are built) ----
    virtual bool HasBoneData(BaseNode*) { return false; }
    virtual void UpdateBones(BaseNode*, TimeValue) {}
    virtual void ResetBoneStretch(BaseNode*) {}
    // The bone stretch type (0 = none), the bone's dirty mark and setting it.
    virtual int GetBoneStretchType(BaseNode*) { return 0; }
    virtual bool IsBoneDirty(BaseNode*) { return false; }
    virtual void MarkBoneDirty(BaseNode*) {}

    // ---- layers: without a manager a node's layer reference stays empty ----
    virtual LayerManagerInterface* GetLayerManager() { return nullptr; }

    // ---- macro recorder: one property change of a node ----
    virtual void RecordNodeProperty(BaseNode*, const char* /*name*/, const char* /*value*/) {}

    // ---- scripting: the node's published interface (none yet) ----
    virtual BaseInterface* GetNodeScriptInterface(BaseNode*) { return nullptr; }

    // ---- node transforms, materials and evaluation ----
    // "AutoSubMtlAssignment": a material dropped on a sub-object selection
    // becomes a sub-material of the node's multi-material.
    virtual int GetAutoSubMtlAssignmentPref() { return 1; }
    // Adds a material to the scene's material list.
    virtual void AddSceneMaterial(Mtl*) {}
    // Drops the tables of the node's trajectory cache unless it is locked.
    virtual void ResetTrajectoryCache(BaseNode*) {}
    // Bone records: whether the object transform must be rebuilt although
    // the node transform did not change, the stretch adjustment of the
    // object transform (whatever it does to the validity is discarded),
    // and clearing the mark once the object transform is rebuilt.
    virtual bool IsBoneObjectTMDirty(BaseNode*) { return false; }
    virtual void AdjustBoneObjectTM(BaseNode*, TimeValue, Matrix3&, Interval&) {}
    virtual void ClearBoneObjectTMDirty(BaseNode*) {}

    // ---- hierarchy and flag accessors ----
    // The global display-links switch (links drawn for every node).
    virtual BOOL GetDisplayLinksSwitch() { return FALSE; }
    // Raises the light-list-changed switch so the scene's light list is
    // rebuilt (a light left the scene).
    virtual void SetLightListChanged() {}
    // Shows or hides a node's trajectory from the display panel.
    virtual void SetNodeTrajectoryDisplay(BaseNode*, BOOL /*on*/) {}
    // True when an enabled display filter of the current scene hides the
    // node (false without a scene).
    virtual BOOL IsHiddenByDisplayFilters(SClass_ID superClass, Class_ID classId, BaseNode* node);

    // ---- redraw of the views ----
    // The application's batch mode: the views are not drawn at all.  The
    // program installs the real answer; scene/ cannot reach app/.
    virtual BOOL IsAppBatchMode() { return FALSE; }
    // Builds the viewports' light list for a time (no scene lights yet).
    virtual void BuildViewportLights(TimeValue) {}
    // The debug reduce-caches pass that follows every redraw pass; it
    // does something only while reducing caches is switched on.
    virtual void ReduceCachesPass() {}

    // ---- node display, hit tests and boxes: links, bones, trajectories ----
    // The boxes the bone and the links of a node add to its world box.
    virtual void AddBoneBox(BaseNode*, TimeValue, Box3&) {}
    virtual void AddLinkBox(BaseNode*, TimeValue, Box3&) {}
    // Hit tests of the links and of the bone; true on a hit.
    virtual BOOL LinkHitTest(BaseNode*, TimeValue, int /*type*/, int /*crossing*/, int /*flags*/, const IPoint2*,
                             ViewExp*)
    {
        return FALSE;
    }
    virtual BOOL BoneHitTest(BaseNode*, TimeValue, int /*type*/, int /*crossing*/, int /*flags*/, const IPoint2*,
                             ViewExp*)
    {
        return FALSE;
    }
    // Drawing of the links (and link-replacing display) and of the bone.
    virtual void DisplayNodeLinks(BaseNode*, TimeValue, ViewExp*, int /*flags*/) {}
    virtual void DisplayNodeBone(BaseNode*, TimeValue, ViewExp*, int /*flags*/) {}
    // The shown trajectory: brought up to date, its box and its drawing.
    virtual void AddTrajectoryBox(BaseNode*, TimeValue, Box3&) {}
    virtual void DrawNodeTrajectory(BaseNode*, TimeValue, ViewExp*, BOOL /*selected*/) {}
    // "GhostFrameNumbers": ghosts show their frame number.
    virtual int GetGhostFrameNumbersPref() { return 0; }

    // ---- the scene object ----
    // Unloads every xref scene of a root node (no xref scenes yet).
    virtual void RemoveAllXRefScenes(BaseNode*) {}
    // The two layer class descriptors handed to the built-in class
    // registration (index 0 and 1; null until layers exist).
    virtual ClassDesc* GetLayerClassDesc(int) { return nullptr; }
};

inline SceneModelHooks& GetSceneModelHooks()
{
    return ServiceSet<SceneModelHooks>::Get();
}

inline void InstallSceneModelHooks(SceneModelHooks* hooks)
{
    ServiceSet<SceneModelHooks>::Install(hooks);
}

int GetBackcullOnCreatePref();
bool HasBoneData(BaseNode* node);
void UpdateBones(BaseNode* node, TimeValue t);
void ResetBoneStretch(BaseNode* node);
int GetBoneStretchType(BaseNode* node);
bool IsBoneDirty(BaseNode* node);
void MarkBoneDirty(BaseNode* node);
LayerManagerInterface* GetLayerManager();
void RecordNodeProperty(BaseNode* node, const char* name, const char* value);
BaseInterface* GetNodeScriptInterface(BaseNode* node);

// ---- node transforms, materials and evaluation ----
int GetAutoSubMtlAssignmentPref();
void AddSceneMaterial(Mtl* mtl);
void ResetTrajectoryCache(BaseNode* node);
bool IsBoneObjectTMDirty(BaseNode* node);
void AdjustBoneObjectTM(BaseNode* node, TimeValue t, Matrix3& tm, Interval& valid);
void ClearBoneObjectTMDirty(BaseNode* node);
BOOL GetDisplayLinksSwitch();
void SetLightListChanged();
void SetNodeTrajectoryDisplay(BaseNode* node, BOOL on);
BOOL IsHiddenByDisplayFilters(SClass_ID superClass, Class_ID classId, BaseNode* node);

// ---- redraw of the views ----
BOOL IsAppBatchMode();
void BuildViewportLights(TimeValue t);
void ReduceCachesPass();

// ---- node display, hit tests and boxes: links, bones, trajectories ----
void AddBoneBox(BaseNode* node, TimeValue t, Box3& box);
void AddLinkBox(BaseNode* node, TimeValue t, Box3& box);
BOOL LinkHitTest(BaseNode* node, TimeValue t, int type, int crossing, int flags, const IPoint2* p, ViewExp* vpt);
BOOL BoneHitTest(BaseNode* node, TimeValue t, int type, int crossing, int flags, const IPoint2* p, ViewExp* vpt);
void DisplayNodeLinks(BaseNode* node, TimeValue t, ViewExp* vpt, int flags);
void DisplayNodeBone(BaseNode* node, TimeValue t, ViewExp* vpt, int flags);
void AddTrajectoryBox(BaseNode* node, TimeValue t, Box3& box);
void DrawNodeTrajectory(BaseNode* node, TimeValue t, ViewExp* vpt, BOOL selected);
int GetGhostFrameNumbersPref();

// ---- the scene object ----
void RemoveAllXRefScenes(BaseNode* root);
ClassDesc* GetLayerClassDesc(int which);
