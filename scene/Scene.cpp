#include "Scene.h"

#include "BaseNode.h"

namespace {

Scene* s_current = nullptr;

} // namespace

Scene* GetScene()
{
    return s_current;
}

void SetCurrentScene(Scene* scene)
{
    s_current = scene;
}

BaseNode* Scene::GetRootNode()
{
    return AsBaseNode(rootNode);
}
