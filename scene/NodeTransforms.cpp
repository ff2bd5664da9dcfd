#include "BaseNode.h"

Matrix3 BaseNode::GetNodeTMCached(TimeValue t)
{
    (void)t;
    return Matrix3();
}

Matrix3 BaseNode::GetNodeTMCachedValid(TimeValue t, Interval* valid)
{
    (void)t;
    (void)valid;
    return Matrix3();
}

Matrix3 BaseNode::GetNodeTransform(TimeValue t, Interval* valid)
{
    (void)t;
    (void)valid;
    return Matrix3();
}

void BaseNode::SetNodeTransform(TimeValue t, const Matrix3& tm)
{
    (void)t;
    (void)tm;
}

Matrix3 BaseNode::GetObjTransformAfterSpaceWarps(TimeValue t, Interval* valid)
{
    (void)t;
    (void)valid;
    return Matrix3();
}

Matrix3 BaseNode::GetObjTransformBeforeSpaceWarps(TimeValue t, Interval* valid)
{
    (void)t;
    (void)valid;
    return Matrix3();
}

Matrix3 BaseNode::GetObjectTransform(TimeValue t, Interval* valid)
{
    (void)t;
    (void)valid;
    return Matrix3();
}

Matrix3 BaseNode::GetParentTransform(TimeValue t)
{
    (void)t;
    return Matrix3();
}

const ObjectState& BaseNode::EvalWorldStateAt(TimeValue t, BOOL evalHidden)
{
    (void)t;
    (void)evalHidden;
    return m_worldState;
}

void BaseNode::SetWorldTransform(TimeValue t, const Matrix3& tm)
{
    (void)t;
    (void)tm;
}

void BaseNode::SetLocalTransform(TimeValue t, const Matrix3& tm)
{
    (void)t;
    (void)tm;
}

BOOL BaseNode::NeedsUpdateOver(TimeValue t, Interval interval)
{
    (void)t;
    (void)interval;
    return 0;
}

void BaseNode::DamageIfDrawn()
{
}

void BaseNode::InvalidateDisplayState()
{
}

void BaseNode::InvalidateWorldState()
{
}

void BaseNode::InvalidateNodeTM()
{
}

Interval BaseNode::GetMaterialValidity(TimeValue t)
{
    (void)t;
    return FOREVER;
}

Interval BaseNode::GetVisibilityValidity(TimeValue t)
{
    (void)t;
    return FOREVER;
}

Object* BaseNode::GetObjectBelowSpaceWarps()
{
    return nullptr;
}

Object* BaseNode::GetWSMDerivedObject()
{
    return nullptr;
}

Object* BaseNode::GetOrCreateWSMDerivedObject()
{
    return nullptr;
}

void BaseNode::SetNodeObjectRef(Object* obj)
{
    (void)obj;
}

int BaseNode::NodeAddModifier(Modifier* mod, ModContext* mc, BOOL single, BOOL transfer, Tab<Object*>* list)
{
    (void)mod;
    (void)mc;
    (void)single;
    (void)transfer;
    (void)list;
    return 0;
}

void BaseNode::NodeAddSpaceWarpModifier(Modifier* mod)
{
    (void)mod;
}

void BaseNode::SetNodeMaterial(Mtl* mtl)
{
    (void)mtl;
}

BOOL BaseNode::IsInScene()
{
    return 0;
}

void BaseNode::SetNodeTMController(Control* control)
{
    (void)control;
}

BOOL BaseNode::SetTMControllerRaw(Control* control)
{
    (void)control;
    return 0;
}

void BaseNode::SetVisibilityController(Control* control)
{
    (void)control;
}

void BaseNode::SetFloatTrackController(Control* control)
{
    (void)control;
}

void BaseNode::SetOnOffController(Control* control)
{
    (void)control;
}

float BaseNode::GetOwnVisibility(TimeValue t)
{
    (void)t;
    return 1.0f;
}

float BaseNode::GetOwnVisibilityValid(TimeValue t, Interval* valid)
{
    (void)t;
    (void)valid;
    return 1.0f;
}

float BaseNode::GetInheritedVisibility(TimeValue t)
{
    (void)t;
    return 1.0f;
}

float BaseNode::GetInheritedVisibilityValid(TimeValue t, Interval* valid)
{
    (void)t;
    (void)valid;
    return 1.0f;
}

float BaseNode::GetViewVisibility(TimeValue t)
{
    (void)t;
    return 1.0f;
}

float BaseNode::GetViewVisibilityIn(TimeValue t, ViewExp* view, Interval* valid)
{
    (void)t;
    (void)view;
    (void)valid;
    return 1.0f;
}

void BaseNode::SetVisibilityValue(TimeValue t, float value)
{
    (void)t;
    (void)value;
}

float BaseNode::GetFloatTrackValue(TimeValue t)
{
    (void)t;
    return 1.0f;
}

void BaseNode::SetFloatTrackValue(TimeValue t, float value)
{
    (void)t;
    (void)value;
}

BOOL BaseNode::GetOnOff(TimeValue t)
{
    (void)t;
    return 0;
}

void BaseNode::SetOnOff(TimeValue t, BOOL on)
{
    (void)t;
    (void)on;
}

BOOL BaseNode::IsAnimated()
{
    return 0;
}

Interval BaseNode::GetTimeRange(DWORD flags)
{
    (void)flags;
    return FOREVER;
}

void BaseNode::MapKeys(TimeMap* map, DWORD flags)
{
    (void)map;
    (void)flags;
}

void BaseNode::SetNodeForegroundAt(TimeValue t, BOOL alsoKeys)
{
    (void)t;
    (void)alsoKeys;
}

void BaseNode::NotifyNodeDeleted()
{
}

void BaseNode::SetNodeNotifyFlag()
{
}

void BaseNode::MarkHierarchyNotify()
{
}

namespace {
BOOL s_transformInProgress = FALSE;
}

void SetTransformInProgress()
{
    s_transformInProgress = TRUE;
}

void ClearTransformInProgress()
{
    s_transformInProgress = FALSE;
}

BOOL IsTransformInProgress()
{
    return s_transformInProgress;
}
