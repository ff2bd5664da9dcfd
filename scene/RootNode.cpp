#include <scene/RootNode.h>

#include <scene/SceneStrings.h>

namespace {

constexpr ULONG kRootClassA = 2;

} // namespace

RootNode::RootNode() = default;

RootNode::~RootNode()
{
    for (int i = 0; i < xrefFiles.Count(); ++i)
        delete xrefFiles[i];
}

Class_ID RootNode::ClassID()
{
    return Class_ID(kRootClassA, 0);
}

void RootNode::GetClassName(CStr& name)
{
    name = "Root Node";
}

const char* RootNode::NodeName()
{
    return GetSceneString(IDS_ROOT_NODE_NAME);
}

Point3 RootNode::GetObjOffsetPos()
{
    return Point3(0.0f, 0.0f, 0.0f);
}

Quat RootNode::GetObjOffsetRot()
{
    return Quat();
}

// The whole value is the identity, factors (1, 1, 1) included, so no
// caller depends on what it passed in.
ScaleValue RootNode::GetObjOffsetScale()
{
    return ScaleValue(Point3(1.0f, 1.0f, 1.0f), Quat());
}

CStr RootNode::GetXRefSceneFileName(int i) const
{
    const CStr* path = xrefFiles[i];
    return path ? *path : CStr();
}

RootNode* RootNode::GetXRefSceneTree(int i) const
{
    return xrefRoots[i];
}
