#include "Node.h"

#include "Scene.h"

Node::Node() = default;

Node::~Node() = default;

void Node::NodeInitTransform(BOOL loading)
{
    if (loading)
        return;
    if (Scene* scene = GetScene())
        m_handle = static_cast<ULONG>(scene->TakeNextCount());
}
