#include <scene/SceneHooks.h>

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
