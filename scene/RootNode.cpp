#include "RootNode.h"

RootNode::RootNode() = default;

RootNode::~RootNode() = default;

Class_ID RootNode::ClassID()
{
    return Class_ID(2, 0);
}

void RootNode::GetClassName(CStr& name)
{
    name = "Root Node";
}

const char* RootNode::NodeName()
{
    return GetNodeName();
}
