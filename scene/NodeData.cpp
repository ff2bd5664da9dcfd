#include "BaseNode.h"

BaseNode::BaseNode()
{
}

BaseNode::BaseNode(const char* name)
{
    (void)name;
}

BaseNode::~BaseNode()
{
}

void BaseNode::InitBaseNode()
{
}

BaseInterface* BaseNode::GetInterface(Interface_ID id)
{
    (void)id;
    return nullptr;
}

void BaseNode::GetClassName(CStr& name)
{
    (void)name;
}

Class_ID BaseNode::ClassID()
{
    return Class_ID(1, 0);
}

void BaseNode::DeleteThis()
{
}

Animatable* BaseNode::SubAnim(int i)
{
    (void)i;
    return nullptr;
}

CStr BaseNode::SubAnimName(int i)
{
    (void)i;
    return CStr();
}

BOOL BaseNode::AssignController(Animatable* control, int subAnim)
{
    (void)control;
    (void)subAnim;
    return 0;
}

BOOL BaseNode::CanAssignController(int subAnim)
{
    (void)subAnim;
    return 0;
}

BOOL BaseNode::CanDeleteSubAnim(int subAnim)
{
    (void)subAnim;
    return 0;
}

void BaseNode::DeleteSubAnim(int subAnim)
{
    (void)subAnim;
}

int BaseNode::SubNumToRefNum(int subNum)
{
    (void)subNum;
    return 0;
}

const char* BaseNode::NodeName()
{
    return "";
}

RefTargetHandle BaseNode::GetReference(int i)
{
    (void)i;
    return 0;
}

void BaseNode::SetReference(int i, RefTargetHandle target)
{
    (void)i;
    (void)target;
}

const char* BaseNode::GetNodeName()
{
    return "";
}

void BaseNode::SetNodeNameRaw(const char* name)
{
    (void)name;
}

void BaseNode::SetNodeName(const char* name)
{
    (void)name;
}

