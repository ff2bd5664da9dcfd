#include <scene/SceneHooks.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <scene/SceneWalks.h>

int GetBackcullOnCreatePref()
{
    return GetSceneModelHooks().GetBackcullOnCreatePref();
}

bool HasBoneData(BaseNode* node)
{
    return GetSceneModelHooks().HasBoneData(node);
}

void UpdateBones(BaseNode* node, TimeValue t)
{
    GetSceneModelHooks().UpdateBones(node, t);
}

void ResetBoneStretch(BaseNode* node)
{
    GetSceneModelHooks().ResetBoneStretch(node);
}

int GetBoneStretchType(BaseNode* node)
{
    return GetSceneModelHooks().GetBoneStretchType(node);
}

bool IsBoneDirty(BaseNode* node)
{
    return GetSceneModelHooks().IsBoneDirty(node);
}

void MarkBoneDirty(BaseNode* node)
{
    GetSceneModelHooks().MarkBoneDirty(node);
}

LayerManagerInterface* GetLayerManager()
{
    return GetSceneModelHooks().GetLayerManager();
}

void RecordNodeProperty(BaseNode* node, const char* name, const char* value)
{
    GetSceneModelHooks().RecordNodeProperty(node, name, value);
}

BaseInterface* GetNodeScriptInterface(BaseNode* node)
{
    return GetSceneModelHooks().GetNodeScriptInterface(node);
}

// ---- node transforms, materials and evaluation ----

int GetAutoSubMtlAssignmentPref()
{
    return GetSceneModelHooks().GetAutoSubMtlAssignmentPref();
}

void AddSceneMaterial(Mtl* mtl)
{
    GetSceneModelHooks().AddSceneMaterial(mtl);
}

void ResetTrajectoryCache(BaseNode* node)
{
    GetSceneModelHooks().ResetTrajectoryCache(node);
}

bool IsBoneObjectTMDirty(BaseNode* node)
{
    return GetSceneModelHooks().IsBoneObjectTMDirty(node);
}

void AdjustBoneObjectTM(BaseNode* node, TimeValue t, Matrix3& tm, Interval& valid)
{
    GetSceneModelHooks().AdjustBoneObjectTM(node, t, tm, valid);
}

void ClearBoneObjectTMDirty(BaseNode* node)
{
    GetSceneModelHooks().ClearBoneObjectTMDirty(node);
}

// ---- hierarchy and flag accessors ----

BOOL GetDisplayLinksSwitch()
{
    return GetSceneModelHooks().GetDisplayLinksSwitch();
}

void SetLightListChanged()
{
    GetSceneModelHooks().SetLightListChanged();
}

void SetNodeTrajectoryDisplay(BaseNode* node, BOOL on)
{
    GetSceneModelHooks().SetNodeTrajectoryDisplay(node, on);
}

BOOL IsHiddenByDisplayFilters(SClass_ID superClass, Class_ID classId, BaseNode* node)
{
    return GetSceneModelHooks().IsHiddenByDisplayFilters(superClass, classId, node);
}

// ---- redraw of the views ----

BOOL IsAppBatchMode()
{
    return GetSceneModelHooks().IsAppBatchMode();
}

void BuildViewportLights(TimeValue t)
{
    GetSceneModelHooks().BuildViewportLights(t);
}

void ReduceCachesPass()
{
    GetSceneModelHooks().ReduceCachesPass();
}

// ---- node display, hit tests and boxes: links, bones, trajectories ----
void AddBoneBox(BaseNode* node, TimeValue t, Box3& box)
{
    GetSceneModelHooks().AddBoneBox(node, t, box);
}

void AddLinkBox(BaseNode* node, TimeValue t, Box3& box)
{
    GetSceneModelHooks().AddLinkBox(node, t, box);
}

BOOL LinkHitTest(BaseNode* node, TimeValue t, int type, int crossing, int flags, const IPoint2* p, ViewExp* vpt)
{
    return GetSceneModelHooks().LinkHitTest(node, t, type, crossing, flags, p, vpt);
}

BOOL BoneHitTest(BaseNode* node, TimeValue t, int type, int crossing, int flags, const IPoint2* p, ViewExp* vpt)
{
    return GetSceneModelHooks().BoneHitTest(node, t, type, crossing, flags, p, vpt);
}

void DisplayNodeLinks(BaseNode* node, TimeValue t, ViewExp* vpt, int flags)
{
    GetSceneModelHooks().DisplayNodeLinks(node, t, vpt, flags);
}

void DisplayNodeBone(BaseNode* node, TimeValue t, ViewExp* vpt, int flags)
{
    GetSceneModelHooks().DisplayNodeBone(node, t, vpt, flags);
}

void AddTrajectoryBox(BaseNode* node, TimeValue t, Box3& box)
{
    GetSceneModelHooks().AddTrajectoryBox(node, t, box);
}

void DrawNodeTrajectory(BaseNode* node, TimeValue t, ViewExp* vpt, BOOL selected)
{
    GetSceneModelHooks().DrawNodeTrajectory(node, t, vpt, selected);
}

int GetGhostFrameNumbersPref()
{
    return GetSceneModelHooks().GetGhostFrameNumbersPref();
}

// ---- the scene object ----

void RemoveAllXRefScenes(BaseNode* root)
{
    GetSceneModelHooks().RemoveAllXRefScenes(root);
}

ClassDesc* GetLayerClassDesc(int which)
{
    return GetSceneModelHooks().GetLayerClassDesc(which);
}

// ---- the scene's display filters ----

BOOL SceneModelHooks::IsHiddenByDisplayFilters(SClass_ID superClass, Class_ID classId, BaseNode* node)
{
    return SceneFiltersHide(GetScene(), superClass, classId, node);
}
