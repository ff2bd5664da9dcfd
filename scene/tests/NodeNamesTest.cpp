// Unique node names: the split into base and number, the smallest free
// number in the scene as it changes, and the cache that counts up from the
// highest.
#include "SceneFixture.h"

#include <scene/NodeNames.h>
#include <scene/SceneStrings.h>

#include <functional>
#include <string>
#include <vector>

using scenetest::SceneFixture;

namespace {

std::string Suffix()
{
    return GetSceneString(IDS_NODE_TARGET_SUFFIX);
}

class NodeNamesTest : public SceneFixture {
  protected:
    void Add(const std::string& name) { NewTestNode(name.c_str(), nullptr, false); }
    void Clear()
    {
        while (m_root->NumberOfChildren() > 0)
            static_cast<BaseNode*>(m_root->GetChildNode(0))->DeleteNodeTree(0, TRUE, FALSE);
    }
    void TearDown() override
    {
        Clear();
        SceneFixture::TearDown();
    }
};

} // namespace

TEST(NodeNameSplit, TheTrailingNumberIsCutInFrontOfTheTargetSuffix)
{
    const struct {
        std::string name;
        const char* base;
        int number;
    } cases[] = {
        {"Box12", "Box", 12},
        {"Box", "Box", 0},
        {"Camera01" + Suffix(), "Camera", 1},
        {"Camera" + Suffix(), nullptr, 0},
        {"2024", "", 2024},
        {"Box1a", "Box1a", 0},
        {"Part2b", "Part2b", 0},
        {"Box2001", "Box", 2001},
        // More than nine digits: the last nine are the number.
        {"Box12345678901", "Box12", 345678901},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStr name(c.name.c_str());
        EXPECT_EQ(c.number, StripTrailingNumber(name));
        EXPECT_EQ(c.base ? std::string(c.base) : c.name, std::string(name.data()));
    }
}

TEST(NodeNameSplit, NumbersHaveAtLeastTwoDigits)
{
    const struct {
        int number;
        const char* want;
    } cases[] = {{7, "Box07"}, {10, "Box10"}, {123, "Box123"}};
    for (const auto& c : cases) {
        CStr out;
        FormatNumberedName(out, "Box", c.number);
        EXPECT_STREQ(c.want, out.data());
    }
}

