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
class IPoint2;
class Matrix3;
class Mtl;
class ViewExp;

class SceneModelHooks {
  public:
    static constexpr const char* kServiceSetName = "scene model hooks";

    virtual ~SceneModelHooks() = default;

    // ---- bones: the bone data of a node ----
    virtual bool HasBoneData(BaseNode*)
    {
        NEUTRAL_ANSWER();
        return false;
    }
    virtual void UpdateBones(BaseNode*, TimeValue) { NEUTRAL_ANSWER(); }
    virtual void ResetBoneStretch(BaseNode*) { NEUTRAL_ANSWER(); }
    // The bone stretch type (0 = none), the bone's dirty mark and setting it.
    virtual int GetBoneStretchType(BaseNode*)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual bool IsBoneDirty(BaseNode*)
    {
        NEUTRAL_ANSWER();
        return false;
    }
    virtual void MarkBoneDirty(BaseNode*) { NEUTRAL_ANSWER(); }
    // Whether the object transform must be rebuilt although the node
    // transform did not change, the stretch adjustment of the object
    // transform (whatever it does to the validity is discarded), and
    // clearing the mark once the object transform is rebuilt.
    virtual bool IsBoneObjectTMDirty(BaseNode*)
    {
        NEUTRAL_ANSWER();
        return false;
    }
    virtual void AdjustBoneObjectTM(BaseNode*, TimeValue, Matrix3&, Interval&) { NEUTRAL_ANSWER(); }
    virtual void ClearBoneObjectTMDirty(BaseNode*) { NEUTRAL_ANSWER(); }
    // The box the bone adds to the node's world box, its hit test (true on
    // a hit) and its drawing.
    virtual void AddBoneBox(BaseNode*, TimeValue, Box3&) { NEUTRAL_ANSWER(); }
    virtual BOOL BoneHitTest(BaseNode*, TimeValue, int /*type*/, int /*crossing*/, int /*flags*/, const IPoint2*,
                             ViewExp*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void DisplayNodeBone(BaseNode*, TimeValue, ViewExp*, int /*flags*/) { NEUTRAL_ANSWER(); }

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

// ---- bones ----
bool HasBoneData(BaseNode* node);
void UpdateBones(BaseNode* node, TimeValue t);
void ResetBoneStretch(BaseNode* node);
int GetBoneStretchType(BaseNode* node);
bool IsBoneDirty(BaseNode* node);
void MarkBoneDirty(BaseNode* node);
bool IsBoneObjectTMDirty(BaseNode* node);
void AdjustBoneObjectTM(BaseNode* node, TimeValue t, Matrix3& tm, Interval& valid);
void ClearBoneObjectTMDirty(BaseNode* node);
void AddBoneBox(BaseNode* node, TimeValue t, Box3& box);
BOOL BoneHitTest(BaseNode* node, TimeValue t, int type, int crossing, int flags, const IPoint2* p, ViewExp* vpt);
void DisplayNodeBone(BaseNode* node, TimeValue t, ViewExp* vpt, int flags);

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
