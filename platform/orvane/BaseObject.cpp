#include <orvane/BaseObject.h>

void BaseObject::BeginEditParams(Interface*, ULONG, Animatable*) {}

void BaseObject::EndEditParams(Interface*, ULONG, Animatable*) {}

CStr BaseObject::GetObjectName()
{
    CStr name;
    GetClassName(name);
    return name;
}

int BaseObject::NumSubObjTypes()
{
    return 0;
}

SubObjType* BaseObject::GetSubObjType(int)
{
    return nullptr;
}

void BaseObject::ActivateSubobjSel(int, TransformModeRecord&) {}

void BaseObject::ClearSelection(int) {}

void BaseObject::SelectAll(int) {}

void BaseObject::InvertSelection(int) {}

void BaseObject::GetSubObjectCenters(SubObjectAxisCallback*, TimeValue, INode*, ModContext*) {}

void BaseObject::GetSubObjectTMs(SubObjectAxisCallback*, TimeValue, INode*, ModContext*) {}

void BaseObject::Move(TimeValue, Matrix3&, Matrix3&, Point3&, BOOL) {}

void BaseObject::Rotate(TimeValue, Matrix3&, Matrix3&, Quat&, BOOL) {}

void BaseObject::Scale(TimeValue, Matrix3&, Matrix3&, Point3&, BOOL) {}

void BaseObject::TransformStart(TimeValue) {}

void BaseObject::TransformHoldingStart(TimeValue) {}

void BaseObject::TransformHoldingFinish(TimeValue) {}

void BaseObject::TransformFinish(TimeValue) {}

void BaseObject::TransformCancel(TimeValue) {}

BOOL BaseObject::SupportsNamedSubSels()
{
    return FALSE;
}

void BaseObject::ActivateSubSelSet(const char*) {}

void BaseObject::NewSetFromCurSel(const char*) {}

void BaseObject::RemoveSubSelSet(const char*) {}

void BaseObject::SetupNamedSelDropDown() {}

int BaseObject::NumNamedSelSets()
{
    return 0;
}

CStr BaseObject::GetNamedSelSetName(int)
{
    return CStr();
}

void BaseObject::SetNamedSelSetName(int, const char*) {}

void BaseObject::NewSetByOperator(const char*, const int*, int, int) {}

BOOL BaseObject::DependsOnTopology()
{
    return FALSE;
}

BOOL BaseObject::CopesWithTopologyChange(CStr&)
{
    return TRUE;
}

void BaseObject::ShowEndResultChanged(BOOL) {}

int BaseObject::NumPipeBranches(BOOL)
{
    return 0;
}

Object* BaseObject::GetPipeBranch(int, BOOL)
{
    return nullptr;
}

INode* BaseObject::GetBranchINode(TimeValue, INode* node, int, BOOL)
{
    return node;
}

void BaseObject::NotifyPreCollapse(INode*, DerivedObject*, int) {}

void BaseObject::NotifyPostCollapse(INode*, Object*, DerivedObject*, int) {}
