#include "SceneFixture.h"

#include <memory>

using scenetest::SceneFixture;

namespace {

class NodeDescriptorTest : public SceneFixture {};

TEST_F(NodeDescriptorTest, DescriptorsAnswerTheirIdentity)
{
    struct Row {
        ClassDesc* desc;
        const char* className;
        Class_ID id;
    };
    const Row rows[] = {
        {GetNodeClassDesc(), "Node", Class_ID(1, 0)},
        {GetRootNodeClassDesc(), "RootNode", Class_ID(2, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        EXPECT_STREQ(row.desc->ClassName(), row.className);
        EXPECT_TRUE(row.desc->ClassID() == row.id);
        EXPECT_EQ(row.desc->SuperClassID(), NODE_CLASS_ID);
        EXPECT_EQ(row.desc->IsPublic(), 0);
        EXPECT_STREQ(row.desc->Category(), "");
        EXPECT_TRUE(row.desc->OkToCreate(nullptr));
        EXPECT_EQ(row.desc->InitialRollupPageState(), 0x7FFFFFFFu);
    }
}

TEST_F(NodeDescriptorTest, CreatingANodeTakesAHandleOnlyWhenNotLoading)
{
    m_scene.nextNodeHandle = 7;
    Node* first = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    Node* second = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    Node* loaded = static_cast<Node*>(GetNodeClassDesc()->Create(TRUE));
    EXPECT_EQ(first->GetNodeHandle(), 7u);
    EXPECT_EQ(second->GetNodeHandle(), 8u);
    EXPECT_EQ(loaded->GetNodeHandle(), 0u);
    EXPECT_EQ(m_scene.nextNodeHandle, 9);
}

TEST_F(NodeDescriptorTest, RootDescriptorHandsOutTheCurrentRoot)
{
    ClassDesc* desc = GetRootNodeClassDesc();
    EXPECT_EQ(desc->Create(TRUE), static_cast<BaseNode*>(m_root));

    RootNode* outer = new RootNode;
    RootNode* inner = new RootNode;
    PushCurrentRootNode(outer);
    EXPECT_EQ(desc->Create(TRUE), static_cast<BaseNode*>(outer));
    PushCurrentRootNode(inner);
    EXPECT_EQ(desc->Create(TRUE), static_cast<BaseNode*>(inner));
    PopCurrentRootNode();
    EXPECT_EQ(desc->Create(TRUE), static_cast<BaseNode*>(outer));
    PushCurrentRootNode(nullptr);
    EXPECT_EQ(desc->Create(TRUE), static_cast<BaseNode*>(m_root)) << "a null entry falls back to the scene's root";
    PopCurrentRootNode();
    PopCurrentRootNode();
    EXPECT_EQ(desc->Create(TRUE), static_cast<BaseNode*>(m_root));
}

} // namespace
