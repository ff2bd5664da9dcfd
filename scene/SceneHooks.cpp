#include <scene/SceneHooks.h>

// ---- bones ----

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

void AddBoneBox(BaseNode* node, TimeValue t, Box3& box)
{
    GetSceneModelHooks().AddBoneBox(node, t, box);
}

BOOL BoneHitTest(BaseNode* node, TimeValue t, int type, int crossing, int flags, const IPoint2* p, ViewExp* vpt)
{
    return GetSceneModelHooks().BoneHitTest(node, t, type, crossing, flags, p, vpt);
}

void DisplayNodeBone(BaseNode* node, TimeValue t, ViewExp* vpt, int flags)
{
    GetSceneModelHooks().DisplayNodeBone(node, t, vpt, flags);
}

// ---- layers ----

// ---- node scripting ----

void RecordNodeProperty(BaseNode* node, const char* name, const char* value)
{
    GetSceneModelHooks().RecordNodeProperty(node, name, value);
}

BaseInterface* GetNodeScriptInterface(BaseNode* node)
{
    return GetSceneModelHooks().GetNodeScriptInterface(node);
}

// ---- scene materials ----

void AddSceneMaterial(Mtl* mtl)
{
    GetSceneModelHooks().AddSceneMaterial(mtl);
}

// ---- trajectories ----

void ResetTrajectoryCache(BaseNode* node)
{
    GetSceneModelHooks().ResetTrajectoryCache(node);
}

void SetNodeTrajectoryDisplay(BaseNode* node, BOOL on)
{
    GetSceneModelHooks().SetNodeTrajectoryDisplay(node, on);
}

void AddTrajectoryBox(BaseNode* node, TimeValue t, Box3& box)
{
    GetSceneModelHooks().AddTrajectoryBox(node, t, box);
}

void DrawNodeTrajectory(BaseNode* node, TimeValue t, ViewExp* vpt, BOOL selected)
{
    GetSceneModelHooks().DrawNodeTrajectory(node, t, vpt, selected);
}

BOOL GetShowKeyTimes()
{
    return GetSceneModelHooks().GetShowKeyTimes();
}

void SetShowKeyTimes(BOOL on)
{
    GetSceneModelHooks().SetShowKeyTimes(on);
}

// ---- pipeline debug dialogs ----

void ShowDebugPipelineDialog()
{
    GetSceneModelHooks().ShowDebugPipelineDialog();
}

void ShowPipelineTimerDialog()
{
    GetSceneModelHooks().ShowPipelineTimerDialog();
}

void SetSelectionDisplayFlag(int on)
{
    GetSceneModelHooks().SetSelectionDisplayFlag(on);
}

// ---- main window ----

void RegisterSnapDisplayCallback()
{
    GetSceneModelHooks().RegisterSnapDisplayCallback();
}
