#include "SceneHooks.h"

namespace {

SceneModelHooks s_neutral;
SceneModelHooks* s_installed = nullptr;

} // namespace

SceneModelHooks& GetSceneModelHooks()
{
    return s_installed ? *s_installed : s_neutral;
}

void InstallSceneModelHooks(SceneModelHooks* hooks)
{
    s_installed = hooks;
}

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
