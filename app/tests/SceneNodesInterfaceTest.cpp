// The application interface over a scene of nodes: name makers over the
// nodes' names and a node bound to a target.
#include <scene/tests/SceneFixture.h>

#include <app/ApplicationInterface.h>

#include <baskel/Assert.h>
#include <orvane/ids.h>
#include <orvane/services/NameMaker.h>

#include <memory>
#include <string>

// A namespace of its own: the tests of app_tests compile in batches.
namespace ainames {
namespace {

class SceneNodesTest : public scenetest::SceneFixture {
  protected:
    void TearDown() override
    {
        while (m_root->NumberOfChildren() > 0)
            static_cast<BaseNode*>(m_root->GetChildNode(0))->DeleteNodeTree(0, TRUE, FALSE);
        SceneFixture::TearDown();
    }

    std::string Unique(NameMaker& maker, const char* name)
    {
        CStr text(name);
        maker.MakeUniqueName(text);
        return text.data();
    }
};

// Filled from the scene, a maker counts on from each base's highest number
// and knows a base whatever number it is asked with; empty, it knows only
// the names it was given.
TEST_F(SceneNodesTest, AMakerCountsOnFromTheNamesItKnows)
{
    for (const char* name : {"Box01", "Box03", "Sphere02"})
        NewTestNode(name, nullptr, false);
    Interface& ip = GetApplicationInterface();
    std::unique_ptr<NameMaker> filled(ip.CreateNameMaker(TRUE));
    std::unique_ptr<NameMaker> empty(ip.CreateNameMaker(FALSE));

    EXPECT_EQ("Box04", Unique(*filled, "Box"));
    EXPECT_EQ("Box05", Unique(*filled, "Box01"));
    EXPECT_EQ("Sphere03", Unique(*filled, "Sphere"));
    EXPECT_TRUE(filled->NameExists("Box"));
    EXPECT_TRUE(filled->NameExists("Box17"));
    EXPECT_FALSE(filled->NameExists("Cone"));

    EXPECT_FALSE(empty->NameExists("Box"));
    empty->AddName("Cone07");
    EXPECT_TRUE(empty->NameExists("Cone"));
    EXPECT_EQ("Cone08", Unique(*empty, "Cone"));
    EXPECT_EQ("Box01", Unique(*empty, "Box"));
}

// The node's transform aims at the target, which is marked; without a
// node or a target nothing changes, after the assertion.
TEST_F(SceneNodesTest, BindingToATargetGivesTheNodeALookAtControllerAimedAtIt)
{
    Node* camera = NewTestNode("Camera01", nullptr, false);
    Node* target = NewTestNode("Camera01.Target", nullptr, false);
    Interface& ip = GetApplicationInterface();
    Control* before = camera->GetTMController();
    const AssertHook previous = SetAssertHook([](int, const char*) {});
    const int reportsBefore = GetAssertCount();
    EXPECT_FALSE(ip.BindToTarget(camera, nullptr));
    EXPECT_FALSE(ip.BindToTarget(nullptr, target));
    SetAssertHook(previous);
    EXPECT_EQ(reportsBefore + 2, GetAssertCount());
    EXPECT_EQ(before, camera->GetTMController());
    EXPECT_FALSE(target->m_flags & NODE_LOOKAT_TARGET);

    EXPECT_TRUE(ip.BindToTarget(camera, target));
    Control* lookat = camera->GetTMController();
    ASSERT_NE(nullptr, lookat);
    EXPECT_EQ(Class_ID(LOOKAT_CONTROL_CLASS_A, 0), lookat->ClassID());
    EXPECT_EQ(target, lookat->GetTarget());
    EXPECT_TRUE(target->m_flags & NODE_LOOKAT_TARGET);
}

} // namespace
} // namespace ainames
