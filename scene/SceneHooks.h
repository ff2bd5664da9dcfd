// The scene model's calls into its own parts that are not built yet.  Every
// call goes to a replaceable hook set: the installed one when there is one,
// else the neutral set below, whose answers are the defaults (false, null,
// or nothing done) and which says once on the debug output that it stood
// in.  Tests install recording doubles.
//
// One block per feature still to come, headed by a line naming it; the
// block goes when its feature lands in the scene model.  What another part
// of the program owns belongs in that part's service set (services/), not
// here.
#pragma once

#include <services/ServiceSet.h>

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

#include <windows.h>

class BaseNode;
class Box3;
class Mtl;
class ViewExp;

class SceneModelHooks {
  public:
    static constexpr const char* kServiceSetName = "scene model hooks";

    virtual ~SceneModelHooks() = default;

    // ---- node scripting: the node's published properties ----
    // The macro record of one property change of a node.
    virtual void RecordNodeProperty(BaseNode*, const char* /*name*/, const char* /*value*/) { NEUTRAL_ANSWER(); }
    // The node's published interface.
    virtual BaseInterface* GetNodeScriptInterface(BaseNode*)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- scene materials: the scene's list of the materials in use ----
    virtual void AddSceneMaterial(Mtl*) { NEUTRAL_ANSWER(); }

    // ---- trajectories: a node's shown path over time ----
    // Drops the tables of the node's trajectory cache unless it is locked.
    virtual void ResetTrajectoryCache(BaseNode*) { NEUTRAL_ANSWER(); }
    // Shows or hides a node's trajectory from the display panel.
    virtual void SetNodeTrajectoryDisplay(BaseNode*, BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // The shown trajectory: brought up to date, its box and its drawing.
    virtual void AddTrajectoryBox(BaseNode*, TimeValue, Box3&) { NEUTRAL_ANSWER(); }
    virtual void DrawNodeTrajectory(BaseNode*, TimeValue, ViewExp*, BOOL /*selected*/) { NEUTRAL_ANSWER(); }
    // The "show key times" switch of the trajectory display.
    virtual BOOL GetShowKeyTimes()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetShowKeyTimes(BOOL /*on*/) { NEUTRAL_ANSWER(); }

    // ---- pipeline debug dialogs: what the debug menu opens ----
    virtual void ShowDebugPipelineDialog() { NEUTRAL_ANSWER(); }
    virtual void ShowPipelineTimerDialog() { NEUTRAL_ANSWER(); }
    // Shows (1) or hides (0) the bones of the selected nodes.
    virtual void SetSelectionDisplayFlag(int) { NEUTRAL_ANSWER(); }

    // ---- main window ----
    // The snap hit display callback, registered once at start-up.
    virtual void RegisterSnapDisplayCallback() { NEUTRAL_ANSWER(); }
};

inline SceneModelHooks& GetSceneModelHooks()
{
    return ServiceSet<SceneModelHooks>::Get();
}

inline void InstallSceneModelHooks(SceneModelHooks* hooks)
{
    ServiceSet<SceneModelHooks>::Install(hooks);
}

// ---- node scripting ----
void RecordNodeProperty(BaseNode* node, const char* name, const char* value);
BaseInterface* GetNodeScriptInterface(BaseNode* node);

// ---- scene materials ----
void AddSceneMaterial(Mtl* mtl);

// ---- trajectories ----
void ResetTrajectoryCache(BaseNode* node);
void SetNodeTrajectoryDisplay(BaseNode* node, BOOL on);
void AddTrajectoryBox(BaseNode* node, TimeValue t, Box3& box);
void DrawNodeTrajectory(BaseNode* node, TimeValue t, ViewExp* vpt, BOOL selected);
BOOL GetShowKeyTimes();
void SetShowKeyTimes(BOOL on);

// ---- pipeline debug dialogs ----
void ShowDebugPipelineDialog();
void ShowPipelineTimerDialog();
void SetSelectionDisplayFlag(int on);

// ---- main window ----
void RegisterSnapDisplayCallback();