// The walk takes the smallest free number; a name without digits (number
// 0) never blocks 1, and a target counts with its owner's number.
TEST_F(NodeNamesTest, AWalkOfTheSceneTakesTheSmallestFreeNumber)
{
    const struct {
        std::vector<std::string> scene;
        const char* asked;
        const char* want;
    } cases[] = {
        {{"Box01", "Box02", "Box05"}, "Box", "Box03"},
        {{"Box01", "Box02", "Box05"}, "Box05", "Box03"},
        {{"Box"}, "Box", "Box01"},
        {{"Camera01" + Suffix(), "Camera02"}, "Camera", "Camera03"},
        {{"Sphere01"}, "Box", "Box01"},
        {{"box01"}, "Box", "Box01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        for (const std::string& name : c.scene)
            Add(name);
        CStr name(c.asked);
        MakeNodeNameUnique(name);
        EXPECT_STREQ(c.want, name.data());
        Clear();
    }
}

// The cache counts on from the highest number of each base, never back
// into gaps, and remembers each base across requests for another.
TEST_F(NodeNamesTest, TheCacheCountsOnFromTheHighestNumberOfEachBase)
{
    for (const char* name : {"Box01", "Box09", "Box03", "Sphere01", "Box", "Part2b"})
        Add(name);
    Add("Camera07" + Suffix());
    NameCache cache;
    NameCacheFill(cache);
    const struct {
        const char* asked;
        const char* want;
    } runs[] = {
        {"Box07", "Box10"},     {"Box", "Box11"},       {"Sphere01", "Sphere02"}, {"Box02", "Box12"},
        {"Teapot", "Teapot01"}, {"Teapot", "Teapot02"}, {"Camera", "Camera08"},   {"Part2b", "Part2b01"},
    };
    for (const auto& r : runs) {
        CStr out;
        NameCacheMakeUnique(cache, out, r.asked);
        EXPECT_STREQ(r.want, out.data()) << r.asked;
    }
    CStr out;
    for (int i = 0; i < 88; ++i)
        NameCacheMakeUnique(cache, out, "Box");
    EXPECT_STREQ("Box100", out.data()) << "three digits after 99";
    DestroyNameCache(cache);
    EXPECT_TRUE(cache.entries.empty());
    EXPECT_EQ(-1, cache.lastIndex);
}

// The scene's names in use are kept as nodes join, leave, move and are
// renamed, not walked for each new name: after each change the smallest
// free number is the one a walk of the scene at that moment would find,
// and the count of the scene's own nodes is right.
TEST_F(NodeNamesTest, TheSmallestFreeNumberFollowsTheSceneAsItChanges)
{
    Node* box01 = NewTestNode("Box01", nullptr, false);
    Node* box02 = NewTestNode("Box02", nullptr, false);
    Node* box03 = NewTestNode("Box03", nullptr, false);
    NewTestNode("Sphere01", nullptr, false);
    Node* loose = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    Scene other;
    RootNode* otherRoot = new RootNode;
    other.rootNode = otherRoot;
    BaseNode* elsewhere = nullptr;
    const struct {
        const char* change;
        std::function<void()> apply;
        const char* asked;
        const char* want;
        int nodes;
    } steps[] = {
        {"three boxes", [] {}, "Box", "Box04", 4},
        {"Box02 renamed", [&] { box02->SetNodeName("Sphere02"); }, "Box", "Box02", 4},
        {"the rename's new name counts", [] {}, "Sphere", "Sphere03", 4},
        {"Box03 linked under Box01", [&] { BaseNode::AttachChildNode(box01, box03, FALSE); }, "Box", "Box02", 4},
        {"a Box02 under Box03", [&] { NewTestNode("Box02", box03, false); }, "Box", "Box04", 5},
        {"a node of no scene", [&] { loose->SetNodeNameRaw("Box04"); }, "Box", "Box04", 5},
        {"a node of another scene",
         [&] {
             elsewhere = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
             otherRoot->AddChild(elsewhere, -1);
             elsewhere->SetNodeNameRaw("Box04");
         },
         "Box", "Box04", 5},
        {"Box01's tree deleted", [&] { box01->DeleteNodeTree(0, TRUE, FALSE); }, "Box", "Box01", 2},
        {"the Sphere02 detached", [&] { m_root->DetachChild(box02); }, "Sphere", "Sphere02", 1},
        {"linked back", [&] { m_root->AddChild(box02, -1); }, "Sphere", "Sphere03", 2},
        {"every node of the scene deleted", [&] { m_scene.DeleteAllSceneNodes(); }, "Sphere", "Sphere01", 0},
        {"a new Box01", [&] { NewTestNode("Box01", nullptr, false); }, "Box", "Box02", 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        CStr name(step.asked);
        MakeNodeNameUnique(name);
        EXPECT_STREQ(step.want, name.data());
        EXPECT_EQ(step.nodes, CountOwnSceneNodes(&m_scene));
    }
    CStr name("Box");
    MakeNodeNameUniqueIn(&other, name);
    EXPECT_STREQ("Box01", name.data()) << "the other scene's Box04 leaves 1 free";
    name = "Box";
    MakeNodeNameUnique(name);
    EXPECT_STREQ("Box02", name.data()) << "back to the current scene";
    loose->DeleteMe();
    otherRoot->DeleteNodeTree(0, FALSE, FALSE);
}

// Numbers in use as runs: a gap opened inside a long run, a number used
// twice and given up once, and numbers far apart.
TEST_F(NodeNamesTest, TheSmallestFreeNumberOfManyNamesOfOneBase)
{
    std::vector<Node*> boxes;
    for (int i = 1; i <= 300; ++i) {
        CStr name;
        FormatNumberedName(name, "Box", i);
        boxes.push_back(NewTestNode(name.data(), nullptr, false));
    }
    Node* twin = NewTestNode("Box150", nullptr, false);
    NewTestNode("Box100000", nullptr, false);
    const struct {
        const char* change;
        std::function<void()> apply;
        const char* want;
    } steps[] = {
        {"1 to 300 and 100000", [] {}, "Box301"},
        {"one of two Box150 deleted", [&] { twin->DeleteNodeTree(0, TRUE, FALSE); }, "Box301"},
        {"the other too", [&] { boxes[149]->DeleteNodeTree(0, TRUE, FALSE); }, "Box150"},
        {"Box07 renamed Box150", [&] { boxes[6]->SetNodeNameRaw("Box150"); }, "Box07"},
        {"Box07 back", [&] { boxes[6]->SetNodeNameRaw("Box07"); }, "Box150"},
        {"Box01 gone", [&] { boxes[0]->DeleteNodeTree(0, TRUE, FALSE); }, "Box01"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        CStr name("Box");
        MakeNodeNameUnique(name);
        EXPECT_STREQ(step.want, name.data());
    }
}
