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

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

#include <windows.h>

class BaseNode;
class LayerManagerInterface;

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

    // ---- hierarchy and flag accessors ----
    // The global display-links switch (links drawn for every node).
    virtual BOOL GetDisplayLinksSwitch() { return FALSE; }
    // Raises the light-list-changed switch so the scene's light list is
    // rebuilt (a light left the scene).
    virtual void SetLightListChanged() {}
    // Shows or hides a node's trajectory from the display panel.
    virtual void SetNodeTrajectoryDisplay(BaseNode*, BOOL /*on*/) {}
    // True when an enabled class display filter hides the node; no table
    // yet means nothing is filtered.
    virtual BOOL IsHiddenByDisplayFilters(SClass_ID, Class_ID, BaseNode*) { return FALSE; }

    // ---- redraw of the views ----
    // The application's batch mode: the views are not drawn at all.  The
    // program installs the real answer; scene/ cannot reach app/.
    virtual BOOL IsAppBatchMode() { return FALSE; }
    // Builds the viewports' light list for a time (no scene lights yet).
    virtual void BuildViewportLights(TimeValue) {}
    // The debug reduce-caches pass that follows every redraw pass; it
    // does something only while reducing caches is switched on.
    virtual void ReduceCachesPass() {}
};

// The installed set, or the neutral one.
SceneModelHooks& GetSceneModelHooks();
// Installs a set (not owned); null restores the neutral set.
void InstallSceneModelHooks(SceneModelHooks* hooks);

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
BOOL GetDisplayLinksSwitch();
void SetLightListChanged();
void SetNodeTrajectoryDisplay(BaseNode* node, BOOL on);
BOOL IsHiddenByDisplayFilters(SClass_ID superClass, Class_ID classId, BaseNode* node);

// ---- redraw of the views ----
BOOL IsAppBatchMode();
void BuildViewportLights(TimeValue t);
void ReduceCachesPass();
